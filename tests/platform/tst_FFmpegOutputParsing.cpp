/*
 * Data-driven Qt tests for the pure helpers around running FFmpeg. They check how the progress and
 * log parsers turn arbitrarily split output chunks into millisecond times and leveled entries, how
 * a process return is classified, and how the encoder list is read and used to swap unavailable
 * VideoToolbox encoders for software ones. Each parser is fed its chunks in order on a fresh
 * instance, so every row also checks that buffered partial input is carried across `feed` calls.
 */
#include "support/TestMain.h"

#include "platform/FFmpegLogParser.h"
#include "platform/FFmpegProgressParser.h"
#include "platform/FFmpegRunner.h"
#include "platform/HardwareEncoderRewrite.h"

using LogEntries = QList<FFmpegLogParser::Entry>;
// Lets `FFmpegOutcome` be stored in a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(FFmpegOutcome)

class tst_FFmpegOutputParsing : public QObject
{
    Q_OBJECT
private slots:
    void progressBlocks_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QList<qint64>>("timesMs");

        // One complete progress block: the times are reported in microseconds, and 1021678 µs
        // truncates to 1021 ms.
        const QByteArray block = "frame=25\nout_time_us=1021678\nout_time_ms=1021678\n"
                                 "out_time=00:00:01.021678\nprogress=continue\n";
        QTest::newRow("one block") << QByteArrayList{block} << QList<qint64>{1021};
        // Cuts at 17 and 26 fall inside a key and inside a value, so the parser must buffer
        // partial lines until a newline arrives.
        QTest::newRow("split anywhere")
                << QByteArrayList{block.left(17), block.mid(17, 9), block.mid(26)}
                << QList<qint64>{1021};
        // A time is emitted for each block closed by a `progress=` line, whether its value is
        // `continue` or `end`.
        QTest::newRow("two blocks, end marker")
                << QByteArrayList{"out_time_us=500000\nprogress=continue\nout_time_us=2000000\n"
                                  "progress=end\n"}
                << QList<qint64>{500, 2000};
        // A block whose only times are `N/A` produces no time at all, not a zero.
        QTest::newRow("N/A is skipped")
                << QByteArrayList{"out_time_us=N/A\nout_time_ms=N/A\nprogress=continue\n"
                                  "out_time_us=40000\nprogress=continue\n"}
                << QList<qint64>{40};
        // Negative times can appear at the very start, and the parser reports them as 0.
        QTest::newRow("negative clamps to 0")
                << QByteArrayList{"out_time_us=-23220\nprogress=continue\n"} << QList<qint64>{0};
        // The `out_time_ms` key actually carries microseconds, so 3000000 becomes 3000 ms, not
        // 3000000.
        QTest::newRow("microseconds under the ms key")
                << QByteArrayList{"out_time_ms=3000000\nprogress=continue\n"}
                << QList<qint64>{3000};
        // When both keys are present the `_us` value is used, so the bogus `out_time_ms=7` is
        // ignored.
        QTest::newRow("us key wins over ms key")
                << QByteArrayList{"out_time_us=1000000\nout_time_ms=7\nprogress=continue\n"}
                << QList<qint64>{1000};
        // Trailing carriage returns are stripped. The first block has no time and yields nothing,
        // and the second yields 9000 µs → 9 ms.
        QTest::newRow("CRLF and no time") << QByteArrayList{"frame=1\r\nprogress=continue\r\nout_"
                                                            "time_us=9000\r\nprogress=end\r\n"}
                                          << QList<qint64>{9};
        // Without the closing `progress=` line the block stays pending and nothing is emitted.
        QTest::newRow("unfinished block waits")
                << QByteArrayList{"out_time_us=9000\nprogre"} << QList<qint64>{};
    }
    void progressBlocks()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QList<qint64>, timesMs);
        FFmpegProgressParser parser;
        QList<qint64> times;
        // Times from all chunks are concatenated, so the order across chunks is checked as well as
        // the values.
        for (const QByteArray &chunk : chunks)
            times += parser.feed(chunk);
        QCOMPARE(times, timesMs);
    }

    void logEntries_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<LogEntries>("entries");

        // Each bracketed level maps to FFmpeg's numeric level (panic 0, fatal 8, error 16, warning
        // 24, info 32), and the tag is removed from the message.
        QTest::newRow("levels")
                << QByteArrayList{"[panic] p\n[fatal] f\n[error] e\n[warning] w\n[info] i\n"}
                << LogEntries{{0, "p"}, {8, "f"}, {16, "e"}, {24, "w"}, {32, "i"}};
        // Only the level tag is removed. The component prefix before it stays in the message text.
        QTest::newRow("context prefix kept in the message")
                << QByteArrayList{"[mov,mp4,m4a @ 0x55a9] [error] moov atom not found\n"}
                << LogEntries{{16, "[mov,mp4,m4a @ 0x55a9] moov atom not found"}};
        // A line with no level tag is appended to the previous entry with a newline rather than
        // starting a new one.
        QTest::newRow("untagged lines continue")
                << QByteArrayList{"[error] first\nsecond\n[fatal] third\n"}
                << LogEntries{{16, "first\nsecond"}, {8, "third"}};
        // The tag itself is split across chunks and the last line has no newline, so the entry
        // only appears once `finish()` flushes the buffer.
        QTest::newRow("split lines and no final newline")
                << QByteArrayList{"[err", "or] a file: Invalid", " data"}
                << LogEntries{{16, "a file: Invalid data"}};
        // An unrecognised tag is not a level. The whole line becomes the message, at the error
        // level.
        QTest::newRow("unknown tag is text")
                << QByteArrayList{"[bogus] x\n"} << LogEntries{{16, "[bogus] x"}};
        // Brackets later in the line are not taken as tags.
        QTest::newRow("brackets inside a message")
                << QByteArrayList{"[error] File '[a] b.mp4' already exists. Exiting.\n"}
                << LogEntries{{16, "File '[a] b.mp4' already exists. Exiting."}};
    }
    void logEntries()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(LogEntries, entries);
        FFmpegLogParser parser;
        LogEntries got;
        for (const QByteArray &chunk : chunks)
            got += parser.feed(chunk);
        // `finish()` must be called after the last chunk to emit any entry still held back.
        got += parser.finish();
        QCOMPARE(got, entries);
    }

    void returnClasses_data()
    {
        QTest::addColumn<bool>("cancelRequested");
        QTest::addColumn<bool>("normalExit");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<FFmpegOutcome>("outcome");
        // Without a cancel, only a normal exit with code 0 counts as success.
        QTest::newRow("exit 0") << false << true << 0 << FFmpegOutcome::Success;
        QTest::newRow("exit 1") << false << true << 1 << FFmpegOutcome::Error;
        QTest::newRow("exit 255") << false << true << 255 << FFmpegOutcome::Error;
        // A crash is an error even if the reported code happens to be 0.
        QTest::newRow("crash with code 0") << false << false << 0 << FFmpegOutcome::Error;
        QTest::newRow("never started") << false << false << -1 << FFmpegOutcome::Error;
        // Once a cancel was requested the outcome is Cancelled whatever the exit, even a clean
        // exit with 0.
        QTest::newRow("cancelled, exit 255") << true << true << 255 << FFmpegOutcome::Cancelled;
        QTest::newRow("cancelled, killed") << true << false << 9 << FFmpegOutcome::Cancelled;
        QTest::newRow("cancelled, exit 0") << true << true << 0 << FFmpegOutcome::Cancelled;
    }
    void returnClasses()
    {
        QFETCH(bool, cancelRequested);
        QFETCH(bool, normalExit);
        QFETCH(int, exitCode);
        QFETCH(FFmpegOutcome, outcome);
        QCOMPARE(classifyFFmpegReturn(cancelRequested, normalExit, exitCode), outcome);
    }

    void encoderList()
    {
        // `-encoders`-style output: the flag legend lines above the dashed separator are not
        // encoders. Each later line gives its name in the second column.
        const QByteArray output = "Encoders:\n"
                                  " V..... = Video\n"
                                  " A..... = Audio\n"
                                  " ------\n"
                                  " V....D libx264              libx264 H.264 (codec h264)\n"
                                  " VFS..D mjpeg                MJPEG (Motion JPEG)\n"
                                  " A....D aac                  AAC (Advanced Audio Coding)\n"
                                  " S..... mov_text             3GPP Timed Text subtitle\n";
        const QSet<QString> names = HardwareEncoderRewrite::parseEncoderNames(output);
        QCOMPARE(names, (QSet<QString>{"libx264", "mjpeg", "aac", "mov_text"}));
    }

    void encoderRewrite_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("expected");

        // Arguments that use the hardware H.264 encoder together with its `-allow_sw` option and
        // value.
        const QStringList h264{"-i",
                               "/a.mov",
                               "-c:v",
                               "h264_videotoolbox",
                               "-allow_sw",
                               "1",
                               "-b:v",
                               "2000000",
                               "/b.mp4"};
        // When the hardware encoder is unavailable it becomes `libx264`, and `-allow_sw 1` is
        // removed because no VideoToolbox encoder remains.
        QTest::newRow("h264 missing")
                << h264 << QStringList{"libx264"}
                << QStringList{"-i", "/a.mov", "-c:v", "libx264", "-b:v", "2000000", "/b.mp4"};
        QTest::newRow("h264 present") << h264 << QStringList{"h264_videotoolbox"} << h264;
        // HEVC falls back to `libx265`, and `-allow_sw` goes with it.
        QTest::newRow("hevc missing")
                << QStringList{"-c:v", "hevc_videotoolbox", "-allow_sw", "1", "/o.mp4"}
                << QStringList{} << QStringList{"-c:v", "libx265", "/o.mp4"};
        // `-allow_sw` is kept while at least one VideoToolbox encoder stays in the arguments. Only
        // the missing second-stream encoder is replaced.
        QTest::newRow("one of two present keeps -allow_sw")
                << QStringList{"-c:v",
                               "hevc_videotoolbox",
                               "-allow_sw",
                               "1",
                               "-c:v:1",
                               "h264_videotoolbox"}
                << QStringList{"hevc_videotoolbox"}
                << QStringList{"-c:v", "hevc_videotoolbox", "-allow_sw", "1", "-c:v:1", "libx264"};
        // The encoder name inside an input path is not replaced. Only the encoder argument
        // changes.
        QTest::newRow("a path naming the encoder is left alone")
                << QStringList{"-i",
                               "/h264_videotoolbox.mov",
                               "-c:v",
                               "h264_videotoolbox",
                               "/o.mp4"}
                << QStringList{}
                << QStringList{"-i", "/h264_videotoolbox.mov", "-c:v", "libx264", "/o.mp4"};
        // A trailing `-allow_sw` with no value is dropped by itself, without reading past the end
        // of the list.
        QTest::newRow("trailing -allow_sw") << QStringList{"-c:v", "h264_videotoolbox", "-allow_sw"}
                                            << QStringList{} << QStringList{"-c:v", "libx264"};
    }
    void encoderRewrite()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, available);
        QFETCH(QStringList, expected);
        // Builds the set of available encoders from the row's list, the same shape
        // `parseEncoderNames` returns.
        const QSet<QString> encoders(available.cbegin(), available.cend());
        QCOMPARE(HardwareEncoderRewrite::rewrite(arguments, encoders), expected);
    }
};

ZV_TEST_MAIN(tst_FFmpegOutputParsing)
#include "tst_FFmpegOutputParsing.moc"
