/*
 * Shows one task type's list from the shared converter manager in a TaskTableView held inside the
 * drop view, and keeps that list, its selection and its rows in step. Files come in through the
 * chooser, are filtered, and are then loaded by background runs that insert tasks at the front;
 * the table is reloaded as each run ends, and the screen stays locked while any run is pending.
 * Engine reports may arrive on another thread; each is moved to this object's thread, matched to a
 * task by its session id, and then changes that task's status and visible row. Progress is
 * remembered per task id so that a row widget refilled for another task never shows stale
 * progress. Format edits arrive as notifications, which are connected in setupTaskTable together
 * with the cell builder.
 */
#include "screens/TaskViewController.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVSessionReporter.h"
#include "kit/ActionBarButton.h"
#include "kit/AlertHelper.h"
#include "kit/FileDialogFileChooser.h"
#include "kit/HUDNSView.h"
#include "kit/LoadingView.h"
#include "kit/LocKey.h"
#include "kit/TabStops.h"
#include "kit/ZVMessageHUD.h"
#include "kit/ZVProgressView.h"
#include "model/ComUtil.h"
#include "model/ZVDefaults.h"
#include "model/ZVNotifications.h"
#include "model/ZVOutputFiles.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/FileDates.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskDropView.h"
#include "screens/TaskLoadingRun.h"
#include "screens/TaskRowMap.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

namespace {
// How long quitting waits for a loading run's workers to end after it stopped them.
constexpr int kLoaderQuitWaitMs = 3000;

// What the user is told when a loading run stops at a file.
QString stopMessage(const TaskLoadingRun::Stop &stop)
{
    // Order matters: a stop that is both missing and badly named is reported as missing.
    if (stop.missing)
        return qtTrId("HUDMsg.FileNotFound").arg(stop.path);
    if (stop.unusableName)
        return qtTrId("HUDMsg.FileNameUnusable").arg(stop.path);
    // Without the programs no file can be read: one message that says so, not one per file.
    if (stop.converterMissing)
        return qtTrId("HUDMsg.ConverterMissing");
    // The generic message names the file by its full name, not by its path.
    return qtTrId("HUDMsg.LoadingFailed").arg(stop.fullName);
}
} // namespace

// The drop view fills this widget; the task view with the table is a child of the drop view, and
// the loading view is a separate child of this widget so that raise() can put it above the drop
// view.
TaskViewController::TaskViewController(const TaskScreenTraits &traits,
                                       TaskDropView *dropView,
                                       QWidget *parent)
    : QWidget(parent)
    , m_traits(traits)
    , m_convertManager(&ZVConverterManager::shared())
    , m_dropView(dropView)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dropView->setParent(this);
    layout->addWidget(m_dropView);

    m_taskView = new QWidget(m_dropView);
    auto *taskLayout = new QVBoxLayout(m_taskView);
    taskLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new TaskTableView(m_taskView);
    m_table->setRowHeight(TaskTableCellView::kRowHeight);
    taskLayout->addWidget(m_table);
    m_dropView->setTaskView(m_taskView);

    // The row map is given the list that tasks() returns, which is the manager's own list,
    // together with the table.
    m_rows = std::make_unique<TaskRowMap>(tasks(), m_table);

    m_loadingView = new LoadingView(this);
    m_loadingView->hide();

    m_dropView->setDelegate(this);
    // The add button allows both files and folders to be chosen.
    connect(addConvertFileBtn(), &FlatButton::clicked, this, [this] { showOpenPanel(true, true); });
}

TaskViewController::~TaskViewController()
{
    // Every loading callback captures this, so every run must be cancelled before the screen goes.
    stopLoading();
}

void TaskViewController::stopLoading()
{
    // A run still loading hands nothing more to this screen once cancelled. Its workers end as soon
    // as their processes are killed; one stuck on a file that never answers is left behind, so
    // that quitting is never held up for long.
    QDeadlineTimer deadline(kLoaderQuitWaitMs);
    // Taking the runs out first leaves m_loadingRuns empty, so a finished callback that still
    // arrives finds nothing to remove. The deadline covers all runs together: if the first wait
    // takes 2000 ms, the second gets at most 1000 ms.
    const QList<std::shared_ptr<TaskLoadingRun>> runs = std::exchange(m_loadingRuns, {});
    for (const std::shared_ptr<TaskLoadingRun> &run : runs)
        run->cancel();
    // No run fills the list any more.
    if (!runs.isEmpty())
        m_convertManager->setLoadingFile(m_traits.type, false);
    for (const std::shared_ptr<TaskLoadingRun> &run : runs) {
        // The max keeps a negative remaining time from reaching the wait; a run whose wait returns
        // false is only logged.
        if (!run->waitForWorkers(int(std::max<qint64>(deadline.remainingTime(), 0))))
            Console::line(QStringLiteral("Loading still running at quit, left behind"));
    }
}

void TaskViewController::setupTaskTable()
{
    // Row widgets are made by createTaskCell. Filling one maps the table row to a task index
    // through the row map, and a widget that is not a TaskTableCellView, or a row with no index,
    // is left as it was.
    m_table->setCellBuilder([this]() -> QWidget * { return createTaskCell(); },
                            [this](QWidget *cell, qsizetype row) {
                                // A row shows the task it showed at the last reload.
                                auto *taskCell = qobject_cast<TaskTableCellView *>(cell);
                                if (const std::optional<qsizetype> index = m_rows->indexAtRow(row);
                                    taskCell && index)
                                    configureTaskCell(taskCell, *index);
                            });
    // The empty view and the task view switch before the first reload, so the view that ends up
    // shown matches the list.
    updateEmptyViews();
    reloadTable();
    // A single connection serves both notifications. The general one is considered only when the
    // traits name it, and only when its target page is this one.
    connect(&ZVNotificationCenter::defaultCenter(),
            &ZVNotificationCenter::posted,
            this,
            [this](const QString &name, const QVariant &object, const QVariantMap &userInfo) {
                if (name == m_traits.formatEditedName)
                    formatEdited(object);
                else if (m_traits.generalFormatEditedName
                         && name == *m_traits.generalFormatEditedName && isForThisPage(userInfo))
                    generalFormatEdited(object);
            });
}

bool TaskViewController::isForThisPage(const QVariantMap &userInfo) const
{
    // Modify All of another page, or of none, is not this page's choice.
    const QVariant page = userInfo.value(ZVNotificationKey::TargetPage);
    // A notification with no target page gives an invalid QVariant and is refused.
    return page.isValid() && page.toInt() == rawValue(m_traits.type);
}

QList<ZVTask> &TaskViewController::tasks() const
{
    // This is a reference into the manager, so every edit made here changes the shared list.
    return m_convertManager->tasks(m_traits.type);
}

QSet<QString> &TaskViewController::selection() const
{
    // Any type other than CompressVideo and ConvertAudio shares the convert-video selection set.
    switch (m_traits.type) {
    case ZVTaskType::CompressVideo:
        return m_convertManager->selectedCompressVideoTasks;
    case ZVTaskType::ConvertAudio:
        return m_convertManager->selectedConvertAudioTasks;
    default:
        return m_convertManager->selectedConvertVideoTasks;
    }
}

QWidget *TaskViewController::addFileView() const
{
    return m_dropView->addFileView();
}

ActionBarButton *TaskViewController::addConvertFileBtn() const
{
    return m_dropView->addConvertFileBtn();
}

FileChooser &TaskViewController::fileChooser()
{
    // The chooser is made on first use, for the current window, and then kept.
    if (!m_fileChooser)
        m_fileChooser = std::make_shared<FileDialogFileChooser>(window());
    return *m_fileChooser;
}

// --- Adding files --------------------------------------------------------------------------------

void TaskViewController::showOpenPanel(bool canChooseFiles, bool canChooseDirectories)
{
    FileChooserRequest request;
    request.canChooseFiles = canChooseFiles;
    request.canChooseDirectories = canChooseDirectories;
    request.allowsMultipleSelection = true;
    request.allowedExtensions
            = m_traits.audio ? ComUtil::audioExtensions() : ComUtil::videoExtensions();
    request.startFolder = QStandardPaths::writableLocation(
            m_traits.audio ? QStandardPaths::MusicLocation : QStandardPaths::MoviesLocation);
    // The focus is noted before the dialog opens; the QPointer turns null if that widget is
    // deleted meanwhile.
    const QPointer<QWidget> opener = window()->focusWidget();
    // No value means the user chose nothing. The button and the focus are restored in either case
    // before returning.
    const std::optional<QList<QUrl>> chosen = fileChooser().chooseFiles(request);
    addConvertFileBtn()->setOn(false);
    giveFocusBack(opener);
    if (!chosen)
        return;
    // Kept so that setLoading(false) can hand the focus back once the run has ended.
    m_panelOpener = opener;
    // Processing starts from the event loop, after this call has returned, with a copy of the
    // chosen URLs.
    QMetaObject::invokeMethod(
            this, [this, urls = *chosen] { removeCopyrightedFiles(urls); }, Qt::QueuedConnection);
}

void TaskViewController::removeCopyrightedFiles(const QList<QUrl> &urls)
{
    // Items found not to be regular files are collected separately. The message appears only when
    // nothing usable was found and at least one such item exists; an empty result otherwise still
    // goes on to addFiles.
    QStringList notRegular;
    const QList<QUrl> collected = ComUtil::collectMediaFiles(urls, m_traits.audio, &notRegular);
    if (collected.isEmpty() && !notRegular.isEmpty()) {
        hideHUD(m_dropView);
        showHUD(m_dropView, qtTrId("HUDMsg.NotRegularFile").arg(notRegular.first()), true);
        return;
    }
    bool someRefused = false;
    // The drop view drops the refused files and reports through someRefused whether any were
    // refused.
    const QList<QUrl> kept = m_dropView->removeRefusedFiles(collected, &someRefused);
    addFiles(kept, someRefused);
}

void TaskViewController::addFiles(const QList<QUrl> &urls, bool someRefused)
{
    if (urls.isEmpty() && someRefused) {
        hideHUD(m_dropView);
        showHUD(m_dropView, qtTrId("HUDMsg.Copyrighted"), true);
    }
    showHUD(m_dropView, LocKey::text(m_traits.loadingMessageKey), false);
    // A run started while another loads (files opened with the application) adds to that loading.
    if (m_loadingRuns.isEmpty())
        setLoading(true);
    loadTasksInBackground(urls, someRefused);
}

void TaskViewController::loadTasksInBackground(const QList<QUrl> &urls, bool someRefused)
{
    TaskLoadingRun::Settings settings;
    settings.type = m_traits.type;
    settings.pictureSize = rowPictureSize();
    settings.devicePixelRatio = devicePixelRatioF();
    TaskLoadingRun::Receiver receiver;
    // Each loaded task goes to index 0, so the task loaded last ends up at the top. The table is
    // not reloaded here; new rows appear at the reload done in finishLoadingTasks.
    receiver.loaded = [this](const ZVTask &task) {
        insertLoadedTask(task);
        Console::line(m_traits.addedConsolePrefix, task.media.fullName);
    };
    receiver.stopped = [this](const TaskLoadingRun::Stop &stop) {
        hideHUD(m_dropView);
        showHUD(m_dropView, stopMessage(stop), true);
    };
    // The run is known to this screen before any step of it can arrive.
    auto started = std::make_shared<std::weak_ptr<TaskLoadingRun>>();
    receiver.finished
            = [this, someRefused, started] { finishLoadingTasks(someRefused, started->lock()); };
    const std::shared_ptr<TaskLoadingRun> run
            = TaskLoadingRun::start(urls, settings, *m_convertManager, this, std::move(receiver));
    *started = run;
    // Appended after the holder is set, so both the list and the callback know the run.
    m_loadingRuns.append(run);
}

void TaskViewController::insertLoadedTask(const ZVTask &task)
{
    tasks().insert(0, task);
}

QSize TaskViewController::rowPictureSize() const
{
    return TaskTableCellView::kThumbnailSize;
}

void TaskViewController::finishLoadingTasks(bool someRefused,
                                            const std::shared_ptr<TaskLoadingRun> &run)
{
    // A null run removes nothing and counts as not failed.
    m_loadingRuns.removeOne(run);
    const bool failed = run && run->failed();
    // The screen stays locked until the last of its runs ends.
    const bool last = m_loadingRuns.isEmpty();
    // The list is shown again after each run, even when other runs are still pending.
    updateEmptyViews();
    reloadTable();
    tellTaskListDidChange();
    if (last)
        setLoading(false);
    if (someRefused) {
        hideHUD(m_dropView);
        showHUD(m_dropView, qtTrId("HUDMsg.Copyrighted"), true);
        if (!last)
            showHUD(m_dropView, LocKey::text(m_traits.loadingMessageKey), false);
    } else if (!failed && last) {
        hideHUD(m_dropView);
    }
}

void TaskViewController::setLoading(bool loading)
{
    m_convertManager->setLoadingFile(m_traits.type, loading);
    if (GlobalTaskOperationViewDelegate *main = globalTaskDelegate())
        main->loadingStateDidChange(m_traits.type, loading);
    addConvertFileBtn()->setEnabled(!loading);
    // The loading view takes the clicks; the keyboard must not reach a row either, and a row
    // that had the focus loses it.
    m_taskView->setEnabled(!loading);
    m_loadingView->setVisible(loading);
    if (loading) {
        m_loadingView->raise();
        // Noted at lock time so that the unlock can tell whether the user has moved the focus
        // since then.
        m_focusWhileLoading = window()->focusWidget();
        return;
    }
    // Unless the user has moved the focus meanwhile.
    if (m_panelOpener && window()->focusWidget() == m_focusWhileLoading)
        giveFocusBack(m_panelOpener);
    // Cleared on every unlock, whether or not the focus went back.
    m_panelOpener = nullptr;
}

void TaskViewController::giveFocusBack(QWidget *opener)
{
    // When the opener was the add button and that button is no longer a tab stop, the focus goes
    // to the table instead. A null opener ends up with no control, and the method returns.
    const bool gone = opener == addConvertFileBtn() && !TabStops::isTabStop(opener, window());
    QWidget *control = gone ? m_table : opener;
    if (!control || !TabStops::isTabStop(control, window()))
        return;
    control->activateWindow();
    // Reached by Tab, the list enters its first row.
    control->setFocus(gone ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool TaskViewController::isLoading() const
{
    return m_convertManager->isLoadingFile(m_traits.type);
}

void TaskViewController::updateEmptyViews()
{
    // Exactly one of the empty view and the task view is visible at any time.
    const bool empty = tasks().isEmpty();
    addFileView()->setVisible(empty);
    m_taskView->setVisible(!empty);
}

void TaskViewController::reloadTable()
{
    m_rows->reload();
}

TaskTableCellView *TaskViewController::rowView(qsizetype index) const
{
    // Makes and fills the widget when the row has none.
    return m_rows->rowView(index, true);
}

TaskTableCellView *TaskViewController::existingRowView(qsizetype index) const
{
    // Null for a row without a widget. Callers then change only the task data, and the row picks
    // that up when it is filled.
    return m_rows->rowView(index, false);
}

TaskTableCellView *TaskViewController::rowViewOfTask(const QString &taskId) const
{
    return m_rows->rowViewOfTask(taskId, true);
}

void TaskViewController::rememberProgress(qsizetype index,
                                          double progress,
                                          const QString &remainText)
{
    // Keyed by task id, so a remembered value follows its task through inserts at the front and
    // through widget reuse; an index out of range is ignored.
    if (index >= 0 && index < tasks().size())
        m_progressByTaskId.insert(tasks().at(index).id, ShownProgress{progress, remainText});
}

void TaskViewController::forgetProgress(qsizetype index)
{
    if (index >= 0 && index < tasks().size())
        m_progressByTaskId.remove(tasks().at(index).id);
}

void TaskViewController::configureTaskCell(TaskTableCellView *cell, qsizetype row)
{
    // A row number beyond the task list leaves the widget as it was.
    if (row < 0 || row >= tasks().size())
        return;
    cell->setTask(tasks().at(row).id, m_rows.get());
    cell->setTaskDelegate(this);
    cell->setConverterDelegate(this);
    const ZVTask &task = tasks().at(row);
    // The checked state is read from the shared selection set on every fill.
    cell->showTask(task, selection().contains(task.id));
    // A widget filled anew may have shown another task's progress.
    if (const auto shown = m_progressByTaskId.constFind(task.id);
        shown != m_progressByTaskId.cend())
        cell->showProgress(shown->progress, shown->remainText);
    else
        cell->clearProgress();
}

void TaskViewController::tellTaskListDidChange()
{
    if (GlobalTaskOperationViewDelegate *main = globalTaskDelegate())
        main->taskListDidChange(m_traits.type);
}

void TaskViewController::tellTaskDidFinish()
{
    if (GlobalTaskOperationViewDelegate *main = globalTaskDelegate())
        main->taskDidFinish(m_traits.type);
}

// --- The main screen's view of the list
// ------------------------------------------------------------

qsizetype TaskViewController::taskCount() const
{
    return tasks().size();
}

qsizetype TaskViewController::selectedTaskCount() const
{
    return selection().size();
}

qsizetype TaskViewController::runningTaskCount() const
{
    // Counts only Running tasks; previewing tasks are not included.
    return std::count_if(tasks().cbegin(), tasks().cend(), [](const ZVTask &task) {
        return task.status == ZVTaskStatus::Running;
    });
}

void TaskViewController::setAllTasksSelected(bool selected)
{
    // The set is rebuilt from scratch, so it ends holding every task id or none of them. Only rows
    // that have widgets are updated here; the others read the set when they are filled.
    QSet<QString> &chosen = selection();
    chosen.clear();
    for (qsizetype index = 0; index < tasks().size(); ++index) {
        if (selected)
            chosen.insert(tasks().at(index).id);
        if (TaskTableCellView *row = existingRowView(index))
            row->selectTaskBtn()->setChecked(selected);
    }
}

// --- Rows
// ------------------------------------------------------------------------------------------

void TaskViewController::showPreviewStarted(qsizetype row)
{
    // Makes the row widget if needed so that the preview state shows at once.
    if (TaskTableCellView *cell = rowView(row)) {
        cell->previewProgressView()->setProgressValue(0);
        cell->applyTaskStatus(ZVTaskStatus::Previewing, std::nullopt);
        cell->setTaskControlsEnabled(false);
    }
    showHUD(m_dropView, qtTrId("HUDMsg.PreviewVideo"), false);
}

void TaskViewController::previewSessionStarted(qint64 sessionId)
{
    // A negative session id stands for a preview that did not start, so its message goes at once.
    // Otherwise the id is kept, and only reports for a kept id hide the preview message: a kept 7
    // that finishes hides it, while a conversion 9 that finishes does not.
    if (sessionId < 0)
        hideHUD(m_dropView);
    else
        m_previewSessions.insert(sessionId);
}

void TaskViewController::endPreviewMessage(qint64 sessionId)
{
    if (m_previewSessions.remove(sessionId))
        hideHUD(m_dropView);
}

void TaskViewController::updateTaskRow(qsizetype row, ZVTaskStatus status)
{
    // The remembered progress is dropped even when the row has no widget, so a later fill shows
    // none.
    forgetProgress(row);
    TaskTableCellView *cell = existingRowView(row);
    if (!cell)
        return;
    cell->clearProgress();
    if (status == ZVTaskStatus::Previewing || status == ZVTaskStatus::Running)
        cell->setTaskControlsEnabled(false);
    std::optional<ZVFormatType> formatType;
    // A format type is passed only for Ready, and only for an index inside the list.
    if (status == ZVTaskStatus::Ready && row < tasks().size())
        formatType = tasks().at(row).format.type;
    cell->applyTaskStatus(status, formatType);
}

void TaskViewController::selectTask(bool selected, qsizetype row)
{
    // An out-of-range row changes nothing and sends no notice.
    if (row < 0 || row >= tasks().size())
        return;
    if (selected)
        selection().insert(tasks().at(row).id);
    else
        selection().remove(tasks().at(row).id);
    if (GlobalTaskOperationViewDelegate *main = globalTaskDelegate())
        main->selectionDidChange(m_traits.type);
}

void TaskViewController::setSelectedFormatIndex(qsizetype row)
{
    // The task id is stored alongside the index, because the index shifts whenever a loading run
    // inserts at the front; format edits find the task by this id.
    m_selectedFormatIndex = row;
    m_selectedFormatTaskId.reset();
    if (row >= 0 && row < tasks().size())
        m_selectedFormatTaskId = tasks().at(row).id;
}

void TaskViewController::showRowMessage(const QString &message)
{
    hideHUD(m_dropView);
    showHUD(m_dropView, message, true);
}

void TaskViewController::revealOutput(const QUrl &file)
{
    // The folder is worked out now, so the failure message can name it later.
    const QString folder = QDir::toNativeSeparators(QFileInfo(file.toLocalFile()).absolutePath());
    // The file manager may answer after the screen is gone.
    ComUtil::revealInFileManager(file, [screen = QPointer<TaskViewController>(this), folder] {
        if (screen)
            screen->showRowMessage(qtTrId("HUDMsg.RevealFailed").arg(folder));
    });
}

std::optional<qsizetype> TaskViewController::selectedFormatTaskIndex() const
{
    if (!m_selectedFormatTaskId)
        return std::nullopt;
    // Empty when no task is chosen, or when the chosen task has since been removed.
    return m_convertManager->indexOfTask(m_traits.type, *m_selectedFormatTaskId);
}

void TaskViewController::deleteTask(qsizetype row)
{
    if (row < 0 || row >= tasks().size())
        return;
    // Copied, because the list may change while the question is open.
    const ZVTask asked = tasks().at(row);
    // A run whose FFmpeg has ended has nothing unfinished to delete: the row goes like a
    // completed one, and its output stays.
    if (asked.status == ZVTaskStatus::Running && asked.ffmpegSessionId != -1
        && m_convertManager->ffmpegRunner().isEncoding(asked.ffmpegSessionId)) {
        const int response = showAlert(qtTrId("Alert.Task.Title.DeleteRunningTask"),
                                       qtTrId("Alert.Task.DeleteRunning"),
                                       qtTrId("Alert.Yes"),
                                       qtTrId("Alert.No"),
                                       {},
                                       AlertStyle::Warning,
                                       window());
        deleteTaskConfirmed(response, asked);
        return;
    }
    removeTaskAt(row);
}

void TaskViewController::deleteTaskConfirmed(int response, const ZVTask &asked)
{
    // Only the first button (Yes) deletes the task.
    if (response != kAlertFirstButtonReturn)
        return;
    // Sessions end and loading runs insert tasks while the question is open: the task is found
    // again by its id, and only a session it still runs is cancelled with its partial output.
    const std::optional<qsizetype> index = m_convertManager->indexOfTask(m_traits.type, asked.id);
    if (!index)
        return;
    const ZVTask now = tasks().at(*index);
    // Counts as still running only if the same session is running, not a newer one that started
    // meanwhile.
    const bool stillRunning
            = now.status == ZVTaskStatus::Running && now.ffmpegSessionId == asked.ffmpegSessionId;
    removeTaskAt(*index);
    // Its partial output goes once its process has ended (the engine's session does that); a run
    // that ended with success meanwhile keeps its output.
    if (stillRunning && m_convertManager->ffmpegRunner().cancel(now.ffmpegSessionId))
        didCancel(now.ffmpegSessionId);
}

void TaskViewController::removeTaskAt(qsizetype index)
{
    // Everything keyed by the task, as found by its index, is cleared before removeAt; done after
    // it, the index would point at the next task.
    if (const std::optional<QString> picture = RowPictureCache::picturePath(tasks().at(index)))
        RowPictureCache::forget(*picture);
    forgetProgress(index);
    selection().remove(tasks().at(index).id);
    tasks().removeAt(index);
    reloadTable();
    updateEmptyViews();
    tellTaskListDidChange();
}

// --- Format edits
// ----------------------------------------------------------------------------------

void TaskViewController::readyForNewChoice(ZVTask &task)
{
    // Only a finished task whose source still exists becomes Ready; running and previewing tasks
    // keep their status.
    if ((task.status == ZVTaskStatus::Completed || task.status == ZVTaskStatus::Failed)
        && QFileInfo::exists(task.originalUrl.toLocalFile()))
        task.status = ZVTaskStatus::Ready;
}

void TaskViewController::formatEdited(const QVariant &object)
{
    // Posts carrying any other type of object are ignored.
    if (object.metaType() != QMetaType::fromType<ZVTargetFormat>())
        return;
    const std::optional<qsizetype> index = selectedFormatTaskIndex();
    if (!index)
        return;
    const ZVTargetFormat format = object.value<ZVTargetFormat>();
    ZVTask &task = tasks()[*index];
    // The status is reset only when the format really differs, but the new format is stored in
    // every case.
    if (!(task.format == format))
        readyForNewChoice(task);
    task.format = format;
    reloadTable();
}

void TaskViewController::generalFormatEdited(const QVariant &object)
{
    if (object.metaType() != QMetaType::fromType<ZVTargetFormat>())
        return;
    const ZVTargetFormat format = object.value<ZVTargetFormat>();
    for (ZVTask &task : tasks()) {
        if (!selection().contains(task.id))
            continue;
        const ZVTaskStatus before = task.status;
        if (!(task.format == format))
            readyForNewChoice(task);
        // The status is read before readyForNewChoice may change it. A Running or Previewing task
        // keeps its format, while a Completed one takes the new format and may become Ready.
        if (before == ZVTaskStatus::Ready || before == ZVTaskStatus::Completed
            || before == ZVTaskStatus::Failed)
            task.format = format;
    }
    reloadTable();
}

// --- Session reports
// -------------------------------------------------------------------------------

void TaskViewController::onMainThread(std::function<void()> step)
{
    // On the owning thread the step runs at once; from any other thread it is queued to this
    // object's thread.
    if (QThread::currentThread() == thread())
        step();
    else
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

std::optional<qsizetype> TaskViewController::indexOfSession(qint64 sessionId) const
{
    // Linear search; the first task with that session id wins.
    const QList<ZVTask> &list = tasks();
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (list.at(index).ffmpegSessionId == sessionId)
            return index;
    }
    return std::nullopt;
}

void TaskViewController::endTaskSession(qsizetype index, ZVTaskStatus status)
{
    forgetProgress(index);
    ZVTask &task = tasks()[index];
    task.status = status;
    // With the session id cleared, later reports for that session find no task.
    task.ffmpegSessionId = -1;
    if (TaskTableCellView *row = existingRowView(index)) {
        row->clearProgress();
        std::optional<ZVFormatType> formatType;
        if (status == ZVTaskStatus::Ready)
            formatType = task.format.type;
        row->applyTaskStatus(status, formatType);
        row->setTaskControlsEnabled(true);
    }
}

void TaskViewController::didStart()
{
    Console::line(m_traits.reportConsolePrefix + QStringLiteral(" didStart"));
    onMainThread([this] {
        // Each new session may show the remaining-time warning once again.
        m_showWarningMsg = false;
        // Done on this object's thread, whatever thread the start report came from.
        ZVSettings::setConvertedFileAccount(ZVSettings::convertedFileAccount() + 1);
    });
}

void TaskViewController::didCancel(qint64 sessionId)
{
    Console::line(m_traits.reportConsolePrefix + QStringLiteral(" didCancel:"),
                  QString::number(sessionId));
    onMainThread([this, sessionId] { handleCancel(sessionId); });
}

void TaskViewController::handleCancel(qint64 sessionId)
{
    m_showWarningMsg = false;
    endPreviewMessage(sessionId);
    const std::optional<qsizetype> index = indexOfSession(sessionId);
    // A cancelled preview leaves its task untouched; a cancelled conversion loses its target and
    // becomes Ready.
    if (index && tasks().at(*index).status != ZVTaskStatus::Previewing) {
        tasks()[*index].targetUrl.reset();
        endTaskSession(*index, ZVTaskStatus::Ready);
    }
    // Sent even when no task matched the session.
    tellTaskDidFinish();
}

void TaskViewController::didFinish(qint64 sessionId)
{
    Console::line(m_traits.reportConsolePrefix + QStringLiteral(" didFinish:"),
                  QString::number(sessionId));
    ComUtil::trackEvent(m_traits.eventPrefix + QStringLiteral("_Result"),
                        {{QStringLiteral("action"), QStringLiteral("succeed")}});
    ComUtil::trackEvent(m_traits.eventPrefix + QStringLiteral("_Succeed"));
    onMainThread([this, sessionId] { handleFinish(sessionId); });
}

void TaskViewController::handleFinish(qint64 sessionId)
{
    m_showWarningMsg = false;
    endPreviewMessage(sessionId);
    if (const std::optional<qsizetype> index = indexOfSession(sessionId)) {
        ZVTask &task = tasks()[*index];
        // A finished preview makes the task Ready again and opens the preview file in the
        // companion player if a preview URL exists.
        if (task.status == ZVTaskStatus::Previewing) {
            endTaskSession(*index, ZVTaskStatus::Ready);
            hideHUD(m_dropView);
            if (task.previewUrl) {
                const CompanionPlayerEditions editions = ComUtil::isCompanionPlayerInstalled();
                ComUtil::openInCompanionPlayer(
                        editions.standard, editions.pro, editions.website, *task.previewUrl);
            }
        } else {
            endTaskSession(*index, ZVTaskStatus::Completed);
            const QString source = task.originalUrl.toLocalFile();
            // File dates are copied only when there is a target and the keep-timestamp setting is
            // on.
            if (task.targetUrl && ZVSettings::keepTimestamp())
                FileDates::copyFileDates(source, task.targetUrl->toLocalFile());
            // Taken on every completion, before the delete setting is checked.
            const std::optional<QString> notReadWhole
                    = m_convertManager->takeSourceNotReadWhole(sessionId);
            // Only a source whose output is really there and holds all of it goes to the Trash,
            // and only once no other task still reads it.
            if (ZVDefaults::readBool(m_traits.deleteOriginalSettingKey, false)) {
                // The checks run in order: a source not read to its end is kept with a message, a
                // source another unfinished task still reads is kept quietly, and only otherwise
                // does the source go to the Trash.
                if (notReadWhole) {
                    Console::line(QStringLiteral("Source kept, not read to its end: "),
                                  source + QStringLiteral(" (") + *notReadWhole + QLatin1Char(')'));
                    showHUD(m_dropView, qtTrId("HUDMsg.SourceKept.NotReadWhole"), true);
                } else if (m_convertManager->isSourceOfAnotherUnfinishedTask(task.originalUrl,
                                                                             task.id)) {
                    Console::line(QStringLiteral("Source kept, another task still reads it: "),
                                  source);
                } else {
                    moveSourceToTrash(task);
                }
            }
        }
        // Posted for finished previews as well as for conversions.
        ComUtil::postLocalNotification(LocKey::text(m_traits.succeedNotificationKey),
                                       task.media.fullName);
    }
    tellTaskDidFinish();
}

void TaskViewController::moveSourceToTrash(const ZVTask &task)
{
    const QString source = task.originalUrl.toLocalFile();
    // The file system may be slow or refuse: the window goes on meanwhile.
    ZVOutputFiles::moveSourceToTrashLater(
            m_trash,
            task.originalUrl,
            task.targetUrl,
            task.sourceIdentity,
            this,
            [this, source](bool moved) {
                // A source that failed to move but no longer exists gives no message; only a
                // source still in place is reported as kept.
                if (!moved && FileIdentity::of(source))
                    showHUD(m_dropView, qtTrId("HUDMsg.SourceKept.TrashFailed"), true);
            });
}

void TaskViewController::didFail(qint64 sessionId)
{
    Console::line(m_traits.reportConsolePrefix + QStringLiteral(" didFail:"),
                  QString::number(sessionId));
    onMainThread([this, sessionId] { handleFail(sessionId); });
}

void TaskViewController::handleFail(qint64 sessionId)
{
    m_showWarningMsg = false;
    endPreviewMessage(sessionId);
    if (const std::optional<qsizetype> index = indexOfSession(sessionId)) {
        ZVTask &task = tasks()[*index];
        // A failed preview drops its preview URL and becomes Ready; a failed conversion drops its
        // target and becomes Failed.
        if (task.status == ZVTaskStatus::Previewing) {
            task.previewUrl.reset();
            endTaskSession(*index, ZVTaskStatus::Ready);
        } else {
            task.targetUrl.reset();
            endTaskSession(*index, ZVTaskStatus::Failed);
        }
        hideHUD(m_dropView);
        // Each failure replaces the HUD with the failure message for this screen's type.
        showHUD(m_dropView, failureMessage(task), true);
        ComUtil::trackEvent(m_traits.eventPrefix + QStringLiteral("_Result"),
                            {{QStringLiteral("action"), QStringLiteral("failed")}});
        ComUtil::trackEvent(m_traits.eventPrefix + QStringLiteral("_Failed"),
                            {{QStringLiteral("format"), failedFormatText(task)}});
    }
    tellTaskDidFinish();
}

QString TaskViewController::failureMessage(const ZVTask &) const
{
    return LocKey::text(m_traits.failedMessageKey);
}

QString TaskViewController::failedFormatText(const ZVTask &task) const
{
    // The result has the form "source extension:source encoder -> target format:target encoder".
    // For example "mov", "h264", "mp4" and no chosen encoder give "mov:h264 -> mp4:".
    const QString encoder = task.media.video ? task.media.video->encoder : QString();
    return task.media.ext + QLatin1Char(':') + encoder + QStringLiteral(" -> ")
           + task.format.videoFormat.value_or(QString()) + QLatin1Char(':')
           + task.format.videoSelectedEncoder.value_or(QString());
}

void TaskViewController::didUpdateProgress(
        qint64 sessionId, double progress, double duration, double time, double remaining)
{
    onMainThread([this, sessionId, progress, duration, time, remaining] {
        handleProgress(sessionId, progress, duration, time, remaining);
    });
}

QString TaskViewController::remainTextFor(double progress, double time, double remaining)
{
    // When the remaining time cannot be measured, a plain "processing" text is shown instead of a
    // duration.
    if (!ZVSessionReporter::remainingIsMeasurable(progress, time))
        return qtTrId("Processing.Title");
    return qtTrId("Task.Action.Remain").arg(ComUtil::formatDuration(float(remaining)));
}

void TaskViewController::handleProgress(
        qint64 sessionId, double progress, double duration, double time, double remaining)
{
    const std::optional<qsizetype> index = indexOfSession(sessionId);
    if (!index)
        return;
    TaskTableCellView *row = existingRowView(*index);
    // A non-zero or NaN duration counts as a normal report: the progress and remaining text are
    // remembered and shown.
    if (duration != 0 || std::isnan(duration)) {
        const QString remainText = remainTextFor(progress, time, remaining);
        rememberProgress(*index, progress, remainText);
        if (row) {
            row->showProgress(progress, remainText);
            row->setTaskControlsEnabled(false);
        }
        Console::line(QStringLiteral("task update: row %1, id %2, preogress %3")
                              .arg(*index)
                              .arg(sessionId)
                              .arg(progress));
        return;
    }
    // A zero duration warns only once per session, since the flag is reset at each start, cancel,
    // finish and failure.
    if (!m_showWarningMsg) {
        showHUD(m_dropView, qtTrId("HUDMsg.ShowRemainTime.Failed"), true);
        m_showWarningMsg = true;
    }
    // Keeps the last remembered progress value, or 0 if there is none, and replaces only the text.
    const auto before = m_progressByTaskId.constFind(tasks().at(*index).id);
    rememberProgress(*index,
                     before != m_progressByTaskId.cend() ? before->progress : 0,
                     qtTrId("Processing.Title"));
    if (row) {
        row->setTaskControlsEnabled(false);
        row->showRemainText(qtTrId("Processing.Title"));
    }
}
