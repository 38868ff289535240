/*
 * Builds the main window around the main screen, puts the four task screens and the two pages
 * without a task list into it, and guards closing while work runs. A close event passes at once
 * when a confirmed close is pending or nothing runs. Otherwise confirmQuitWhileRunning posts the
 * question and the event is refused. The queued answer then either cancels the listed tasks and
 * the merge and calls close again, or leaves the window open. applicationWillQuit sets a flag that
 * lets later closes skip the question, and stops loading on the four task pages.
 */
#include "shell/MainWindowController.h"

#include "engine/ZVConverterManager.h"
#include "kit/AlertHelper.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MergeStartActions.h"
#include "shell/RecordVideoViewController.h"
#include "shell/TaskBulkActions.h"
#include "shell/TaskSessionCleanup.h"
#include "shell/ToolboxViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
// The menu rows of the pages that hold no task list.
constexpr int kRecordVideoRow = 4;
constexpr int kToolboxRow = 5;
} // namespace

// Uses the shared converter manager. The other constructor takes the manager in, and the running
// tasks are read from that manager and cancelled there.
MainWindowController::MainWindowController(AppDelegate *appDelegate, QWidget *parent)
    : MainWindowController(appDelegate, ZVConverterManager::shared(), parent)
{}

MainWindowController::MainWindowController(AppDelegate *appDelegate,
                                           ZVConverterManager &convertManager,
                                           QWidget *parent)
    : QMainWindow(parent)
    , m_convertManager(convertManager)
    , m_mainViewController(new MainViewController(this))
{
    setCentralWidget(m_mainViewController);
    // Each task screen is its own page, so setPage registers it as the row's task screen only if
    // its task type matches the row.
    auto *convertVideo = new ConvertVideoViewController;
    m_mainViewController->setPage(MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo),
                                  convertVideo,
                                  convertVideo);
    auto *convertAudio = new ConvertAudioViewController;
    m_mainViewController->setPage(MainViewController::rowOfTaskType(ZVTaskType::ConvertAudio),
                                  convertAudio,
                                  convertAudio);
    auto *compressVideo = new CompressVideoViewController;
    m_mainViewController->setPage(MainViewController::rowOfTaskType(ZVTaskType::CompressVideo),
                                  compressVideo,
                                  compressVideo);
    auto *mergeVideo = new MergeVideoViewController;
    m_mainViewController->setPage(
            MainViewController::rowOfTaskType(ZVTaskType::MergeVideo), mergeVideo, mergeVideo);
    m_mainViewController->setBulkTaskActions(
            std::make_unique<TaskBulkActions>(*m_mainViewController));
    m_mainViewController->setPage(kRecordVideoRow, new RecordVideoViewController);
    m_mainViewController->setPage(kToolboxRow, new ToolboxViewController);
    // Files the application opened reach the main screen through this signal, and the main screen
    // routes them to a page.
    connect(this,
            &MainWindowController::filesOpened,
            m_mainViewController,
            &MainViewController::openFiles);
    // The size is set before configureMainWindow because that call centres a frame of the current
    // size on the primary screen.
    setMinimumSize(960, 640);
    resize(1080, 720);
    configureMainWindow(appDelegate);
}

void MainWindowController::configureMainWindow(AppDelegate *appDelegate)
{
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    setWindowTitle(qtTrId("Menu.Title.Window.Main"));
    if (appDelegate)
        appDelegate->setMainWindowController(this);
}

bool MainWindowController::mergeRuns() const
{
    // From its first part to the end of its join.
    const auto *merge = qobject_cast<const MergeVideoViewController *>(
            m_mainViewController->page(MainViewController::rowOfTaskType(ZVTaskType::MergeVideo)));
    // If the merge row holds no MergeVideoViewController, no merge counts as running.
    return merge && merge->isMerging();
}

bool MainWindowController::confirmQuitWhileRunning()
{
    // After applicationWillQuit, every close goes through without a question.
    if (m_quitting)
        return true;
    const QList<ZVTask> running = TaskSessionCleanup::runningTasks(m_convertManager);
    if (running.isEmpty() && !mergeRuns())
        return true;
    // A question is already posted, so this close is refused too; repeated close attempts
    // therefore never stack dialogs.
    if (m_questionOpen)
        return false;
    m_questionOpen = true;
    // Answered after this returns, so that the close event is over before the window closes.
    QPointer<MainWindowController> self(this);
    QMetaObject::invokeMethod(
            this,
            [self, running] {
                if (!self)
                    return;
                const int response = showAlert(qtTrId("Alert.Task.Title.QuitAppRunning"),
                                               qtTrId("Alert.Task.QuitAppRunning"),
                                               qtTrId("Alert.Yes"),
                                               qtTrId("Alert.No"),
                                               {},
                                               AlertStyle::Warning,
                                               self.data());
                // The window may have been deleted while the alert was open, so self is checked
                // again before it is used.
                if (!self)
                    return;
                // The flag is cleared before acting, so that after a "No" a later close can ask
                // again.
                self->m_questionOpen = false;
                // running is the list captured when the question was posted; tasks that started
                // after that are not in it.
                self->cancelRunningTasksAndClose(response, running);
            },
            Qt::QueuedConnection);
    return false;
}

void MainWindowController::cancelRunningTasksAndClose(int response, const QList<ZVTask> &tasks)
{
    // Any answer other than the first button leaves the tasks and the window as they are.
    if (response != kAlertFirstButtonReturn)
        return;
    // No wait here: closing the window quits, and the quit waits for the processes while the
    // application's events still run.
    if (mergeRuns())
        MergeStartActions(*m_mainViewController).cancelMergeForQuit();
    TaskSessionCleanup::cancelTasksForQuit(m_convertManager, tasks);
    // Set just before close() so that closeEvent lets this close through without asking again.
    m_closeConfirmed = true;
    close();
}

void MainWindowController::applicationWillQuit()
{
    // With this flag set, confirmQuitWhileRunning returns true at once.
    m_quitting = true;
    // Painted still, but nothing new starts in an application that is ending.
    setEnabled(false);
    // Before the private folder is emptied: a loading that went on would make it again.
    for (ZVTaskType type : {ZVTaskType::ConvertVideo,
                            ZVTaskType::CompressVideo,
                            ZVTaskType::MergeVideo,
                            ZVTaskType::ConvertAudio}) {
        if (TaskScreen *screen = m_mainViewController->taskScreen(type))
            screen->stopLoading();
    }
}

void MainWindowController::openFiles(const QList<QUrl> &urls)
{
    emit filesOpened(urls);
}

void MainWindowController::closeEvent(QCloseEvent *event)
{
    // std::exchange reads and clears m_closeConfirmed, so one confirmation lets exactly one close
    // event through.
    if (std::exchange(m_closeConfirmed, false) || confirmQuitWhileRunning()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The window stays open; the queued answer may close it later.
    event->ignore();
}
