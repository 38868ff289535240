/*
 * Checks the target-format model: which fields its equality compares, how strictly fromJson
 * accepts a preset object, that toJson round-trips and writes only the keys that are set, and that
 * the default-format catalogue rejects incomplete or malformed input. sample() gives a known
 * baseline that each slot copies and changes one field at a time, and json() turns literal text
 * into the object the decoders take. The slots share no state and can run in any order.
 */
#include "support/TestMain.h"

#include "model/ZVDefaultFormat.h"
#include "model/ZVTargetFormat.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// QJsonDocument::fromJson yields a null document for invalid text, so a bad literal becomes an
// empty object rather than a crash.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Sets a video preset with several optional fields and leaves others, such as videoBitRate and
// compressMode, absent, so a test can give one of them a value and expect inequality.
ZVTargetFormat sample()
{
    ZVTargetFormat f(QStringLiteral("0"), QStringLiteral("Name"), QStringLiteral("MP4"));
    f.type = ZVFormatType::VideoFormat;
    f.videoFormat = QStringLiteral("mp4");
    f.videoEncoder = QStringLiteral("H.264,HEVC");
    f.videoRealEncoder = QStringLiteral("libx264,libx265");
    f.videoResolution = QStringLiteral("1280x720");
    f.videoFrameRate = ZVFrameRate::FPS30;
    f.audioMode = ZVAudioMode::Stereo;
    return f;
}

} // namespace

class tst_FormatModel : public QObject
{
    Q_OBJECT
private slots:
    void equalityIgnoresNamesAndEncoderNames()
    {
        // Every field changed on b is one that equality is expected to ignore: display name,
        // group, type, and the concrete or selected encoder names.
        const ZVTargetFormat a = sample();
        ZVTargetFormat b = a;
        b.name = QStringLiteral("Other");
        b.group = QStringLiteral("MOV");
        b.type = ZVFormatType::DeviceFormat;
        b.videoRealEncoder = QStringLiteral("mpeg4");
        b.videoSelectedEncoder = QStringLiteral("H.264");
        b.videoSelectedRealEncoder = QStringLiteral("libx264");
        b.audioRealEncoder = QStringLiteral("aac");
        QCOMPARE(a, b);

        ZVTargetFormat c = a;
        c.videoBitRate = 0; // absent differs from 0
        QVERIFY(!(a == c));
        ZVTargetFormat d = a;
        d.videoResolution = QString(); // absent differs from empty
        // d and e are compared with each other, not with a, because only the empty-versus-absent
        // distinction is under test here.
        ZVTargetFormat e = a;
        e.videoResolution.reset();
        QVERIFY(!(d == e));
        ZVTargetFormat f = a;
        // sample() never sets compressMode, so any value here makes f differ from a.
        f.compressMode = 1;
        QVERIFY(!(a == f));
    }

    // Each row pairs a preset object with whether fromJson should accept it. Rows probe the
    // required keys, that id must be text, that enum fields accept only listed values (frame rate
    // 10 passes, 11 fails), that bit rates must be whole JSON numbers, and that null and unknown
    // keys are tolerated.
    void decodeStrictly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("minimal") << QByteArray(R"({"id":"0","name":"n","group":"g"})") << true;
        QTest::newRow("no group") << QByteArray(R"({"id":"0","name":"n"})") << false;
        QTest::newRow("id not text") << QByteArray(R"({"id":0,"name":"n","group":"g"})") << false;
        QTest::newRow("fps 10") << QByteArray(R"({"id":"0","name":"n","group":"g","videoFrameRate":10})") << true;
        QTest::newRow("fps 11") << QByteArray(R"({"id":"0","name":"n","group":"g","videoFrameRate":11})") << false;
        QTest::newRow("audio bit rate 6") << QByteArray(R"({"id":"0","name":"n","group":"g","audioBitRate":6})") << false;
        QTest::newRow("type 4") << QByteArray(R"({"id":"0","name":"n","group":"g","type":4})") << false;
        QTest::newRow("mode -1") << QByteArray(R"({"id":"0","name":"n","group":"g","audioMode":-1})") << false;
        QTest::newRow("bit rate as text") << QByteArray(R"({"id":"0","name":"n","group":"g","videoBitRate":"1"})") << false;
        QTest::newRow("bit rate fraction") << QByteArray(R"({"id":"0","name":"n","group":"g","videoBitRate":1.5})") << false;
        QTest::newRow("null is absent") << QByteArray(R"({"id":"0","name":"n","group":"g","videoFormat":null})") << true;
        QTest::newRow("unknown key") << QByteArray(R"({"id":"0","name":"n","group":"g","extra":[1]})") << true;
    }
    void decodeStrictly()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, decodes);
        QCOMPARE(ZVTargetFormat::fromJson(QJsonDocument::fromJson(text).object()).has_value(),
                 decodes);
    }

    void roundTripAndMinimalEncoding()
    {
        const ZVTargetFormat f = sample();
        // videoRealEncoder and type are compared on their own because equality ignores them, so
        // QCOMPARE on the whole object would pass even if they were lost.
        const std::optional<ZVTargetFormat> back = ZVTargetFormat::fromJson(f.toJson());
        QVERIFY(back);
        QCOMPARE(*back, f);
        QCOMPARE(back->videoRealEncoder, f.videoRealEncoder);
        QCOMPARE(back->type, f.type);
        QCOMPARE(back->videoFrameRate, std::optional(ZVFrameRate::FPS30));

        const ZVTargetFormat bare(QStringLiteral("0"), QStringLiteral("Compress Video"),
                                  QStringLiteral("Compress"));
        // Only the three constructor values are set, so exactly three keys appear;
        // QJsonObject::keys returns them sorted, hence the alphabetical list.
        QCOMPARE(bare.toJson().keys(), QStringList({"group", "id", "name"}));
        // An absent type key decodes to an empty optional rather than a default type.
        QVERIFY(!ZVTargetFormat::fromJson(json(R"({"id":"0","name":"n","group":"g"})"))->type);
    }

    // The catalogue needs all eight keys, its group lists must hold valid entries (an array
    // holding the number 1 fails), and one malformed preset inside a map rejects the whole
    // catalogue.
    void catalogueNeedsAllKeys()
    {
        const QByteArray full = R"({"videoGroup":[],"audioGroup":[],"deviceGroup":[],
            "socialGroup":[],"video":{},"audio":{},"device":{},"social":{}})";
        QVERIFY(ZVDefaultFormat::fromJson(QJsonDocument::fromJson(full).object()));
        QJsonObject noSocial = QJsonDocument::fromJson(full).object();
        noSocial.remove(QStringLiteral("social"));
        QVERIFY(!ZVDefaultFormat::fromJson(noSocial));
        QJsonObject badGroup = QJsonDocument::fromJson(full).object();
        badGroup.insert(QStringLiteral("videoGroup"), QJsonArray{1});
        QVERIFY(!ZVDefaultFormat::fromJson(badGroup));
        QJsonObject badPreset = QJsonDocument::fromJson(full).object();
        badPreset.insert(QStringLiteral("audio"),
                         json(R"({"MP3":[{"id":"0","name":"n","group":"MP3"},{"id":"1"}]})"));
        QVERIFY(!ZVDefaultFormat::fromJson(badPreset));

        // Catalogue equality follows ZVTargetFormat equality, so renaming a preset keeps a and b
        // equal while changing its container format does not.
        ZVDefaultFormat a;
        a.video.insert(QStringLiteral("MP4"), {sample()});
        ZVDefaultFormat b = a;
        b.video[QStringLiteral("MP4")][0].name = QStringLiteral("renamed");
        QCOMPARE(a, b);
        b.video[QStringLiteral("MP4")][0].videoFormat = QStringLiteral("mov");
        QVERIFY(!(a == b));
    }
};

ZV_TEST_MAIN(tst_FormatModel)
#include "tst_FormatModel.moc"
