#pragma once

#include "engine/ZVConverterManagerDelegate.h"
#include "model/ZVTask.h"
#include "platform/Trash.h"
#include "screens/TaskDropViewDelegate.h"
#include "screens/TaskRowDelegate.h"
#include "screens/TaskScreen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActionBarButton;
class FileChooser;
class LoadingView;
class TaskDropView;
class TaskLoadingRun;
class TaskRowMap;
class TaskTableCellView;
class TaskTableView;
class ZVConverterManager;

// What sets one task screen apart from the others in the common frame.
struct TaskScreenTraits
{
    ZVTaskType type = ZVTaskType::ConvertVideo;
    bool audio = false;               // the kind of media files the screen takes
    QString loadingMessageKey;        // shown while files load
    QString addedConsolePrefix;       // console line per loaded task
    QString reportConsolePrefix;      // console lines of the session reports
    QString eventPrefix;              // usage events <prefix>_Result, _Succeed, _Failed
    QString succeedNotificationKey;   // title of the desktop notification of a success
    QString failedMessageKey;         // message of a failed session
    QString deleteOriginalSettingKey; // move the source to the Trash after a success
    QString formatEditedName;         // notification of a format edited for one row
    std::optional<QString> generalFormatEditedName; // ... for every selected task
};

// The common frame of the task screens: the drop zone with its empty state, the table with one
// row widget per task of the engine's list, the loading run that turns files into tasks in the
// background, the selection, deletion and format edits of tasks, and the session reports of the
// rows' jobs with their outcomes. A screen subclasses it with its traits, its drop zone and its
// row class, and calls setupTaskTable at the end of its constructor.
class TaskViewController : public QWidget,
                           public TaskScreen,
                           public TaskDropViewDelegate,
                           public virtual TaskRowDelegate,
                           public ZVConverterManagerDelegate
{
    Q_OBJECT
public:
    TaskViewController(const TaskScreenTraits &traits,
                       TaskDropView *dropView,
                       QWidget *parent = nullptr);
    ~TaskViewController() override;

    const TaskScreenTraits &traits() const { return m_traits; }
    ZVConverterManager &convertManager() const { return *m_convertManager; }
    QList<ZVTask> &tasks() const;
    QSet<QString> &selection() const;

    // TaskScreen
    ZVTaskType taskType() const override { return m_traits.type; }
    void showOpenPanel(bool canChooseFiles, bool canChooseDirectories) override;
    void addFiles(const QList<QUrl> &urls, bool someRefused) override;
    void updateEmptyViews() override;
    qsizetype taskCount() const override;
    qsizetype selectedTaskCount() const override;
    qsizetype runningTaskCount() const override;
    void setAllTasksSelected(bool selected) override;
    void stopLoading() override;

    // The open panel's files of the screen's kind, less the refused ones, go to addFiles.
    void removeCopyrightedFiles(const QList<QUrl> &urls);
    void setLoading(bool loading);
    // Whether files are loading into this screen's list; other screens' loading does not count.
    bool isLoading() const override;
    void reloadTable();
    // The row widget of a task index, made if needed; null when the table shows no row for the
    // task (a task a loading run has put in the list, until the run's reload).
    TaskTableCellView *rowView(qsizetype index) const;
    // The row widget of a task index if the table has one now (the rows in sight, and a few
    // more); a row made later is filled from the task.
    TaskTableCellView *existingRowView(qsizetype index) const;
    // The row widget that shows the task with this id, made if needed; null when no row shows it.
    TaskTableCellView *rowViewOfTask(const QString &taskId) const;
    // Which task each row shows.
    const TaskRowMap &rowMap() const { return *m_rows; }

    // TaskRowDelegate
    void showPreviewStarted(qsizetype row) override;
    void previewSessionStarted(qint64 sessionId) override;
    void updateTaskRow(qsizetype row, ZVTaskStatus status) override;
    void deleteTask(qsizetype row) override;
    void selectTask(bool selected, qsizetype row) override;
    void setSelectedFormatIndex(qsizetype row) override;
    void showRowMessage(const QString &message) override;
    void revealOutput(const QUrl &file) override;
    // The answer to the question before deleting a running task; asked is the task as it was.
    void deleteTaskConfirmed(int response, const ZVTask &asked);

    qsizetype selectedFormatIndex() const { return m_selectedFormatIndex; }
    bool showWarningMsg() const { return m_showWarningMsg; }

    // ZVConverterManagerDelegate; any thread, handled on the screen's thread.
    void didStart() override;
    void didCancel(qint64 sessionId) override;
    void didFinish(qint64 sessionId) override;
    void didFail(qint64 sessionId) override;
    void mergeDidFail() override {}
    void mergeDidFinish() override {}
    void didUpdateProgress(qint64 sessionId,
                           double progress,
                           double duration,
                           double time,
                           double remaining) override;

    // Where the open panel and the subtitle chooser ask; a file dialog unless replaced.
    FileChooser &fileChooser();
    void setFileChooser(std::shared_ptr<FileChooser> chooser)
    {
        m_fileChooser = std::move(chooser);
    }
    void setTrash(const Trash &trash) { m_trash = trash; }

    TaskDropView *dropView() const { return m_dropView; }
    QWidget *addFileView() const;
    ActionBarButton *addConvertFileBtn() const;
    QWidget *taskView() const { return m_taskView; }
    TaskTableView *table() const { return m_table; }
    LoadingView *loadingView() const { return m_loadingView; }

protected:
    void setupTaskTable();
    virtual TaskTableCellView *createTaskCell() = 0;
    // Fills a row for the task at a list index: its task, delegates, then the row's showTask.
    virtual void configureTaskCell(TaskTableCellView *cell, qsizetype row);
    // Where a loaded task goes; the top of the list unless a screen keeps another order.
    virtual void insertLoadedTask(const ZVTask &task);
    // The size a row shows a task's thumbnail or cover at.
    virtual QSize rowPictureSize() const;
    // The message of a failed session, and the "format" property of its failure event.
    virtual QString failureMessage(const ZVTask &task) const;
    virtual QString failedFormatText(const ZVTask &task) const;
    // The task whose format picker or editor was opened last; none once it is gone.
    std::optional<qsizetype> selectedFormatTaskIndex() const;
    // A changed format sends a finished or failed task whose source is still there back to Ready.
    static void readyForNewChoice(ZVTask &task);

    // A running task's last progress, shown again when its row is made or filled anew.
    void rememberProgress(qsizetype index, double progress, const QString &remainText);
    void forgetProgress(qsizetype index);
    std::optional<qsizetype> indexOfSession(qint64 sessionId) const;
    // The task at index holds no session any more and shows its new status.
    void endTaskSession(qsizetype index, ZVTaskStatus status);
    void tellTaskListDidChange();
    void tellTaskDidFinish();
    // Runs the step now on the screen's thread, or queues it there from any other.
    void onMainThread(std::function<void()> step);
    // Whether a Modify All choice with this user info was made for this screen's page.
    bool isForThisPage(const QVariantMap &userInfo) const;
    // The row's text for a progress report: the remaining time once it can be measured.
    static QString remainTextFor(double progress, double time, double remaining);

private:
    void loadTasksInBackground(const QList<QUrl> &urls, bool someRefused);
    void finishLoadingTasks(bool someRefused, const std::shared_ptr<TaskLoadingRun> &run);
    void removeTaskAt(qsizetype index);
    // The focus goes to the control that opened the open panel, in a window that takes the keys
    // again; an opener gone with the empty page hands it to the list that took the page's place.
    void giveFocusBack(QWidget *opener);
    void formatEdited(const QVariant &object);
    void generalFormatEdited(const QVariant &object);
    void handleCancel(qint64 sessionId);
    void handleFinish(qint64 sessionId);
    // Off the main thread; a source that stays where it was is told on the screen.
    void moveSourceToTrash(const ZVTask &task);
    void handleFail(qint64 sessionId);
    void handleProgress(
            qint64 sessionId, double progress, double duration, double time, double remaining);
    // A preview session ended: its message goes, also when its task was deleted meanwhile.
    void endPreviewMessage(qint64 sessionId);

    TaskScreenTraits m_traits;
    ZVConverterManager *m_convertManager;
    TaskDropView *m_dropView;
    QWidget *m_taskView = nullptr;
    TaskTableView *m_table = nullptr;
    LoadingView *m_loadingView = nullptr;
    qsizetype m_selectedFormatIndex = 0;
    std::optional<QString> m_selectedFormatTaskId;
    bool m_showWarningMsg = false;
    std::shared_ptr<FileChooser> m_fileChooser;
    Trash m_trash;
    QList<std::shared_ptr<TaskLoadingRun>> m_loadingRuns;
    std::unique_ptr<TaskRowMap> m_rows;
    struct ShownProgress
    {
        double progress = 0;
        QString remainText;
    };
    QHash<QString, ShownProgress> m_progressByTaskId;
    // Preview sessions whose message is shown.
    QSet<qint64> m_previewSessions;
    // The control that opened the open panel whose files load now, and where the loading lock,
    // which disables it, left the focus.
    QPointer<QWidget> m_panelOpener;
    QPointer<QWidget> m_focusWhileLoading;
};
