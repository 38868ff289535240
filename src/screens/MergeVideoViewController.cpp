/*
 * Runs the merge page: the list's parts are transcoded one at a time into the engine's temporary
 * merge folder, then joined in list order. startMerge marks the first part Running and the rest
 * Waiting; each finish report starts the next Waiting part through startNextPartOrJoin, and once
 * every part is Completed with an output the engine joins them. m_merging holds off drops,
 * deletes, added files and format edits while the run lasts, and success, failure and cancel all
 * clear it together with the engine's merge state. Session reports are handed to the main thread
 * before they touch the list, and the merge's end is queued after the work at hand.
 */
#include "screens/MergeVideoViewController.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVNotifications.h"
#include "model/ZVOutputFiles.h"
#include "platform/Console.h"
#include "screens/MergeVideoTableCellView.h"
#include "screens/MergeVideoView.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskRowMap.h"
#include "screens/TaskTableView.h"
#include "screens/ZVTaskPasteboardWriter.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelection>
#include <QThread>

#include <algorithm>

namespace {
// Long enough for a process that ignores the polite request to be killed.
constexpr int kCancelWaitMs = 8000;

// A process must be gone before its file goes, or it could go on to write a new one.
void waitUntilEnded(const FFmpegRunner &runner, const QList<qint64> &sessionIds)
{
    // Polls every 10 ms and blocks the caller for at most 8 s; on timeout it only logs and
    // returns.
    QDeadlineTimer deadline(kCancelWaitMs);
    while (!deadline.hasExpired()) {
        const QList<qint64> live = runner.liveSessionIds();
        // An empty id list counts as ended at once.
        if (std::none_of(sessionIds.cbegin(), sessionIds.cend(), [&live](qint64 id) {
                return live.contains(id);
            }))
            return;
        QThread::msleep(10);
    }
    Console::line(QStringLiteral("Merge sessions still running after cancel"));
}

} // namespace

TaskScreenTraits MergeVideoViewController::mergeVideoTraits()
{
    TaskScreenTraits traits;
    traits.type = ZVTaskType::MergeVideo;
    traits.audio = false;
    traits.loadingMessageKey = QStringLiteral("HUDMsg.LoadingVideo");
    traits.addedConsolePrefix = QStringLiteral("added merge video: ");
    traits.reportConsolePrefix = QStringLiteral("Merge Video");
    traits.eventPrefix = QStringLiteral("Merge_Video");
    traits.failedMessageKey = QStringLiteral("HUDMsg.MergeFailed");
    // The rows open no picker; the page's one format comes from Modify All, handled here.
    traits.generalFormatEditedName = std::nullopt;
    return traits;
}

MergeVideoViewController::MergeVideoViewController(QWidget *parent)
    : TaskViewController(mergeVideoTraits(), new MergeVideoView, parent)
{
    table()->setRowHeight(MergeVideoTableCellView::kRowHeight);
    // This controller is passed as the drag handler; reordering follows the drop methods at the
    // end of this file.
    table()->enableRowDragging(ZVTaskPasteboardWriter::writableTypes(), this);
    setupTaskTable();
    connect(&ZVNotificationCenter::defaultCenter(),
            &ZVNotificationCenter::posted,
            this,
            [this](const QString &name, const QVariant &object, const QVariantMap &userInfo) {
                // Only a general format edit addressed to this page reaches generalFormatEdited.
                if (name == ZVNotificationName::VideoGeneralFormatEdited && isForThisPage(userInfo))
                    generalFormatEdited(object);
            });
}

MergeVideoView *MergeVideoViewController::mergeVideoView() const
{
    return static_cast<MergeVideoView *>(dropView());
}

MergeVideoTableCellView *MergeVideoViewController::mergeVideoRow(qsizetype index) const
{
    return qobject_cast<MergeVideoTableCellView *>(rowView(index));
}

TaskTableCellView *MergeVideoViewController::createTaskCell()
{
    return new MergeVideoTableCellView;
}

void MergeVideoViewController::configureTaskCell(TaskTableCellView *cell, qsizetype row)
{
    // Runs after the base so the part's own delete rule sets the button last.
    TaskViewController::configureTaskCell(cell, row);
    if (row >= 0 && row < tasks().size())
        cell->deleteBtn()->setEnabled(canDeletePart(tasks().at(row)));
}

void MergeVideoViewController::insertLoadedTask(const ZVTask &task)
{
    // New parts go to the end, and list order is the order the join uses.
    tasks().append(task);
}

bool MergeVideoViewController::canDeletePart(const ZVTask &task) const
{
    // Parts cannot be deleted during a merge, nor while Waiting or Running.
    return !m_merging && task.status != ZVTaskStatus::Waiting
           && task.status != ZVTaskStatus::Running;
}

void MergeVideoViewController::addFiles(const QList<QUrl> &urls, bool someRefused)
{
    // Files added during a merge are dropped here without a message.
    if (m_merging)
        return;
    TaskViewController::addFiles(urls, someRefused);
}

qsizetype MergeVideoViewController::runningTaskCount() const
{
    const qsizetype running = TaskViewController::runningTaskCount();
    // Between parts no session runs, so the base counts 0; reporting at least 1 keeps the page
    // busy for the whole merge.
    return m_merging ? std::max<qsizetype>(running, 1) : running;
}

void MergeVideoViewController::updateTaskRow(qsizetype row, ZVTaskStatus status)
{
    // Uses the given status, not the stored one, to decide the delete button, with the same rule
    // as canDeletePart.
    forgetProgress(row);
    TaskTableCellView *cell = existingRowView(row);
    if (!cell)
        return;
    cell->clearProgress();
    cell->deleteBtn()->setEnabled(!m_merging && status != ZVTaskStatus::Waiting
                                  && status != ZVTaskStatus::Running);
    cell->applyTaskStatus(status, std::nullopt);
}

void MergeVideoViewController::deleteTask(qsizetype row)
{
    if (row < 0 || row >= tasks().size() || !canDeletePart(tasks().at(row)))
        return;
    // The row's cached picture is dropped with it.
    if (const std::optional<QString> picture = RowPictureCache::picturePath(tasks().at(row)))
        RowPictureCache::forget(*picture);
    tasks().removeAt(row);
    // The table is refilled before the empty views and the main screen are told, so both see the
    // shorter list.
    reloadTable();
    updateEmptyViews();
    tellTaskListDidChange();
}

void MergeVideoViewController::generalFormatEdited(const QVariant &object)
{
    // Parts joined without re-encoding must all come out of one format: a merge under way keeps
    // the one it started with.
    if (m_merging || object.metaType() != QMetaType::fromType<ZVTargetFormat>())
        return;
    const ZVTargetFormat format = object.value<ZVTargetFormat>();
    // Every part takes the same format, so the parts can be joined.
    for (ZVTask &task : tasks())
        task.format = format;
}

// --- The merge run -------------------------------------------------------------------------------

void MergeVideoViewController::forgetMergeState()
{
    // A session id of -1 marks a part with no running process, which cancelMergeSessions relies
    // on.
    convertManager().resetMergeState();
    for (ZVTask &task : tasks()) {
        task.status = ZVTaskStatus::Ready;
        task.targetUrl.reset();
        task.ffmpegSessionId = -1;
    }
}

void MergeVideoViewController::resetMergeState()
{
    forgetMergeState();
    // Also clears the files in the merge folder when the engine has one.
    if (const std::optional<QString> parts = convertManager().mergedVideoFolder())
        ZVOutputFiles::clearMergedVideoFolder(*parts);
}

bool MergeVideoViewController::startMerge(const QUrl &targetFolder)
{
    // Returns false so the caller knows nothing was started.
    if (m_merging || tasks().isEmpty() || isLoading())
        return false;
    // The parts are written only into the private temporary folder.
    if (!convertManager().mergedVideoFolder()) {
        showRowMessage(qtTrId("HUDMsg.MergeNoTemporaryFolder"));
        return false;
    }
    // Set before the status loop so updateTaskRow disables every delete button.
    m_merging = true;
    // Leftovers from an earlier run are cleared before new parts are written.
    resetMergeState();
    convertManager().mergeTargetFolderURL = targetFolder;
    for (qsizetype index = 0; index < tasks().size(); ++index) {
        // With 3 parts: Running, Waiting, Waiting.
        const ZVTaskStatus status = index == 0 ? ZVTaskStatus::Running : ZVTaskStatus::Waiting;
        tasks()[index].status = status;
        updateTaskRow(index, status);
    }
    startPart(0);
    return true;
}

void MergeVideoViewController::startPart(qsizetype index)
{
    ZVConverterManager &engine = convertManager();
    const ZVTask part = tasks().at(index);
    // The part's list index goes to the engine with its media and format; a negative id means it
    // could not start.
    const qint64 sessionId = engine.convertVideo(engine.mergedVideoFolder().value_or(QString()),
                                                 index,
                                                 part.media,
                                                 part.format,
                                                 false,
                                                 ZVTaskType::MergeVideo,
                                                 this);
    // The failure is queued, so the merge ends after this call returns.
    if (sessionId < 0) {
        mergeDidFail();
        return;
    }
    // Stored so reports can be matched to the part and a cancel can reach its process.
    tasks()[index].ffmpegSessionId = sessionId;
}

void MergeVideoViewController::startNextPartOrJoin()
{
    // The join takes the parts' files in list order, and only once every part has made one.
    QList<QUrl> outputs;
    // With 3 parts of which 2 are Completed with files, 2 differs from 3 and the next Waiting part
    // runs instead of the join.
    for (const ZVTask &task : std::as_const(tasks())) {
        if (task.status == ZVTaskStatus::Completed && task.targetUrl)
            outputs.append(*task.targetUrl);
    }
    if (outputs.size() == tasks().size()) {
        // The engine's list is replaced with this one, so the join order is the list order,
        // whatever order the parts finished in.
        convertManager().mergeConvertedVideoURLList = outputs;
        convertManager().mergeVideos(this);
        return;
    }
    // The first Waiting part in list order runs next.
    for (qsizetype index = 0; index < tasks().size(); ++index) {
        if (tasks().at(index).status == ZVTaskStatus::Waiting) {
            tasks()[index].status = ZVTaskStatus::Running;
            updateTaskRow(index, ZVTaskStatus::Running);
            startPart(index);
            return;
        }
    }
    // Nothing left to run, yet not every part has its file.
    mergeDidFail();
}

QList<qint64> MergeVideoViewController::cancelMergeSessions()
{
    ZVConverterManager &engine = convertManager();
    FFmpegRunner &runner = engine.ffmpegRunner();
    // Every part session still running plus the join's session, if any.
    QList<qint64> sessions;
    for (const ZVTask &task : std::as_const(tasks())) {
        if (task.ffmpegSessionId != -1)
            sessions.append(task.ffmpegSessionId);
    }
    if (engine.mergeSessionId)
        sessions.append(*engine.mergeSessionId);
    // The ids are returned so the caller can wait on them.
    for (const qint64 sessionId : std::as_const(sessions))
        runner.cancel(sessionId);
    return sessions;
}

void MergeVideoViewController::showCancelledMerge()
{
    for (ZVTask &task : tasks())
        task.status = ZVTaskStatus::Ready;
    // Cleared before the rows are redrawn, so updateTaskRow enables their delete buttons again.
    m_merging = false;
    for (qsizetype index = 0; index < tasks().size(); ++index)
        updateTaskRow(index, ZVTaskStatus::Ready);
}

void MergeVideoViewController::cancelMerge()
{
    // Blocks until the sessions have ended or the wait runs out, so resetMergeState then clears a
    // folder no process still writes to.
    waitUntilEnded(convertManager().ffmpegRunner(), cancelMergeSessions());
    // Each ended session has taken its own partial output away.
    showCancelledMerge();
    resetMergeState();
}

void MergeVideoViewController::cancelMergeForQuit()
{
    // Does not wait, so the quit is not held up here.
    cancelMergeSessions();
    showCancelledMerge();
    // The quit removes the merge folder once the processes writing into it have ended.
    forgetMergeState();
}

void MergeVideoViewController::endMerge()
{
    // resetMergeState also sets every part back to Ready with no output.
    m_merging = false;
    resetMergeState();
    // Only rows that have a view are touched; the others are configured afresh when shown.
    for (qsizetype index = 0; index < table()->numberOfRows(); ++index) {
        if (TaskTableCellView *row = existingRowView(index))
            row->deleteBtn()->setEnabled(true);
    }
    tellTaskDidFinish();
}

// --- Session reports -----------------------------------------------------------------------------

void MergeVideoViewController::didFinish(qint64 sessionId)
{
    // The list is only touched on the main thread.
    onMainThread([this, sessionId] { mergeItemDidFinish(sessionId); });
}

void MergeVideoViewController::didFail(qint64 sessionId)
{
    onMainThread([this, sessionId] { mergeItemDidFail(sessionId); });
}

void MergeVideoViewController::mergeDidFail()
{
    // Always after the work at hand, also when the join fails at once on this thread.
    QMetaObject::invokeMethod(
            this, [this] { finishFailedMerge(); }, Qt::QueuedConnection);
}

void MergeVideoViewController::mergeDidFinish()
{
    // Queued like a failure; a second end report finds m_merging cleared and does nothing.
    QMetaObject::invokeMethod(
            this, [this] { finishSucceededMerge(); }, Qt::QueuedConnection);
}

void MergeVideoViewController::didUpdateProgress(
        qint64 sessionId, double progress, double, double time, double remaining)
{
    onMainThread([this, sessionId, progress, time, remaining] {
        showTaskProgress(sessionId, progress, time, remaining);
    });
}

void MergeVideoViewController::mergeItemDidFinish(qint64 sessionId)
{
    const std::optional<qsizetype> index = indexOfSession(sessionId);
    // Reports for unknown sessions, or arriving after the merge ended, are ignored.
    if (!m_merging || !index)
        return;
    ZVTask &part = tasks()[*index];
    part.status = ZVTaskStatus::Completed;
    part.ffmpegSessionId = -1;
    forgetProgress(*index);
    if (TaskTableCellView *row = existingRowView(*index)) {
        row->clearProgress();
        row->applyTaskStatus(ZVTaskStatus::Completed, std::nullopt);
        row->deleteBtn()->setEnabled(canDeletePart(part));
    }
    // startNextPartOrJoin rebuilds the engine's list from all parts before joining, so this append
    // does not set the join order.
    if (part.targetUrl)
        convertManager().mergeConvertedVideoURLList.append(*part.targetUrl);
    startNextPartOrJoin();
}

void MergeVideoViewController::mergeItemDidFail(qint64 sessionId)
{
    // A failure whose session matches no part, such as the join's, still fails the whole merge.
    if (!m_merging)
        return;
    if (const std::optional<qsizetype> index = indexOfSession(sessionId)) {
        ZVTask &part = tasks()[*index];
        part.status = ZVTaskStatus::Failed;
        part.ffmpegSessionId = -1;
        forgetProgress(*index);
        if (TaskTableCellView *row = existingRowView(*index)) {
            row->clearProgress();
            row->applyTaskStatus(ZVTaskStatus::Failed, std::nullopt);
        }
    }
    mergeDidFail();
}

void MergeVideoViewController::finishFailedMerge()
{
    if (!m_merging)
        return;
    hideHUD(dropView());
    // Any HUD on the drop zone is replaced by the failure message.
    showHUD(dropView(), qtTrId("HUDMsg.MergeFailed"), true);
    ComUtil::trackEvent(QStringLiteral("Merge_Video_Result"),
                        {{QStringLiteral("action"), QStringLiteral("failed")}});
    ComUtil::trackEvent(QStringLiteral("Merge_Video_Failed"));
    endMerge();
}

void MergeVideoViewController::finishSucceededMerge()
{
    if (!m_merging)
        return;
    ComUtil::trackEvent(QStringLiteral("Merge_Video_Result"),
                        {{QStringLiteral("action"), QStringLiteral("succeed")}});
    ComUtil::trackEvent(QStringLiteral("Merge_Video_Succeed"));
    // The joined file is shown only when the engine reports where it went.
    if (const std::optional<QUrl> merged = convertManager().mergedTargetURL)
        revealOutput(*merged);
    endMerge();
}

void MergeVideoViewController::showTaskProgress(qint64 sessionId,
                                                double progress,
                                                double time,
                                                double remaining)
{
    const std::optional<qsizetype> index = indexOfSession(sessionId);
    // Reports for parts beyond the table's rows are dropped.
    if (!index || *index >= table()->numberOfRows())
        return;
    const QString remainText = remainTextFor(progress, time, remaining);
    rememberProgress(*index, progress, remainText);
    if (TaskTableCellView *row = existingRowView(*index)) {
        row->showProgress(progress, remainText);
        // A part whose progress is shown cannot be deleted.
        row->deleteBtn()->setEnabled(false);
    }
    Console::line(QStringLiteral("task update: row %1, id %2, preogress %3")
                          .arg(*index)
                          .arg(sessionId)
                          .arg(progress));
}

// --- Reordering by drag --------------------------------------------------------------------------

bool MergeVideoViewController::dropAllowed(TableDropOperation operation, bool fromThisView) const
{
    // Only moves within this table, above a row, and only with no merge and no task running.
    return fromThisView && operation == TableDropOperation::Above && !m_merging
           && TaskViewController::runningTaskCount() == 0;
}

QMimeData *MergeVideoViewController::pasteboardWriterForRows(const QList<qsizetype> &rows)
{
    if (m_merging || rows.isEmpty())
        return nullptr;
    QList<ZVTaskPasteboardWriter> writers;
    for (const qsizetype row : rows) {
        // The part the row shows, where it is in the list now.
        const std::optional<qsizetype> index = rowMap().indexAtRow(row);
        if (!index)
            return nullptr;
        writers.append(ZVTaskPasteboardWriter(tasks().at(*index), *index));
    }
    return ZVTaskPasteboardWriter::mimeData(writers);
}

Qt::DropAction MergeVideoViewController::validateDrop(const QMimeData *,
                                                      qsizetype,
                                                      TableDropOperation operation,
                                                      bool fromThisView)
{
    return dropAllowed(operation, fromThisView) ? Qt::MoveAction : Qt::IgnoreAction;
}

bool MergeVideoViewController::acceptDrop(const QMimeData *data,
                                          qsizetype row,
                                          TableDropOperation operation,
                                          bool fromThisView)
{
    // row may equal the list's size: a drop below the last part.
    if (!dropAllowed(operation, fromThisView) || row < 0 || row > tasks().size())
        return false;
    // Indexes are checked against the list's size; unreadable data refuses the drop.
    const std::optional<QList<qsizetype>> indexes
            = ZVTaskPasteboardWriter::readIndexes(data, tasks().size());
    if (!indexes)
        return false;
    moveRows(tasks(), *indexes, row);
    // Every row is filled again, so that each one's index names its task once more.
    reloadTable();
    // The moved parts stay selected where they landed, together.
    const qsizetype first
            = row - std::count_if(indexes->cbegin(), indexes->cend(), [row](qsizetype i) {
                  return i < row;
              });
    const QAbstractItemModel *rows = table()->model();
    // Replaces the selection with whole rows.
    table()->selectionModel()->select(
            QItemSelection(rows->index(int(first), 0),
                           rows->index(int(first + indexes->size() - 1), 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}
