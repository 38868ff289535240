/*
 * Checks the encoding-option helpers: parsing frame-rate and resolution text, turning bit rates,
 * frame rates and resolutions into display text, telling preset choices from custom ones, and the
 * fixed option lists with their raw-value conversions. Each data-driven slot pairs a _data table
 * of inputs and expected results with a body that fetches one row and compares the result. The
 * German default locale set first applies to every slot, so the rows with commas, dots or large
 * numbers show that parsing and formatting do not follow the default locale.
 */
#include "support/TestMain.h"

#include "model/ZVEncodingChoices.h"

#include <QLocale>

class tst_EncodingChoices : public QObject
{
    Q_OBJECT
private slots:
    // Runs before any other slot. German uses a comma as the decimal mark and a dot for digit
    // groups, and the comma, dot and 12800 Kbps checks depend on that.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void parseFrameRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("fps");
        // Fractional rates come back rounded to whole frames: 30000/1001 is about 29.97 and
        // expects 30, and 24000/1001 is about 23.98 and expects 24.
        QTest::newRow("ntsc") << "30000/1001" << qint64(30);
        QTest::newRow("film") << "24000/1001" << qint64(24);
        QTest::newRow("60") << "60000/1001" << qint64(60);
        QTest::newRow("pal") << "25/1" << qint64(25);
        // Text after a second slash is ignored, and the next row expects 30 from 30//1, so an
        // empty piece between slashes is skipped.
        QTest::newRow("three pieces") << "25/1/3" << qint64(25);
        QTest::newRow("double slash") << "30//1" << qint64(30);
        // A dot is read as the decimal mark even under the German default locale. The comma in the
        // next row makes the numerator unreadable, so it gives 0.
        QTest::newRow("decimal point") << "29.97/1" << qint64(30);
        QTest::newRow("decimal comma") << "29,97/1" << qint64(0);
        QTest::newRow("no slash") << "30" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("lone slash") << "/" << qint64(0);
        QTest::newRow("bad numerator") << "abc/1" << qint64(0);
        QTest::newRow("bad denominator") << "30/abc" << qint64(0);
        // Every failure gives 0 rather than an error, including division by zero, a negative
        // result, stray blanks and results that are not finite.
        QTest::newRow("zero denominator") << "30/0" << qint64(0);
        QTest::newRow("zero over zero") << "0/0" << qint64(0);
        QTest::newRow("negative") << "-25/1" << qint64(0);
        QTest::newRow("leading blank") << " 25/1" << qint64(0);
        QTest::newRow("trailing blank") << "25 /1" << qint64(0);
        QTest::newRow("overflow") << "1e38/1e-38" << qint64(0);
        QTest::newRow("infinity") << "inf/1" << qint64(0);
        QTest::newRow("nan") << "nan/1" << qint64(0);
    }
    void parseFrameRate()
    {
        QFETCH(QString, text);
        QFETCH(qint64, fps);
        // The leading :: selects the free function, not this slot of the same name.
        QCOMPARE(::parseFrameRate(text), fps);
    }

    void parseResolution_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // The separator may be x or X, and a doubled separator is tolerated, but exactly two
        // non-empty numbers are needed.
        QTest::newRow("plain") << "1920x1080" << true << 1920.0 << 1080.0;
        QTest::newRow("upper X") << "1920X1080" << true << 1920.0 << 1080.0;
        QTest::newRow("double x") << "1920xx1080" << true << 1920.0 << 1080.0;
        // Signs are accepted, so a negative width still counts as valid.
        QTest::newRow("negative") << "-5x10" << true << -5.0 << 10.0;
        QTest::newRow("plus") << "+5x10" << true << 5.0 << 10.0;
        QTest::newRow("leading space") << " 1920x1080" << false << 0.0 << 0.0;
        QTest::newRow("space at x") << "1920 x1080" << false << 0.0 << 0.0;
        QTest::newRow("three pieces") << "1920x1080x3" << false << 0.0 << 0.0;
        QTest::newRow("one piece") << "1080" << false << 0.0 << 0.0;
        QTest::newRow("leading x") << "x1080" << false << 0.0 << 0.0;
        // Only whole numbers parse. 1.920 is rejected even though the German locale uses the dot
        // for grouping.
        QTest::newRow("decimal") << "19.5x10" << false << 0.0 << 0.0;
        QTest::newRow("grouped") << "1.920x1080" << false << 0.0 << 0.0;
        // A number too large for the integer type makes the whole text invalid.
        QTest::newRow("out of range") << "99999999999999999999x1" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    }
    void parseResolution()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, width);
        QFETCH(double, height);
        const std::optional<QSizeF> size = ::parseResolution(text);
        // Width and height are compared only for valid rows, since an empty result has no size to
        // compare.
        QCOMPARE(size.has_value(), valid);
        if (valid) {
            QCOMPARE(size->width(), width);
            QCOMPARE(size->height(), height);
        }
    }

    void valueTexts()
    {
        QCOMPARE(bitRateText(1000), QStringLiteral("1000 bps"));
        // Above 1000 bps the value is divided by 1000 and truncated, so 1001 and 1999 both give 1
        // Kbps, while 1000 itself stays in bps.
        QCOMPARE(bitRateText(1001), QStringLiteral("1 Kbps"));
        QCOMPARE(bitRateText(1999), QStringLiteral("1 Kbps"));
        QCOMPARE(bitRateText(128000), QStringLiteral("128 Kbps"));
        QCOMPARE(bitRateText(12800000), QStringLiteral("12800 Kbps")); // no digit grouping
        // Zero and negative bit rates, and a zero frame rate, give an empty string.
        QCOMPARE(bitRateText(0), QString());
        QCOMPARE(bitRateText(-5), QString());
        QCOMPARE(frameRateText(0), QString());
        QCOMPARE(frameRateText(25), QStringLiteral("25 FPS"));
    }

    void resolutionTexts()
    {
        const QString original = qtTrId("Format.Property.Original");
        // Confirms the translations are loaded. Without them the id would come back unchanged, and
        // the comparisons below would pass on the id text.
        QVERIFY(original != QStringLiteral("Format.Property.Original"));
        QCOMPARE(resolutionDisplayName(QStringLiteral("640x480")), QStringLiteral("480P"));
        // Known sizes map to short names, but only with a lower-case x. The upper-case spelling
        // comes back unchanged.
        QCOMPARE(resolutionDisplayName(QStringLiteral("3840x2160")), QStringLiteral("4K"));
        QCOMPARE(resolutionDisplayName(QStringLiteral("3840X2160")), QStringLiteral("3840X2160"));
        // An empty string and no value both show the translated Original title.
        QCOMPARE(resolutionDisplayName(QString()), original);
        QCOMPARE(resolutionDisplayName(std::nullopt), original);
        QCOMPARE(resolutionValueText(QStringLiteral("1000x500")), QStringLiteral("1000x500"));
        QCOMPARE(resolutionValueText(QString()), original);
    }

    void customChoices()
    {
        // No resolution counts as custom, but an empty string does not. A size is custom only when
        // it is not a preset, so 1280x720 is not custom and 1000x500 is.
        QVERIFY(ZVVideoResolution{std::nullopt}.isCustom());
        QVERIFY(!ZVVideoResolution{QString()}.isCustom());
        QVERIFY(!ZVVideoResolution{QStringLiteral("1280x720")}.isCustom());
        QVERIFY(ZVVideoResolution{QStringLiteral("1000x500")}.isCustom());
        // For bit rates the reverse holds: no value is the Auto choice and is not custom. 1500000
        // is custom because it matches no preset.
        QVERIFY(!ZVVideoBitRate{std::nullopt}.isCustom());
        QVERIFY(ZVVideoBitRate{1500000}.isCustom());
        QVERIFY(!ZVVideoBitRate{2000000}.isCustom());
        QCOMPARE(ZVVideoBitRate{std::nullopt}.bitRateTitle(), qtTrId("Format.Property.Auto"));
        // Titles use Kbps without digit grouping, the same as in valueTexts.
        QCOMPARE(ZVVideoBitRate{50000000}.bitRateTitle(), QStringLiteral("50000 Kbps"));
    }

    void listsAndRawValues()
    {
        // These counts fix the list sizes that the raw enum values index into. The last bit-rate
        // preset is 50000000 bps.
        QCOMPARE(resolutionPresets().size(), size_t(9));
        QCOMPARE(bitRatePresets().size(), size_t(16));
        QCOMPARE(bitRatePresets().back().bitRate, std::optional<qint64>(50000000));
        QCOMPARE(frameRateTitles().size(), 11);
        QCOMPARE(frameRateTitles().last(), QStringLiteral("120 FPS"));
        QCOMPARE(audioBitRateTitles(),
                 QStringList({qtTrId("Format.Property.Auto"), "64 Kbps", "128 Kbps", "192 Kbps",
                              "256 Kbps", "320 Kbps"}));
        QCOMPARE(sampleRateTitles(), QStringList({"32000 HZ", "44100 HZ", "48000 HZ"}));
        QCOMPARE(audioModeTitles().size(), 3);

        // enumFromRaw accepts only 0 up to the count minus one. With 11 frame rates the highest
        // raw value is 10, and with six audio bit-rate titles a raw value of 6 is out of range.
        QVERIFY(!enumFromRaw<ZVFrameRate>(11));
        QCOMPARE(enumFromRaw<ZVFrameRate>(10), std::optional(ZVFrameRate::FPS120));
        QVERIFY(!enumFromRaw<ZVAudioMode>(-1));
        QVERIFY(!enumFromRaw<ZVAudioBitRate>(6));
        QCOMPARE(framesPerSecond(ZVFrameRate::FPS90), 90);
        QCOMPARE(bitsPerSecond(ZVAudioBitRate::BitRate320), 320000);
        QCOMPARE(samplesPerSecond(ZVAudioSampleRate::SampleRate44100), 44100);
        QCOMPARE(channelCount(ZVAudioMode::Mono), std::optional(1));
        // The Auto mode has no fixed channel count, so it gives no value.
        QVERIFY(!channelCount(ZVAudioMode::AudioModeAuto));
    }
};

ZV_TEST_MAIN(tst_EncodingChoices)
#include "tst_EncodingChoices.moc"
