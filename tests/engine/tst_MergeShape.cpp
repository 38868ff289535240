/*
 * Checks ZVMergeShape's per-encoder tables against the ffmpeg found by zvtest::runTool, so the
 * results follow the installed build. One test reads the "Supported sample rates:" line of
 * ffmpeg's encoder help and compares it with the table. Another encodes a short generated tone
 * with a chosen channel count. A data-driven test checks how supportedSampleRate moves a requested
 * rate onto a rate the encoder accepts.
 */
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "engine/ZVMergeShape.h"

namespace {

// The audio encoders the catalogue's formats use, and their kin.
const QStringList kEncoders{"aac",
                            "ac3",
                            "eac3",
                            "mp2",
                            "libtwolame",
                            "libmp3lame",
                            "libopus",
                            "opus",
                            "libvorbis",
                            "flac",
                            "alac",
                            "wmav1",
                            "wmav2",
                            "pcm_s16le",
                            "pcm_s16be"};

} // namespace

class tst_MergeShape : public QObject
{
    Q_OBJECT
private slots:
    // The tables stand in for asking FFmpeg while a merge starts; they must say what FFmpeg says.
    void sampleRatesAreThoseFFmpegLists()
    {
        for (const QString &encoder : kEncoders) {
            const zvtest::ToolResult help
                    = zvtest::runTool("ffmpeg", {"-hide_banner", "-h", "encoder=" + encoder});
            // The help must succeed and name the encoder; otherwise an unknown encoder would give
            // an empty list and quietly match an empty table.
            QVERIFY2(help.ok() && help.standardOutput.contains("Encoder " + encoder.toUtf8()),
                     qPrintable(encoder));
            // Stays empty when ffmpeg prints no rate line, so then the table must also be empty.
            QList<int> listed;
            for (const QByteArray &line : help.standardOutput.split('\n')) {
                const QByteArray text = line.trimmed();
                if (text.startsWith("Supported sample rates:")) {
                    // mid(23) skips the 23 characters of "Supported sample rates:", and simplified
                    // collapses the spacing: "Supported sample rates: 44100 48000" gives {44100,
                    // 48000}.
                    for (const QByteArray &rate : text.mid(23).simplified().split(' '))
                        listed << rate.toInt();
                }
            }
            // QList comparison also checks order, so the table must list rates in ffmpeg's printed
            // order.
            QCOMPARE(ZVMergeShape::encoderSampleRates(encoder), listed);
        }
    }

    // Each encoder takes as many channels as the table says and refuses one more; those it does
    // not name take the six of a 5.1 source.
    void channelLimitsAreThoseFFmpegKeeps_data()
    {
        QTest::addColumn<QString>("encoder");
        for (const QString &encoder : kEncoders)
            QTest::newRow(qPrintable(encoder)) << encoder;
    }

    void channelLimitsAreThoseFFmpegKeeps()
    {
        QFETCH(QString, encoder);
        // Encodes 0.1 s of sine to the null muxer; "-strict experimental" lets experimental
        // encoders run, and only the run's ok() matters.
        const auto encodes = [&encoder](int channels) {
            return zvtest::runTool("ffmpeg",
                                   {"-hide_banner",
                                    "-nostdin",
                                    "-loglevel",
                                    "error",
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "sine=duration=0.1",
                                    "-ac",
                                    QString::number(channels),
                                    "-c:a",
                                    encoder,
                                    "-strict",
                                    "experimental",
                                    "-f",
                                    "null",
                                    "-"})
                    .ok();
        };
        const std::optional<int> most = ZVMergeShape::encoderMaxChannels(encoder);
        // With no limit in the table, the encoder must at least take the six channels of a 5.1
        // source.
        if (!most) {
            QVERIFY(encodes(6));
            return;
        }
        QVERIFY(encodes(*most));
        // Refusing one channel more shows the table holds the exact limit, not merely one that
        // works.
        QVERIFY(!encodes(*most + 1));
    }

    void aRateTheEncoderRefusesBecomesTheNearest_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("used");
        QTest::newRow("ac3 below its rates") << "ac3" << 22050 << 32000;
        QTest::newRow("ac3 takes it") << "ac3" << 44100 << 44100;
        // 44100 lies between libopus's 24000 and 48000 and is nearer 48000.
        QTest::newRow("opus between two") << "libopus" << 44100 << 48000;
        // 20000 is 4000 from both 16000 and 24000, and the higher one is expected.
        QTest::newRow("a tie goes up") << "libopus" << 20000 << 24000;
        QTest::newRow("mp2 low rate") << "mp2" << 11025 << 16000;
        // Above the highest rate the row expects, the result is 96000.
        QTest::newRow("aac above its rates") << "aac" << 192000 << 96000;
        QTest::newRow("vorbis takes any") << "libvorbis" << 22050 << 22050;
    }

    void aRateTheEncoderRefusesBecomesTheNearest()
    {
        QFETCH(QString, encoder);
        QFETCH(int, rate);
        QFETCH(int, used);
        QCOMPARE(ZVMergeShape::supportedSampleRate(encoder, rate), used);
    }
};

ZV_TEST_MAIN(tst_MergeShape)
#include "tst_MergeShape.moc"
