#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "platform/AppTempFolder.h"
#include "platform/TerminationSignals.h"
#include "shell/AppDelegate.h"

#include <QProcess>
#include <QUuid>
#include <QtConcurrent>

#include <csignal>

#include <sys/stat.h>

// Each case runs this binary again as the application: a conversion and a probe of a pipe
// running, private temporary files written. The test then signals or kills that process.
namespace {

const char *const kChildMode = "ZV_SIGNALS_CHILD";
const char *const kChildWork = "ZV_SIGNALS_WORK";

// A process that has ended but that nobody reaped yet counts as gone.
bool isRunning(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const qsizetype afterName = stat.lastIndexOf(')');
    const char state = afterName > 0 && afterName + 2 < stat.size() ? stat.at(afterName + 2) : 'X';
    return state != 'Z' && state != 'X';
}

bool isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                              | QDir::System);
}

int runApplication(const QString &work)
{
    TerminationSignals signalWatcher;
    ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
    AppDelegate delegate(manager);
    FFmpegRunner &runner = manager.ffmpegRunner();

    const QString output = work + QStringLiteral("/converting.ts");
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.type = ZVTaskType::ConvertVideo;
    task.status = ZVTaskStatus::Running;
    task.targetUrl = QUrl::fromLocalFile(output);
    task.ffmpegSessionId = runner.executeAsync(
            zvtest::testPatternInputs(120, true)
                    << QStringLiteral("-c:v") << QStringLiteral("mpeg4")
                    << QStringLiteral("-flush_packets") << QStringLiteral("1") << output,
            {});
    manager.convertVideoTasks = {task};

    // ffprobe waits for a writer that never comes.
    const QString pipe = work + QStringLiteral("/pipe.mp4");
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    QFuture<void> probe = QtConcurrent::run([&runner, pipe] {
        runner.probe({QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-i"), pipe});
    });

    QFile thumbnail(AppTempFolder::path() + QStringLiteral("/thumbnail.jpg"));
    thumbnail.open(QIODevice::WriteOnly);
    thumbnail.close();
    QFile part(manager.mergedVideoFolder() + QStringLiteral("/part-1.mp4"));
    part.open(QIODevice::WriteOnly);
    part.close();

    const int code = QApplication::exec();
    probe.waitForFinished();
    return code;
}

} // namespace

class tst_TerminationSignals : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    struct Running
    {
        std::unique_ptr<QProcess> process;
        QStringList ffmpegs; // ffmpeg and ffprobe
    };

    // Starts the application and waits until its conversion writes and its probe waits.
    Running start()
    {
        Running running;
        running.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), QStringLiteral("1"));
        env.insert(QString::fromLatin1(kChildWork), m_work.path());
        running.process->setProcessEnvironment(env);
        running.process->setProcessChannelMode(QProcess::ForwardedChannels);
        running.process->start(QCoreApplication::applicationFilePath(), {});
        if (!running.process->waitForStarted(30000))
            return running;
        const qint64 pid = running.process->processId();
        QTest::qWaitFor(
                [&] {
                    running.ffmpegs.clear();
                    for (const QString &child : zvtest::childrenOf(pid)) {
                        const QString command = zvtest::commandOf(child);
                        if (command == QLatin1String("ffmpeg")
                            || command == QLatin1String("ffprobe"))
                            running.ffmpegs << child;
                    }
                    return running.ffmpegs.size() == 2
                           && QFileInfo(m_work.filePath(QStringLiteral("converting.ts"))).size()
                                      > 0;
                },
                60000);
        return running;
    }

private slots:
    void init()
    {
        QFile::remove(m_work.filePath(QStringLiteral("pipe.mp4")));
        QFile::remove(m_work.filePath(QStringLiteral("converting.ts")));
    }

    void aTerminationSignalQuitsAndCleansUp_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aTerminationSignalQuitsAndCleansUp()
    {
        QFETCH(int, signalNumber);
        QVERIFY(m_work.isValid());
        Running app = start();
        QCOMPARE(app.ffmpegs.size(), 2);
        QVERIFY(!isEmptyFolder(AppTempFolder::path()));

        QCOMPARE(::kill(pid_t(app.process->processId()), signalNumber), 0);
        QVERIFY(app.process->waitForFinished(60000));
        QCOMPARE(app.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process->exitCode(), 0);

        for (const QString &pid : std::as_const(app.ffmpegs))
            QVERIFY2(!isRunning(pid), qPrintable(pid));
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("converting.ts"))));
        QVERIFY(isEmptyFolder(AppTempFolder::path()));
    }

    void childrenDieWhenTheApplicationIsKilled()
    {
        QVERIFY(m_work.isValid());
        Running app = start();
        QCOMPARE(app.ffmpegs.size(), 2);

        QCOMPARE(::kill(pid_t(app.process->processId()), SIGKILL), 0);
        QVERIFY(app.process->waitForFinished(60000));
        // Nobody is left to end them: the kernel must.
        for (const QString &pid : std::as_const(app.ffmpegs))
            QTRY_VERIFY2_WITH_TIMEOUT(!isRunning(pid), qPrintable(pid), 20000);
    }
};

int main(int argc, char **argv)
{
    zvtest::isolateEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zorvane"));
    app.setApplicationName(QStringLiteral("Zorvane"));
    installStringTables(app);
    if (qEnvironmentVariableIsSet(kChildMode))
        return runApplication(qEnvironmentVariable(kChildWork));
    tst_TerminationSignals tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_TerminationSignals.moc"
