#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/AlertHelper.h"
#include "kit/FileDialogFileChooser.h"
#include "kit/FileDialogFolderChooser.h"
#include "model/ServerConfigManager.h"
#include "model/ServiceSettings.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVDefaults.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"
#include "screens/TaskLoadingRun.h"
#include "screens/TaskDropView.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"

#include <QDialog>
#include <QMimeData>
#include <QThread>
#include <QUuid>

namespace {

ZVTask taskOf(ZVTaskType type, ZVTaskStatus status, qint64 sessionId)
{
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.type = type;
    task.status = status;
    task.ffmpegSessionId = sessionId;
    return task;
}

// The real runner on a busy machine: a loading thread whose probe was stopped goes on with its
// file only a while later.
class SlowAfterStoppedProbeRunner : public ProcessFFmpegRunner
{
public:
    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        std::optional<MediaInformation> information = ProcessFFmpegRunner::probe(arguments);
        if (!information)
            QThread::msleep(500);
        return information;
    }
};

} // namespace

class tst_Shutdown : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    QString path(const QString &name) const { return m_work.filePath(name); }

private slots:
    void quitEndsEveryFFmpegProcessAndDeletesOnlyPartialOutputs()
    {
        QVERIFY(m_work.isValid());
        ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
        FFmpegRunner &runner = manager.ffmpegRunner();
        // A minute of video at its own pace: still running when the application quits.
        auto startLong = [&manager](const QString &output) {
            return manager.startSession(zvtest::testPatternInputs(60, true)
                                                << QStringLiteral("-c:v") << QStringLiteral("mpeg4")
                                                << QStringLiteral("-flush_packets")
                                                << QStringLiteral("1") << output,
                                        false,
                                        nullptr,
                                        false,
                                        60,
                                        ZVExpectedOutput{output, true, false});
        };

        ZVTask conversion = taskOf(ZVTaskType::ConvertVideo,
                                   ZVTaskStatus::Running,
                                   startLong(path(QStringLiteral("converting.ts"))));
        conversion.targetUrl = QUrl::fromLocalFile(path(QStringLiteral("converting.ts")));
        ZVTask preview = taskOf(ZVTaskType::CompressVideo,
                                ZVTaskStatus::Previewing,
                                startLong(path(QStringLiteral("preview.ts"))));
        preview.previewUrl = QUrl::fromLocalFile(path(QStringLiteral("preview.ts")));
        // Finished work, and a task whose session already ended, keep their files.
        ZVTask finished = taskOf(ZVTaskType::ConvertAudio, ZVTaskStatus::Completed, -1);
        finished.targetUrl
                = QUrl::fromLocalFile(zvtest::makeAudio(path(QStringLiteral("done.mp3"))));
        ZVTask ended = taskOf(ZVTaskType::ConvertAudio, ZVTaskStatus::Running, 9999);
        ended.targetUrl = QUrl::fromLocalFile(zvtest::makeAudio(path(QStringLiteral("ended.mp3"))));
        manager.convertVideoTasks = {conversion};
        manager.compressVideoTasks = {preview};
        manager.convertAudioTasks = {finished, ended};
        manager.mergedTargetURL = QUrl::fromLocalFile(path(QStringLiteral("joined.ts")));
        manager.mergeSessionId = startLong(path(QStringLiteral("joined.ts")));

        for (const QString &name : {"converting.ts", "preview.ts", "joined.ts"})
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path(name)).size() > 0, 60000);
        QStringList ffmpegs;
        for (const QString &pid : zvtest::childrenOf(QCoreApplication::applicationPid())) {
            if (zvtest::commandOf(pid) == QLatin1String("ffmpeg"))
                ffmpegs.append(pid);
        }
        QCOMPARE(ffmpegs.size(), 3);

        // Folder access, private temporary files and the daily timer, as a launch leaves them.
        const QString granted = path(QStringLiteral("granted"));
        QVERIFY(QDir().mkpath(granted));
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(granted)});
        QVERIFY(ZVBookMarkCacher::shared().startAccessing(QUrl::fromLocalFile(granted), true));
        QFile temporary(AppTempFolder::path().value() + QStringLiteral("/thumbnail.jpg"));
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.close();
        QVERIFY(QDir().mkpath(manager.mergedVideoFolder().value()));
        ZVDefaults::writeValue(QStringLiteral("http://127.0.0.1:9"), SettingsKey::ApiServerAddress);
        ServerConfigManager::shared().scheduleTimer();

        AppDelegate delegate(manager);
        delegate.applicationWillTerminate();

        for (const QString &pid : std::as_const(ffmpegs))
            QVERIFY2(!QFileInfo::exists(QStringLiteral("/proc/") + pid), qPrintable(pid));
        QVERIFY(runner.liveSessionIds().isEmpty());
        for (const QString &name : {"converting.ts", "preview.ts", "joined.ts"})
            QVERIFY2(!QFileInfo::exists(path(name)), qPrintable(name));
        QVERIFY(QFileInfo(path(QStringLiteral("done.mp3"))).size() > 0);
        QVERIFY(QFileInfo(path(QStringLiteral("ended.mp3"))).size() > 0);
        QVERIFY(QDir(granted).exists());

        QVERIFY(ZVBookMarkCacher::shared().accessedFolders().isEmpty());
        // Made afresh by the look, it holds only its mark.
        QCOMPARE(QDir(AppTempFolder::path().value())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                    | QDir::System),
                 QStringList{AppTempFolder::markFileName()});
        QVERIFY(!ServerConfigManager::shared().timer());
    }

    // What still reaches the application while its quit waits takes no new work and opens no
    // dialog: files given at launch, dropped on a task page or handed over, a question, the
    // choosers.
    void whileTheQuitWaitsNothingNewIsTakenNorAsked()
    {
        QVERIFY(m_work.isValid());
        const QString video = zvtest::makeVideo(path(QStringLiteral("dropped.mp4")));
        const QString audio = zvtest::makeAudio(path(QStringLiteral("launched.mp3")));
        QVERIFY(!video.isEmpty() && !audio.isEmpty());
        ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
        auto runner = std::make_shared<zvtest::DrivenRunner>();
        manager.setFFmpegRunner(runner);
        // The quit waits for it until the test has done its work.
        const qint64 session = runner->executeAsync({}, {});
        AppDelegate delegate(manager);
        // Given at launch: they wait for the window's first events, which come in the quit.
        delegate.openDocuments({audio});
        MainWindowController window(&delegate, manager);
        window.show();
        const auto *page = dynamic_cast<TaskViewController *>(
                window.mainViewController()->taskScreen(ZVTaskType::ConvertVideo));
        QVERIFY(page);
        // The files are over the page when the quit begins (the window then takes no more drags)
        // and dropped while it waits.
        QMimeData dragged;
        dragged.setUrls({QUrl::fromLocalFile(video)});
        QVERIFY(zvtest::dragOver(page->dropView(), dragged));

        zvtest::ConsoleCapture console;
        // Any modal window that shows is noted and closed, so that a wrong one cannot hold the
        // test.
        QStringList shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&shown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown << QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
        watch.start(10);
        bool waited = false;
        bool dropTaken = true;
        int answer = -1;
        std::optional<QString> folder = QString();
        std::optional<QList<QUrl>> files = QList<QUrl>();
        QTimer::singleShot(0, &window, [&] {
            waited = true;
            dropTaken = zvtest::dropDragged(page->dropView(), dragged);
            delegate.openHandedOverDocuments({QUrl::fromLocalFile(video)});
            answer = showAlert(QStringLiteral("Question"),
                               QString(),
                               QStringLiteral("Yes"),
                               QStringLiteral("No"),
                               {},
                               AlertStyle::Warning,
                               &window);
            folder = FileDialogFolderChooser(&window).chooseFolder({});
            files = FileDialogFileChooser(&window).chooseFiles({});
            runner->finish(session, FFmpegOutcome::Cancelled);
        });
        delegate.applicationWillTerminate();

        QVERIFY(waited);
        QVERIFY(!dropTaken);
        QCOMPARE(shown, QStringList());
        QCOMPARE(answer, kAlertSecondButtonReturn);
        QVERIFY(!folder);
        QVERIFY(!files);
        const QString refused = QStringLiteral("Files not opened, the application is quitting: ");
        QStringList refusals;
        for (const QString &line : console.lines()) {
            if (line.startsWith(refused))
                refusals << line.mid(refused.size());
        }
        refusals.sort();
        QCOMPARE(refusals, (QStringList{video, video, audio}));
        // Nothing was loaded, nor begun to load.
        for (const ZVConverterManager *engine : {&manager, &ZVConverterManager::shared()}) {
            QVERIFY(!engine->isLoadingAnyFile());
            QVERIFY(engine->convertVideoTasks.isEmpty());
            QVERIFY(engine->compressVideoTasks.isEmpty());
            QVERIFY(engine->convertAudioTasks.isEmpty());
        }
    }

    // Files still loading when the quit comes: the loading stops with it, no probe of a further
    // file begins, and no picture or probe copy made afterwards brings the private folder back
    // once the quit has emptied it.
    void aQuitWhileFilesLoadTakesNoFurtherFileAndLeavesNoFolder()
    {
        QVERIFY(m_work.isValid());
        QList<QUrl> videos;
        for (int index = 0; index < 12; ++index) {
            const QString video
                    = zvtest::makeVideo(path(QStringLiteral("loading%1.mp4").arg(index)));
            QVERIFY(!video.isEmpty());
            videos << QUrl::fromLocalFile(video);
        }
        // FFprobe takes its time over these files, as over files on a slow disk, and notes each.
        const QString probes = path(QStringLiteral("probes.log"));
        const QString probe = zvtest::writeStandIn(
                m_work.path(),
                QStringLiteral("ffprobe"),
                "case \"$*\" in *loading*) echo probe >> " + zvtest::shellWord(probes)
                        + "; sleep 2;; esac\nexec "
                        + zvtest::shellWord(QStandardPaths::findExecutable(QStringLiteral("ffprobe")))
                        + " \"$@\"\n");
        QVERIFY(!probe.isEmpty());
        const auto probesBegun = [&probes] {
            QFile log(probes);
            return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
        };
        auto runner = std::make_shared<SlowAfterStoppedProbeRunner>();
        runner->setFFprobePath(probe);
        ZVConverterManager &engine = ZVConverterManager::shared();
        engine.setFFmpegRunner(runner);
        const QString folder = AppTempFolder::path().value();

        AppDelegate delegate(engine);
        auto window = std::make_unique<MainWindowController>(&delegate, engine);
        window->show();
        window->mainViewController()->taskScreen(ZVTaskType::ConvertVideo)->addFiles(videos, false);
        // One file per loading worker is being probed, and more wait.
        const qsizetype busy = std::min(QThread::idealThreadCount(), int(videos.size()) - 1);
        QTRY_COMPARE_WITH_TIMEOUT(probesBegun(), busy, 30000);

        // As the application ends: the quit's clean-up, then the window goes.
        delegate.applicationWillTerminate();
        window.reset();
        // Whatever the loading still does after the quit is done by now.
        QVERIFY(TaskLoadingRun::workerPool().waitForDone(60000));
        QCoreApplication::processEvents();
        QCOMPARE(probesBegun(), busy);
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        QVERIFY(engine.convertVideoTasks.isEmpty());
    }
};

ZV_TEST_MAIN(tst_Shutdown)
#include "tst_Shutdown.moc"
