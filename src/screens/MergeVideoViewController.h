#pragma once

#include "screens/TaskTableDragDelegate.h"
#include "screens/TaskViewController.h"

#include <QUrl>

class MergeVideoTableCellView;
class MergeVideoView;

// The merge-video page: an ordered list of videos, the parts of one merged file in list order.
// Loaded videos go to the end of the list, the rows are reordered by drag, and every part takes
// the one format chosen for the page. A merge started from the main screen runs here: the parts
// are transcoded one after another into the temporary merge folder, then joined without
// re-encoding into the output folder, and the result is revealed. A failure anywhere fails the
// whole merge and removes everything it made. While a merge runs the list is fixed: no part is
// added, deleted or moved.
class MergeVideoViewController : public TaskViewController, public TaskTableDragDelegate
{
    Q_OBJECT
public:
    static TaskScreenTraits mergeVideoTraits();

    explicit MergeVideoViewController(QWidget *parent = nullptr);

    MergeVideoView *mergeVideoView() const;
    MergeVideoTableCellView *mergeVideoRow(qsizetype index) const;

    // --- The merge run -------------------------------------------------------------------------
    // From the start of a merge to its end (success, failure or cancel).
    bool isMerging() const { return m_merging; }
    // Starts a merge into the folder: the state reset, part 0 Running and transcoded, every other
    // part Waiting. False (nothing changed) when the list is empty, files load into it or a merge
    // already runs.
    bool startMerge(const QUrl &targetFolder);
    // Stops the merge: its sessions end, what they had begun to write is removed, every part is
    // Ready again.
    void cancelMerge();
    // The same without waiting for the merge's processes, for a quit that waits for them and
    // then deletes the temporary merge folder.
    void cancelMergeForQuit();
    // Empties the engine's merge state, makes every part Ready without output or session and
    // deletes the temporary merge folder. Rows keep what they show.
    void resetMergeState();

    // Moves the items at the (sorted, distinct) indexes, in their order, to the gap above
    // dropRow.
    template<typename T>
    static void moveRows(QList<T> &list, const QList<qsizetype> &indexes, qsizetype dropRow);

    // TaskScreen: no selection on this page; every part counts as selected.
    void addFiles(const QList<QUrl> &urls, bool someRefused) override;
    qsizetype selectedTaskCount() const override { return taskCount(); }
    // At least 1 while a merge runs, also while its parts are being joined.
    qsizetype runningTaskCount() const override;
    void setAllTasksSelected(bool) override {}

    // TaskRowDelegate
    void updateTaskRow(qsizetype row, ZVTaskStatus status) override;
    void deleteTask(qsizetype row) override;

    // ZVConverterManagerDelegate, for the parts' sessions and the join.
    void didStart() override {}
    void didCancel(qint64) override {}
    void didFinish(qint64 sessionId) override;
    void didFail(qint64 sessionId) override;
    void mergeDidFail() override;
    void mergeDidFinish() override;
    void didUpdateProgress(qint64 sessionId,
                           double progress,
                           double duration,
                           double time,
                           double remaining) override;

    // TaskTableDragDelegate
    QMimeData *pasteboardWriterForRows(const QList<qsizetype> &rows) override;
    Qt::DropAction validateDrop(const QMimeData *data,
                                qsizetype proposedRow,
                                TableDropOperation operation,
                                bool fromThisView) override;
    bool acceptDrop(const QMimeData *data,
                    qsizetype row,
                    TableDropOperation operation,
                    bool fromThisView) override;

protected:
    TaskTableCellView *createTaskCell() override;
    void configureTaskCell(TaskTableCellView *cell, qsizetype row) override;
    void insertLoadedTask(const ZVTask &task) override;

private:
    bool canDeletePart(const ZVTask &task) const;
    bool dropAllowed(TableDropOperation operation, bool fromThisView) const;
    void generalFormatEdited(const QVariant &object);
    void startPart(qsizetype index);
    void startNextPartOrJoin();
    void mergeItemDidFinish(qint64 sessionId);
    void mergeItemDidFail(qint64 sessionId);
    void finishFailedMerge();
    void finishSucceededMerge();
    void endMerge();
    // Asks every session of the merge to end; their ids.
    QList<qint64> cancelMergeSessions();
    void showCancelledMerge();
    // resetMergeState without touching the temporary merge folder.
    void forgetMergeState();
    void showTaskProgress(qint64 sessionId, double progress, double time, double remaining);

    bool m_merging = false;
};

template<typename T>
void MergeVideoViewController::moveRows(QList<T> &list,
                                        const QList<qsizetype> &indexes,
                                        qsizetype dropRow)
{
    QList<T> moved;
    qsizetype above = 0;
    for (qsizetype k = indexes.size() - 1; k >= 0; --k) {
        moved.prepend(list.takeAt(indexes.at(k)));
        above += indexes.at(k) < dropRow ? 1 : 0;
    }
    qsizetype at = dropRow - above;
    for (const T &item : std::as_const(moved))
        list.insert(at++, item);
}
