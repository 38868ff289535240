#include "support/AlertAnswerer.h"
#include "support/ConsoleCapture.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingScreen.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "engine/ZVConverterManager.h"
#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/UpdateChecker.h"
#include "model/ZVDefaults.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/UpdateAlert.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent>

#include <csignal>

#include <sys/stat.h>

// Each case runs this binary again as the application: a conversion and a probe of a pipe
// running, private temporary files written. The test then signals or kills that process.
using zvtest::RecordingScreen;

namespace {

const char *const kChildMode = "ZV_SIGNALS_CHILD";
const char *const kChildWork = "ZV_SIGNALS_WORK";
const char *const kChildWrapped = "ZV_SIGNALS_WRAPPED"; // ffmpeg and ffprobe behind scripts
const char *const kChildQuestion = "ZV_SIGNALS_QUESTION";
const char *const kChildReadBack = "ZV_SIGNALS_READBACK";  // "probe" or "read-through"
const char *const kChildGate = "ZV_SIGNALS_GATE";          // what the held read-back waits for
const char *const kChildByWindow = "ZV_SIGNALS_BY_WINDOW"; // quit by closing the main window
const char *const kChildHandOver = "ZV_SIGNALS_HAND_OVER"; // a later launch comes in the quit

using zvtest::isRunning;

bool isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                              | QDir::System);
}

// Converts a test pattern to output, as a running task of the engine.
void startConversion(ZVConverterManager &manager,
                     const QString &output,
                     double seconds,
                     bool realTime,
                     bool withTone,
                     ZVConverterManagerDelegate *delegate = nullptr)
{
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.type = ZVTaskType::ConvertVideo;
    task.status = ZVTaskStatus::Running;
    task.targetUrl = QUrl::fromLocalFile(output);
    task.ffmpegSessionId = manager.startSession(
            zvtest::testPatternInputs(seconds, realTime, withTone)
                    << QStringLiteral("-c:v") << QStringLiteral("mpeg4")
                    << QStringLiteral("-flush_packets") << QStringLiteral("1") << output,
            false,
            delegate,
            false,
            float(seconds),
            ZVExpectedOutput{output, true, withTone});
    manager.convertVideoTasks.append(task);
}

void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// Touches a file when the widget paints, once armed.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, QString marker)
        : QObject(widget)
        , m_marker(std::move(marker))
    {
        widget->installEventFilter(this);
    }
    bool armed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint)
            touch(m_marker);
        return false;
    }

private:
    QString m_marker;
};

int runApplication(const QString &work, bool wrapped)
{
    TerminationSignals signalWatcher;
    ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
    if (wrapped) {
        // As some packagings do: a script that runs the program and waits for it, without exec.
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        runner->setFFmpegPath(zvtest::writeStandIn(work, "ffmpeg", "ffmpeg \"$@\"\n"));
        runner->setFFprobePath(zvtest::writeStandIn(work, "ffprobe", "ffprobe \"$@\"\n"));
        manager.setFFmpegRunner(runner);
    }
    AppDelegate delegate(manager);
    FFmpegRunner &runner = manager.ffmpegRunner();

    startConversion(manager, work + QStringLiteral("/converting.ts"), 120, true, false);

    // ffprobe waits for a writer that never comes.
    const QString pipe = work + QStringLiteral("/pipe.mp4");
    ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
    QFuture<void> probe = QtConcurrent::run([&runner, pipe] {
        runner.probe({QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-i"), pipe});
    });

    touch(AppTempFolder::path().value() + QStringLiteral("/thumbnail.jpg"));
    touch(manager.mergedVideoFolder().value() + QStringLiteral("/part-1.mp4"));

    const int code = QApplication::exec();
    probe.waitForFinished();
    return code;
}

// The application as a quit finds it just after encoders ended: two short conversions whose
// ffmpeg has exited, the first held in its read-back (by stand-ins for ffprobe or ffmpeg, at the
// probe or at the read-through) until the gate file appears, the second waiting behind it; a
// conversion still encoding; and one whose source is slow to open, whose name another program
// has taken meanwhile. The main window is shown; the quit comes by a signal, or by closing that
// window and answering Yes once "close" appears. Writes the sessions' reports to outcome.txt on
// its way out, and notes what the main thread handled while the quit waited.
// With handOver, it also takes later launches' files, as the application does, and its task pages
// run their programs through stand-ins that note each run in "page runs"; its quit holds until
// "launched" appears, so that a later launch's files come while the quit waits, and notes
// "handed" when they come. The outcome then also tells the questions asked, the console lines
// of files refused and the rows of the task pages.
int runReadBackQuit(const QString &work,
                    const QString &stage,
                    const QString &gate,
                    bool byWindow,
                    bool handOver)
{
    TerminationSignals signalWatcher;
    zvtest::ConsoleCapture console;
    MainWindowController *window = nullptr;
    PaintWatch *paints = nullptr;
    // Before the application's own clean-up, which hangs on the same signal.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [work, &window, &paints] {
        touch(work + QStringLiteral("/quitting"));
        // Handled only by a quit that keeps the events running while it waits.
        QTimer::singleShot(
                0, qApp, [work] { touch(work + QStringLiteral("/answered while quitting")); });
        paints->armed = true;
        window->update();
    });
    if (handOver) {
        // No events here: the later launch's files wait on the socket for the quit's own wait.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [work] {
            const QDeadlineTimer launched(60000);
            while (!QFileInfo::exists(work + QStringLiteral("/launched")) && !launched.hasExpired())
                QThread::msleep(10);
        });
    }
    ZVConverterManager manager(ZVConverterManager::defaultCatalogPath());
    auto runner = std::make_shared<ProcessFFmpegRunner>();
    manager.setFFmpegRunner(runner);
    AppDelegate delegate(manager);
    SingleInstance instance;
    if (handOver) {
        // The pages load opened files through the shared engine.
        auto pageRunner = std::make_shared<ProcessFFmpegRunner>();
        const QString pagePrograms = work + QStringLiteral("/page");
        QDir().mkpath(pagePrograms);
        const QByteArray note = "echo \"$0 $*\" >> "
                                + zvtest::shellWord(work + QStringLiteral("/page runs")) + '\n';
        pageRunner->setFFprobePath(zvtest::writeStandIn(
                pagePrograms, QStringLiteral("ffprobe"), note + "exec ffprobe \"$@\"\n"));
        pageRunner->setFFmpegPath(zvtest::writeStandIn(
                pagePrograms, QStringLiteral("ffmpeg"), note + "exec ffmpeg \"$@\"\n"));
        ZVConverterManager::shared().setFFmpegRunner(pageRunner);
        QObject::connect(&instance, &SingleInstance::filesReceived, qApp, [work] {
            touch(work + QStringLiteral("/handed"));
        });
        if (!instance.listen())
            return 1;
        delegate.listenForHandOvers(instance);
        // What a probe would have left there.
        AppTempFolder::subfolder(QStringLiteral("MediaInfo"));
    }
    window = new MainWindowController(&delegate, manager); // the delegate deletes it
    paints = new PaintWatch(window, work + QStringLiteral("/painted while quitting"));
    window->show();
    zvtest::AlertAnswerer yes(0);
    QTimer closeWhenAsked;
    QObject::connect(&closeWhenAsked, &QTimer::timeout, window, [&closeWhenAsked, window, work] {
        if (!QFileInfo::exists(work + QStringLiteral("/close")))
            return;
        closeWhenAsked.stop();
        window->close();
    });
    if (byWindow)
        closeWhenAsked.start(10);

    const QByteArray holdReadBack = zvtest::waitForFile(work + QLatin1Char('/') + gate);
    const bool atProbe = stage == QLatin1String("probe");
    // Past the probe, the file is read through.
    runner->setFFprobePath(zvtest::writeStandIn(work,
                                                QStringLiteral("ffprobe"),
                                                atProbe ? holdReadBack + "exec ffprobe \"$@\"\n"
                                                        : zvtest::probeStatingWrongLengths()));
    runner->setFFmpegPath(zvtest::writeStandIn(
            work,
            QStringLiteral("ffmpeg"),
            "out=\"${@: -1}\"\n"
            "case \"$out\" in\n"
            "-)\n" + (atProbe ? QByteArray() : holdReadBack)
                    + "  exec ffmpeg \"$@\" ;;\n"
                      "*theirs*)\n"
                    + zvtest::waitForFile(work + QStringLiteral("/source opens"))
                    + "  exec ffmpeg \"$@\" ;;\n"
                      "*finished*)\n"
                      "  ffmpeg \"$@\"\n"
                      "  code=$?\n"
                      "  echo $$ > \"$out.ended\"\n"
                      "  exit $code ;;\n"
                      "esac\n"
                      "exec ffmpeg \"$@\"\n"));

    zvtest::SessionRecorder recorder;
    for (const QString name : {"finished-1.mkv", "finished-2.mkv", "theirs.mkv"})
        startConversion(manager, work + QLatin1Char('/') + name, 1, false, true, &recorder);
    startConversion(manager, work + QStringLiteral("/encoding.mkv"), 60, true, true, &recorder);
    // Another program takes the name while the source is still opening.
    QFile theirs(work + QStringLiteral("/theirs.mkv"));
    theirs.open(QIODevice::WriteOnly);
    theirs.write("not ours");
    theirs.close();

    const int code = QApplication::exec();
    QFile outcome(work + QStringLiteral("/outcome.txt"));
    outcome.open(QIODevice::WriteOnly);
    if (byWindow || handOver)
        outcome.write(QByteArray::number(yes.texts.size()) + " asked\n");
    if (handOver) {
        for (const QString &line : console.lines()) {
            if (line.startsWith(QLatin1String("Files not opened")))
                outcome.write(line.toUtf8() + '\n');
        }
        const ZVConverterManager &pages = ZVConverterManager::shared();
        outcome.write(QByteArray::number(pages.convertVideoTasks.size()
                                         + pages.compressVideoTasks.size()
                                         + pages.convertAudioTasks.size())
                      + " rows\n");
    }
    for (const QString &event : recorder.events()) {
        if (!event.startsWith(QLatin1String("start"))
            && !event.startsWith(QLatin1String("progress")))
            outcome.write(event.section(QLatin1Char(' '), 0, 0).toUtf8() + '\n');
    }
    return code;
}

// The application with a question open: "update" (a newer version is offered) or "videos" (videos
// were opened: convert or compress?). Writes "shown" once the box is up, and on its way out what
// the answer did.
int runQuestion(const QString &work, const QString &question)
{
    TerminationSignals signalWatcher;
    zvtest::RecordingLauncher launcher;
    ComUtil::setAppLauncher(&launcher);
    zvtest::UsageEventLog events(work + QStringLiteral("/events.jsonl"));
    ZVDefaults::writeValue(QStringLiteral("https://www.example.org"), SettingsKey::WebsiteAddress);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    MainViewController main;
    const QList<RecordingScreen *> screens = zvtest::installRecordingScreens(main);
    main.show();
    main.selectMenuRow(5);

    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &shown, [&shown, work] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QFile marker(work + QStringLiteral("/shown"));
        marker.open(QIODevice::WriteOnly);
        shown.stop();
    });
    shown.start(10);
    QTimer::singleShot(0, &main, [&main, work, question] {
        if (question == QLatin1String("update")) {
            UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("99.0"), &main);
        } else {
            const QString clip = work + QStringLiteral("/clip.mp4");
            QFile file(clip);
            file.open(QIODevice::WriteOnly);
            file.close();
            main.openFiles({QUrl::fromLocalFile(clip)});
        }
    });
    const int code = QApplication::exec();

    qsizetype upgradeEvents = 0;
    for (const QJsonObject &event : events.events())
        upgradeEvents += event.value(QStringLiteral("event")) == QStringLiteral("Upgrade_Action");
    qsizetype added = 0;
    for (const RecordingScreen *screen : std::as_const(screens))
        for (const QList<QUrl> &urls : screen->added)
            added += urls.size();
    QFile outcome(work + QStringLiteral("/outcome.txt"));
    outcome.open(QIODevice::WriteOnly);
    outcome.write(QStringLiteral("opened %1\nevents %2\nignored %3\nadded %4\nrow %5\n")
                          .arg(launcher.opened.size())
                          .arg(upgradeEvents)
                          .arg(UpdateChecker::ignoreVersion().value_or(QStringLiteral("-")))
                          .arg(added)
                          .arg(main.selectedMenuRow())
                          .toUtf8());
    ComUtil::setAppLauncher(nullptr);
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

    // The private temporary folder of another process of this application.
    static QString temporaryFolderOf(const QProcess &process)
    {
        return QFileInfo(AppTempFolder::path().value()).absolutePath() + QLatin1Char('/')
               + AppTempFolder::processFolderName(process.processId());
    }

    // Runs this binary again as the application, with these variables set.
    static bool startApplication(QProcess &app,
                                 const QList<std::pair<const char *, QString>> &variables)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto &[name, value] : variables)
            env.insert(QString::fromLatin1(name), value);
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QCoreApplication::applicationFilePath(), {});
        return app.waitForStarted(30000);
    }

    // The application of runReadBackQuit is as a quit should find it: both short conversions'
    // encoders have ended (a zombie nobody reaped yet counts as ended), the first one's read-back
    // waits for the gate, the long one writes and the slow source is opening.
    static bool readBackHeld(const QTemporaryDir &work, const QString &gate)
    {
        const auto encoderEnded = [&work](const QString &name) {
            const QByteArray pid
                    = zvtest::fileContents(work.filePath(name + QStringLiteral(".ended")))
                              .trimmed();
            return !pid.isEmpty() && !isRunning(QString::fromLatin1(pid));
        };
        return QFileInfo::exists(work.filePath(gate + QStringLiteral(".waiting")))
               && encoderEnded(QStringLiteral("finished-1.mkv"))
               && encoderEnded(QStringLiteral("finished-2.mkv"))
               && QFileInfo(work.filePath(QStringLiteral("encoding.mkv"))).size() > 0
               && QFileInfo::exists(work.filePath(QStringLiteral("source opens.waiting")));
    }

    // Quits the application of runReadBackQuit: its window closed with Yes, or SIGTERM.
    static bool quit(const QProcess &app, const QTemporaryDir &work, bool byWindow)
    {
        if (byWindow) {
            touch(work.filePath(QStringLiteral("close")));
            return true;
        }
        return ::kill(pid_t(app.processId()), SIGTERM) == 0;
    }

    // Starts the application and waits until its conversion writes and its probe waits.
    Running start(bool wrapped = false) { return start(m_work.path(), wrapped); }
    Running start(const QString &work, bool wrapped = false)
    {
        Running running;
        running.process = std::make_unique<QProcess>();
        QList<std::pair<const char *, QString>> variables{{kChildMode, QStringLiteral("1")},
                                                          {kChildWork, work}};
        if (wrapped)
            variables.append({kChildWrapped, QStringLiteral("1")});
        if (!startApplication(*running.process, variables))
            return running;
        const qint64 pid = running.process->processId();
        QTest::qWaitFor(
                [&] {
                    running.ffmpegs.clear();
                    for (const QString &child : zvtest::descendantsOf(pid)) {
                        const QString command = zvtest::commandOf(child);
                        if (command == QLatin1String("ffmpeg")
                            || command == QLatin1String("ffprobe"))
                            running.ffmpegs << child;
                    }
                    // A script's process bears the name of the program it stands for.
                    return running.ffmpegs.size() == (wrapped ? 4 : 2)
                           && QFileInfo(work + QStringLiteral("/converting.ts")).size() > 0;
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
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        // The scripts end at once; the programs they started must end with them.
        QTest::newRow("SIGTERM, programs behind scripts that do not exec") << SIGTERM << true;
    }
    void aTerminationSignalQuitsAndCleansUp()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, wrapped);
        QVERIFY(m_work.isValid());
        Running app = start(wrapped);
        QCOMPARE(app.ffmpegs.size(), wrapped ? 4 : 2);
        const QString temporary = temporaryFolderOf(*app.process);
        QVERIFY(!isEmptyFolder(temporary));

        QCOMPARE(::kill(pid_t(app.process->processId()), signalNumber), 0);
        QVERIFY(app.process->waitForFinished(60000));
        QCOMPARE(app.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process->exitCode(), 0);

        for (const QString &pid : std::as_const(app.ffmpegs))
            QVERIFY2(!isRunning(pid), qPrintable(pid));
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("converting.ts"))));
        QVERIFY(!QFileInfo::exists(temporary));
    }

    void aQuittingInstanceLeavesAnothersFilesAlone()
    {
        QVERIFY(m_work.isValid());
        const QString secondWork = m_work.filePath(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(secondWork));
        Running first = start();
        QCOMPARE(first.ffmpegs.size(), 2);
        Running second = start(secondWork);
        QCOMPARE(second.ffmpegs.size(), 2);
        const QString firstFolder = temporaryFolderOf(*first.process);
        const QStringList firstFiles = {firstFolder + QStringLiteral("/thumbnail.jpg"),
                                        firstFolder + QStringLiteral("/MergedVideo/part-1.mp4")};
        for (const QString &file : firstFiles)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));

        QCOMPARE(::kill(pid_t(second.process->processId()), SIGTERM), 0);
        QVERIFY(second.process->waitForFinished(60000));
        QCOMPARE(second.process->exitCode(), 0);
        for (const QString &file : firstFiles)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));

        QCOMPARE(::kill(pid_t(first.process->processId()), SIGTERM), 0);
        QVERIFY(first.process->waitForFinished(60000));
        QCOMPARE(first.process->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(firstFolder));
        QDir(secondWork).removeRecursively();
    }

    void aSignalDismissesAnOpenQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("newer version offered") << "update";
        QTest::newRow("videos detected") << "videos";
    }
    void aSignalDismissesAnOpenQuestion()
    {
        QFETCH(QString, question);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QProcess app;
        QVERIFY(startApplication(app, {{kChildQuestion, question}, {kChildWork, work.path()}}));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(work.filePath("shown")); }, 60000));

        QCOMPARE(::kill(pid_t(app.processId()), SIGTERM), 0);
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        // Neither button: no page opened, nothing recorded or ignored, no file handed to a page.
        QFile outcome(work.filePath(QStringLiteral("outcome.txt")));
        QVERIFY(outcome.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(outcome.readAll()),
                 QStringLiteral("opened 0\nevents 0\nignored -\nadded 0\nrow 5\n"));
    }

    // While the quit waits for the read-backs (a grace, then they are stopped), the window keeps
    // handling its events: a timer posted as the quit began fires and the window repaints.
    void quittingKeepsWhatEndedEncodersWrote_data()
    {
        QTest::addColumn<QString>("stage"); // where the first read-back is held
        QTest::addColumn<QString>("gate");  // until the quit begins, or for ever
        QTest::addColumn<bool>("byWindow"); // closing the main window with Yes, or SIGTERM
        QTest::newRow("probe answers once the quit began") << "probe"
                                                           << "quitting" << false;
        QTest::newRow("probe never answers") << "probe"
                                             << "never" << false;
        QTest::newRow("read-through answers once the quit began") << "read-through"
                                                                  << "quitting" << false;
        QTest::newRow("read-through never answers") << "read-through"
                                                    << "never" << false;
        QTest::newRow("window closed, probe never answers") << "probe"
                                                            << "never" << true;
        QTest::newRow("window closed, read-through answers once the quit began")
                << "read-through"
                << "quitting" << true;
    }
    void quittingKeepsWhatEndedEncodersWrote()
    {
        QFETCH(QString, stage);
        QFETCH(QString, gate);
        QFETCH(bool, byWindow);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QProcess app;
        QVERIFY(startApplication(app,
                                 {{kChildReadBack, stage},
                                  {kChildGate, gate},
                                  {kChildWork, work.path()},
                                  {kChildByWindow, byWindow ? "1" : "0"}}));
        QVERIFY(QTest::qWaitFor([&] { return readBackHeld(work, gate); }, 60000));

        QVERIFY(quit(app, work, byWindow));
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(QFileInfo::exists(work.filePath(QStringLiteral("answered while quitting"))));
        // A window closed with Yes is gone before the quit waits; a short wait may end first.
        if (!byWindow && gate == QLatin1String("never"))
            QVERIFY(QFileInfo::exists(work.filePath(QStringLiteral("painted while quitting"))));

        for (const QString &name : {"finished-1.mkv", "finished-2.mkv"}) {
            const QJsonObject probed = zvtest::probe(work.filePath(name));
            QVERIFY2(!zvtest::streamsOfType(probed, QStringLiteral("video")).isEmpty(),
                     qPrintable(name));
        }
        QCOMPARE(zvtest::fileContents(work.filePath(QStringLiteral("outcome.txt"))),
                 QByteArray(byWindow ? "1 asked\n" : "") + "finish\nfinish\n");
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("encoding.mkv"))));
        QCOMPARE(zvtest::fileContents(work.filePath(QStringLiteral("theirs.mkv"))),
                 QByteArray("not ours"));
    }

    // A later launch hands a video over while the quit waits for a held read-back: the files are
    // refused, with a console line; no question opens, no row is made and nothing is probed, and
    // the quit ends and takes its private temporary folder with it.
    void aLaterLaunchDuringTheQuitIsRefused_data()
    {
        QTest::addColumn<bool>("byWindow");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("window closed with Yes") << true;
    }
    void aLaterLaunchDuringTheQuitIsRefused()
    {
        QFETCH(bool, byWindow);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString handed = zvtest::makeVideo(work.filePath(QStringLiteral("handed.mp4")));
        QVERIFY(!handed.isEmpty());
        QProcess app;
        // The read-back answers once the later launch's files have come.
        QVERIFY(startApplication(app,
                                 {{kChildReadBack, QStringLiteral("read-through")},
                                  {kChildGate, QStringLiteral("handed")},
                                  {kChildWork, work.path()},
                                  {kChildByWindow, byWindow ? "1" : "0"},
                                  {kChildHandOver, QStringLiteral("1")}}));
        const auto endApp = qScopeGuard([&app] {
            app.kill();
            app.waitForFinished(30000);
        });
        QVERIFY(QTest::qWaitFor([&] { return readBackHeld(work, QStringLiteral("handed")); },
                                60000));
        const QString temporary = temporaryFolderOf(app);
        QVERIFY(QFileInfo::exists(temporary + QLatin1Char('/') + AppTempFolder::markFileName()));
        QVERIFY(QFileInfo::exists(temporary + QStringLiteral("/MediaInfo")));

        QVERIFY(quit(app, work, byWindow));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(work.filePath("quitting")); },
                                60000));
        // The real application, launched with the video as from a file manager.
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(ZV_BINARY_DIR "/zorvane"), {handed});
        const auto endLater = qScopeGuard([&later] {
            later.kill();
            later.waitForFinished(30000);
        });
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        touch(work.filePath(QStringLiteral("launched")));

        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(QFileInfo::exists(work.filePath(QStringLiteral("handed"))));
        QCOMPARE(zvtest::fileContents(work.filePath(QStringLiteral("outcome.txt"))),
                 QByteArray(byWindow ? "1 asked\n" : "0 asked\n")
                         + "Files not opened, the application is quitting: " + handed.toUtf8()
                         + "\n0 rows\nfinish\nfinish\n");
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("page runs"))));
        QVERIFY(!QFileInfo::exists(temporary));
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
        return runApplication(qEnvironmentVariable(kChildWork),
                              qEnvironmentVariableIsSet(kChildWrapped));
    if (qEnvironmentVariableIsSet(kChildReadBack))
        return runReadBackQuit(qEnvironmentVariable(kChildWork),
                               qEnvironmentVariable(kChildReadBack),
                               qEnvironmentVariable(kChildGate),
                               qEnvironmentVariableIntValue(kChildByWindow) == 1,
                               qEnvironmentVariableIntValue(kChildHandOver) == 1);
    if (qEnvironmentVariableIsSet(kChildQuestion))
        return runQuestion(qEnvironmentVariable(kChildWork), qEnvironmentVariable(kChildQuestion));
    tst_TerminationSignals tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_TerminationSignals.moc"
