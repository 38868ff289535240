/*
 * Checks MainWindowController together with AppDelegate and ZVConverterManager: how the window
 * registers with the delegate and its pages, how documents opened before the window exists reach
 * it, and what closing asks while conversions run. init gives every test a fresh manager whose
 * runner is CancellingRunner, so sessions the test starts stay live until the close path cancels
 * them, and then end at once as cancelled. taskOf builds tasks with a chosen status, session and
 * output, which the tests put straight into the manager's lists before the window is built.
 * AlertAnswerer answers message boxes by button index and records their texts, titles and icons.
 */
#include "support/AlertAnswerer.h"
#include "support/DrivenRunner.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertVideoViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/RecordVideoViewController.h"
#include "shell/ToolboxViewController.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QUuid>

namespace {

// Sessions end as cancelled as soon as they are asked to.
class CancellingRunner : public zvtest::DrivenRunner
{
public:
    // Session ids in the order their cancel arrived, compared in
    // closingWhileConvertingAsksAndEndsTheSessionsOnYes.
    QList<qint64> cancelled;
    bool cancel(qint64 sessionId) override
    {
        cancelled.append(sessionId);
        // The session ends as cancelled inside cancel itself, so the close path never has to wait
        // on it.
        finish(sessionId, FFmpegOutcome::Cancelled);
        return true;
    }
};

// Each task gets a fresh UUID so tasks in one list stay distinct; an empty output leaves targetUrl
// unset, and -1 is used for a task with no session.
ZVTask taskOf(ZVTaskType type, ZVTaskStatus status, qint64 sessionId, const QString &output = {})
{
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.type = type;
    task.status = status;
    task.ffmpegSessionId = sessionId;
    if (!output.isEmpty())
        task.targetUrl = QUrl::fromLocalFile(output);
    return task;
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    std::unique_ptr<ZVConverterManager> m_manager;
    std::shared_ptr<CancellingRunner> m_runner;

    // Writes a few bytes so the file exists; the path is returned even if the open fails, and the
    // later exists checks would then fail.
    QString partialFile(const QString &name)
    {
        const QString path = m_work.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("partial");
        return path;
    }
    // Starts a session on the runner for a task to hold, writing output as the engine's do.
    qint64 startSession(const QString &output = {})
    {
        if (output.isEmpty())
            return m_runner->executeAsync({QStringLiteral("-version")}, {});
        return m_manager->startSession(
                {QStringLiteral("-version")}, false, nullptr, false, 0, ZVExpectedOutput{output});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Application setup is done once for the whole run.
        AppDelegate::configureApplication(*qApp);
    }

    void init()
    {
        // The runner is shared, so the test keeps its handle after giving it to the manager.
        m_manager = std::make_unique<ZVConverterManager>(ZVConverterManager::defaultCatalogPath());
        m_runner = std::make_shared<CancellingRunner>();
        m_manager->setFFmpegRunner(m_runner);
    }

    void windowRegistersItselfWithItsPagesAndMenu()
    {
        AppDelegate delegate(*m_manager);
        MainWindowController window(&delegate, *m_manager);
        QCOMPARE(delegate.mainWindowController(), &window);
        QCOMPARE(window.windowTitle(), qtTrId("Menu.Title.Window.Main"));
        // A minimum window size, checked as a lower bound.
        QVERIFY(window.width() >= 960 && window.height() >= 640);
        MainViewController *main = window.mainViewController();
        QCOMPARE(window.centralWidget(), main);
        // Rows 4 and 5 hold the record and toolbox pages, which are not task screens.
        QVERIFY(qobject_cast<RecordVideoViewController *>(main->page(4)));
        QVERIFY(qobject_cast<ToolboxViewController *>(main->page(5)));
        // The convert-video page is the first page and reports to the main screen.
        auto *convertVideo = qobject_cast<ConvertVideoViewController *>(main->page(0));
        QVERIFY(convertVideo);
        QCOMPARE(main->taskScreen(ZVTaskType::ConvertVideo), convertVideo);
        QCOMPARE(convertVideo->globalTaskDelegate(), main);
        auto *compressVideo = qobject_cast<CompressVideoViewController *>(
                main->page(MainViewController::rowOfTaskType(ZVTaskType::CompressVideo)));
        QVERIFY(compressVideo);
        QCOMPARE(main->taskScreen(ZVTaskType::CompressVideo), compressVideo);
        QCOMPARE(compressVideo->globalTaskDelegate(), main);

        // Without a delegate the window still works, registered nowhere.
        MainWindowController alone(nullptr, *m_manager);
        QCOMPARE(delegate.mainWindowController(), &window);
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }

    void documentsBeforeTheWindowWaitForIt()
    {
        AppDelegate delegate(*m_manager);
        // The main screen asks what to do with the videos; they are converted.
        zvtest::AlertAnswerer answerer(0);
        // Opened before any window exists, so the delegate keeps them; one name has a space in it.
        delegate.openDocuments({m_work.filePath(QStringLiteral("b.mkv")),
                                m_work.filePath(QStringLiteral("a b.mp4"))});
        // A relative name with a leading dash is taken as a file and resolved against the current
        // directory, as the expected list shows.
        QVERIFY(delegate.openDocument(QStringLiteral("-c.avi")));

        MainWindowController window(&delegate, *m_manager);
        // The spy is made after the window, so the waiting files are delivered later, from the
        // event loop.
        QSignalSpy opened(&window, &MainWindowController::filesOpened);
        QVERIFY(opened.wait(30000));
        // One emission carries all three files, in the order they were opened.
        QCOMPARE(opened.size(), 1);
        const QList<QUrl> expected{
                QUrl::fromLocalFile(m_work.filePath(QStringLiteral("b.mkv"))),
                QUrl::fromLocalFile(m_work.filePath(QStringLiteral("a b.mp4"))),
                QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("-c.avi")))};
        QCOMPARE(opened.first().first().value<QList<QUrl>>(), expected);
        QVERIFY(window.isVisible());

        // Once the window exists, files go straight through, as one list.
        delegate.openDocuments({m_work.filePath(QStringLiteral("d.mov"))});
        // No wait is needed here: with the window in place the emission happens during the call.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last().first().value<QList<QUrl>>(),
                 QList<QUrl>{QUrl::fromLocalFile(m_work.filePath(QStringLiteral("d.mov")))});
    }

    void closingWithoutRunningConversionsAsksNothing()
    {
        // Previews and waiting tasks do not hold the window.
        m_manager->convertVideoTasks
                = {taskOf(ZVTaskType::ConvertVideo, ZVTaskStatus::Previewing, startSession()),
                   taskOf(ZVTaskType::ConvertVideo, ZVTaskStatus::Waiting, -1),
                   taskOf(ZVTaskType::ConvertVideo, ZVTaskStatus::Running, -1)};
        MainWindowController window(nullptr, *m_manager);
        window.show();
        zvtest::AlertAnswerer answerer(0);
        // close() succeeds at once and no alert is shown.
        QVERIFY(window.close());
        QTest::qWait(50);
        QVERIFY(answerer.texts.isEmpty());
        QVERIFY(!window.isVisible());
        QVERIFY(m_runner->cancelled.isEmpty());
    }

    void closingWhileConvertingAsksAndEndsTheSessionsOnYes()
    {
        // The two runs have begun to write their outputs.
        const qint64 videoSession = startSession(m_work.filePath(QStringLiteral("video.mp4")));
        const qint64 audioSession = startSession(m_work.filePath(QStringLiteral("audio.mp3")));
        const qint64 compressSession = startSession();
        const QString video = partialFile(QStringLiteral("video.mp4"));
        const QString audio = partialFile(QStringLiteral("audio.mp3"));
        // Progress is reported on the two sessions that have outputs; the compress session gets
        // none.
        m_runner->statistics(videoSession, 500);
        m_runner->statistics(audioSession, 500);
        // A completed task's output must survive the close.
        const QString done = partialFile(QStringLiteral("done.mp4"));
        m_manager->convertVideoTasks
                = {taskOf(ZVTaskType::ConvertVideo, ZVTaskStatus::Completed, -1, done),
                   taskOf(ZVTaskType::ConvertVideo, ZVTaskStatus::Running, videoSession, video)};
        m_manager->convertAudioTasks
                = {taskOf(ZVTaskType::ConvertAudio, ZVTaskStatus::Running, audioSession, audio)};
        // A running task that has not named its output yet: cancelled, nothing deleted.
        m_manager->compressVideoTasks
                = {taskOf(ZVTaskType::CompressVideo, ZVTaskStatus::Running, compressSession)};

        MainWindowController window(nullptr, *m_manager);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            // Answering No keeps the window, cancels nothing and leaves the partial output in
            // place.
            zvtest::AlertAnswerer answerer(1);
            QVERIFY(!window.close());
            QTRY_COMPARE(answerer.texts.size(), 1);
            QCOMPARE(answerer.texts.first(), qtTrId("Alert.Task.Title.QuitAppRunning"));
            QCOMPARE(answerer.informativeTexts.first(), qtTrId("Alert.Task.QuitAppRunning"));
            QCOMPARE(answerer.buttonTitles.first(),
                     QStringList({qtTrId("Alert.Yes"), qtTrId("Alert.No")}));
            QCOMPARE(answerer.icons.first(), QMessageBox::Warning);
            QTest::qWait(50);
            QVERIFY(window.isVisible());
            QVERIFY(m_runner->cancelled.isEmpty());
            QVERIFY(QFile::exists(video));
        }
        {
            zvtest::AlertAnswerer answerer(0);
            // After Yes, close() still returns false; the window hides only once the cancelled
            // sessions have ended, hence the QTRY.
            QVERIFY(!window.close());
            QTRY_VERIFY(!window.isVisible());
        }
        // Cancels arrive in list order: convert video, then convert audio, then compress.
        QCOMPARE(m_runner->cancelled, QList<qint64>({videoSession, audioSession, compressSession}));
        QVERIFY(!QFile::exists(video));
        QVERIFY(!QFile::exists(audio));
        // Only the outputs of running tasks are deleted; the completed task's file stays.
        QVERIFY(QFile::exists(done));
        for (const ZVTask &task : {m_manager->convertVideoTasks.at(1),
                                   m_manager->convertAudioTasks.at(0),
                                   m_manager->compressVideoTasks.at(0)}) {
            // Each cancelled task goes back to Ready with no session.
            QCOMPARE(task.status, ZVTaskStatus::Ready);
            QCOMPARE(task.ffmpegSessionId, -1);
        }
    }
};

ZV_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
