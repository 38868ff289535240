#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVOutputCheck.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

using zvtest::ConsoleCapture;
using zvtest::SessionRecorder;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The process id of the running ffmpeg of this test whose command line names the path.
qint64 ffmpegWriting(const QString &path)
{
    for (const QString &child : zvtest::childrenOf(QCoreApplication::applicationPid())) {
        const QList<QByteArray> arguments
                = zvtest::fileContents(QStringLiteral("/proc/%1/cmdline").arg(child)).split('\0');
        if (!arguments.isEmpty() && arguments.first().endsWith("ffmpeg")
            && arguments.contains(QFile::encodeName(path)))
            return child.toLongLong();
    }
    return 0;
}

} // namespace

// What a session leaves at its output's name: a whole, readable file after a success, nothing
// after a failure or a cancel, and a file that was there before untouched in every case.
class tst_SessionOutputs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_engine = std::make_unique<ZVConverterManager>(QStringLiteral(":/no-catalogue"));
        m_runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(m_runner);
    }

    void cancelRightAfterTheStartLeavesNothing()
    {
        // A cancel that lands before ffmpeg has opened its output must not let the file appear
        // once the file has been cleared away: the clean-up waits for the process to end.
        for (int round = 0; round < 8; ++round) {
            const QString out = m_dir.filePath(QStringLiteral("cancelled %1.mkv").arg(round));
            SessionRecorder delegate;
            const qint64 id
                    = m_engine->startSession(zvtest::testPatternInputs(20, true, true) << out,
                                             false,
                                             &delegate,
                                             false,
                                             20,
                                             expected(out, 20));
            m_runner->cancel(id);
            QVERIFY(m_runner->waitUntilIdle(30000));
            QVERIFY2(!QFileInfo::exists(out), qPrintable(out));
        }
    }

    void endedRunsLeaveNoPartialOutput_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled while writing") << "cancel";
        QTest::newRow("killed while writing") << "kill";
        QTest::newRow("encoder refuses the picture") << "refused";
    }

    void endedRunsLeaveNoPartialOutput()
    {
        QFETCH(QString, how);
        const QString out = m_dir.filePath(how + QStringLiteral(".mkv"));
        SessionRecorder delegate;
        QStringList arguments;
        if (how == QLatin1String("refused")) {
            // Matroska writes its header before libx264 refuses the odd width.
            arguments << "-f"
                      << "lavfi"
                      << "-i"
                      << "testsrc=size=161x120:duration=1"
                      << "-c:v"
                      << "libx264"
                      << "-pix_fmt"
                      << "yuv420p" << out;
        } else {
            arguments << zvtest::testPatternInputs(60, true, true) << out;
        }
        const qint64 id
                = m_engine->startSession(arguments, false, &delegate, false, 60, expected(out, 60));
        if (how != QLatin1String("refused")) {
            QTRY_VERIFY_WITH_TIMEOUT(delegate.progressReports().size() > 1, 30000);
            QVERIFY(QFileInfo::exists(out));
            if (how == QLatin1String("cancel")) {
                m_runner->cancel(id);
            } else {
                const qint64 pid = ffmpegWriting(out);
                QVERIFY(pid > 0);
                QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
            }
        }
        QVERIFY(m_runner->waitUntilIdle(30000));
        QVERIFY(!QFileInfo::exists(out));
        if (how != QLatin1String("cancel"))
            QCOMPARE(delegate.events().last(), QStringLiteral("fail %1").arg(id));
    }

    void fileThatWasThereIsNeverDeleted()
    {
        // Someone else's file took the name after it was chosen: ffmpeg refuses to overwrite it,
        // and neither that failure nor a cancel may take it away.
        for (const bool cancel : {false, true}) {
            const QString out = m_dir.filePath(QStringLiteral("theirs %1.mkv").arg(cancel));
            QVERIFY(writeFile(out, "not ours"));
            SessionRecorder delegate;
            const qint64 id
                    = m_engine->startSession(zvtest::testPatternInputs(1, false, true) << out,
                                             false,
                                             &delegate,
                                             false,
                                             1,
                                             expected(out, 1));
            if (cancel)
                m_runner->cancel(id);
            QVERIFY(m_runner->waitUntilIdle(30000));
            QCOMPARE(zvtest::fileContents(out), QByteArray("not ours"));
        }
    }

    void aNameHeldByAnotherSessionIsNeverOwned()
    {
        // Two sessions told to write one name, before either process has made the file: only
        // the first holds the name, so the second's failure leaves the first one's file alone.
        auto driven = std::make_shared<zvtest::DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        const QString out = m_dir.filePath("shared.mkv");
        const qint64 first
                = m_engine->startSession({out}, false, nullptr, false, 1, expected(out, 1));
        const qint64 second
                = m_engine->startSession({out}, false, nullptr, false, 1, expected(out, 1));
        QVERIFY(writeFile(out, "first's"));
        driven->finish(second, FFmpegOutcome::Error);
        QCOMPARE(zvtest::fileContents(out), QByteArray("first's"));
        driven->finish(first, FFmpegOutcome::Cancelled);
        QVERIFY(!QFileInfo::exists(out));
    }

    void successNeedsAWholeReadableFile_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("console");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("trailer not written")
                << R"(echo "[error] Error writing trailer of $out: No space left on device" >&2)"
                << "Output not written whole: ";
        QTest::newRow("file cut short") << R"(truncate -s 3000 "$out")"
                                        << "Output not usable: ";
    }

    void successNeedsAWholeReadableFile()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, console);
        const QString program = zvtest::writeSpoilingFFmpeg(m_dir.path(), spoil);
        QVERIFY(!program.isEmpty());
        m_runner->setFFmpegPath(program);

        const QString out
                = m_dir.filePath(QStringLiteral("spoilt %1.mp4").arg(QTest::currentDataTag()));
        ConsoleCapture lines;
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(zvtest::testPatternInputs(2, false, true)
                                                         << "-c:v"
                                                         << "mpeg4" << out,
                                                 false,
                                                 &delegate,
                                                 false,
                                                 2,
                                                 expected(out, 2));
        QVERIFY(m_runner->waitUntilIdle(60000));
        if (spoil.isEmpty()) {
            QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
            QVERIFY(zvtest::probeDuration(out) > 1.9);
            return;
        }
        QCOMPARE(delegate.events().last(), QStringLiteral("fail %1").arg(id));
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(lines.hasLineStartingWith(console + out));
    }

    void readBackWantsTheExpectedStreamsAndLength_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("usable");
        // The file holds 2 s of video without sound.
        QTest::newRow("as expected") << false << 2.0 << true;
        QTest::newRow("length unknown") << false << 0.0 << true;
        QTest::newRow("a few frames off") << false << 2.6 << true;
        QTest::newRow("far too short") << false << 10.0 << false;
        QTest::newRow("far too long") << false << 0.5 << false;
        QTest::newRow("sound missing") << true << 2.0 << false;
    }

    void readBackWantsTheExpectedStreamsAndLength()
    {
        QFETCH(bool, audio);
        QFETCH(double, duration);
        QFETCH(bool, usable);
        const QString clip = m_dir.filePath(QStringLiteral("silent.mkv"));
        if (!QFileInfo::exists(clip))
            QVERIFY(!zvtest::makeVideo(clip, 2, {160, 120}, {"-an"}).isEmpty());
        const std::optional<QString> problem
                = ZVOutputCheck::problem(*m_runner, ZVExpectedOutput{clip, true, audio, duration});
        QVERIFY2(problem.has_value() != usable, qPrintable(problem.value_or(QString())));
    }

private:
    static ZVExpectedOutput expected(const QString &path, double seconds)
    {
        return ZVExpectedOutput{path, true, true, seconds};
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZVConverterManager> m_engine;
    std::shared_ptr<ProcessFFmpegRunner> m_runner;
};

ZV_TEST_MAIN(tst_SessionOutputs)
#include "tst_SessionOutputs.moc"
