#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "model/ServerConfigManager.h"
#include "model/ServiceSettings.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVDefaults.h"
#include "platform/AppTempFolder.h"
#include "shell/AppDelegate.h"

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
};

ZV_TEST_MAIN(tst_Shutdown)
#include "tst_Shutdown.moc"
