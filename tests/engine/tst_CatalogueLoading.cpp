/*
 * Feeds the engine hand-made catalogue files and checks how loading reads them. Damaged or wrongly
 * shaped files of many kinds must leave the whole catalogue empty, while a good XML or binary file
 * fills the group lists, the template dictionary and findFormat's answers. The fixture shares one
 * group name across video, audio and device, which shows both the order in which dictionaries
 * replace each other and the order findFormat searches them. Each test writes its bytes into a
 * temporary folder and builds a fresh engine from that path; the last test checks the engine's
 * private temporary folders.
 */
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "platform/AppTempFolder.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <plist/plist.h>

namespace {

// Wraps a body in the XML plist header and root element.
QByteArray plist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body
           + "\n</plist>\n";
}

// One preset dictionary with an id, a fixed name and a group; extra is spliced in as further key
// and value pairs.
QByteArray preset(const char *group, const char *id, const QByteArray &extra = {})
{
    return QByteArray("<dict><key>id</key><string>") + id
           + "</string><key>name</key><string>n</string><key>group</key><string>" + group
           + "</string>" + extra + "</dict>";
}

// A catalogue whose group "Shared" exists in video, audio and device alike.
QByteArray fixtureCatalogue()
{
    // Device holds ids 9 and then 8, so the first Shared entry of the template dictionary shows
    // which dictionary won. The audio preset carries a video field and an integer bit rate that
    // later tests read back.
    return plist("<dict>"
                 "<key>videoGroup</key><array><string>Shared</string><string>MP4</string></array>"
                 "<key>audioGroup</key><array><string>Shared</string></array>"
                 "<key>deviceGroup</key><array><string>Shared</string></array>"
                 "<key>socialGroup</key><array><string>OnlySocial</string></array>"
                 "<key>video</key><dict>"
                 "<key>Shared</key><array>"
                 + preset("Shared", "0",
                          "<key>videoEncoder</key><string>H.264,HEVC</string>"
                          "<key>videoRealEncoder</key><string>libx264,libx265</string>")
                 + "</array>"
                   "<key>MP4</key><array>"
                 + preset("MP4", "1", "<key>videoEncoder</key><string>H.264</string>")
                 + "</array></dict>"
                   "<key>audio</key><dict><key>Shared</key><array>"
                 + preset("Shared", "5",
                          "<key>videoSelectedEncoder</key><string>kept</string>"
                          "<key>audioBitRate</key><integer>2</integer>")
                 + "</array></dict>"
                   "<key>device</key><dict><key>Shared</key><array>"
                 + preset("Shared", "9") + preset("Shared", "8")
                 + "</array></dict>"
                   "<key>social</key><dict><key>OnlySocial</key><array>"
                 + preset("OnlySocial", "0") + "</array></dict>"
                 + "</dict>");
}

// A dictionary whose one value is `levels` arrays, each inside the one before.
QByteArray nestedArraysXml(int levels)
{
    // Ends in an empty innermost array; the damaged-catalogue rows use 200000 levels.
    return plist("<dict><key>video</key>" + QByteArray("<array>").repeated(levels)
                 + QByteArray("</array>").repeated(levels) + "</dict>");
}

QByteArray nestedArraysBinary(int levels)
{
    // Writes the binary form directly: object 0 is the dictionary, object 1 its key and objects 2
    // onward the arrays, each offset recorded just before its object is appended.
    QByteArray objects = "bplist00";
    QList<quint32> offsets;
    // References and offsets are 4-byte big-endian numbers, matching the sizes set in the trailer.
    auto ref = [](quint32 index) {
        QByteArray bytes(4, '\0');
        qToBigEndian(index, bytes.data());
        return bytes;
    };
    offsets << quint32(objects.size());
    objects += '\xD1' + ref(1) + ref(2); // {"video": object 2}
    offsets << quint32(objects.size());
    objects += "\x55video";
    for (int i = 0; i < levels; ++i) {
        offsets << quint32(objects.size());
        // Each array but the last refers to object i + 3, the next one; the last is empty. With 3
        // levels, object 2 points to 3, 3 points to 4, and 4 is empty.
        objects += i + 1 < levels ? '\xA1' + ref(quint32(i + 3)) : QByteArray("\xA0");
    }
    const quint64 tableOffset = quint64(objects.size());
    for (quint32 offset : std::as_const(offsets))
        objects += ref(offset);
    // The 32-byte trailer also gives the object count, top object 0 and the start of the offset
    // table.
    QByteArray trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 4; // reference size
    qToBigEndian(quint64(offsets.size()), trailer.data() + 8);
    qToBigEndian(quint64(0), trailer.data() + 16);
    qToBigEndian(tableOffset, trailer.data() + 24);
    return objects + trailer;
}

QByteArray toBinary(const QByteArray &xml)
{
    // Converts with libplist by parsing the XML and writing it back in binary; the library's
    // buffer is released with free and the tree with plist_free.
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    const QByteArray result(bytes, qsizetype(length));
    free(bytes);
    plist_free(root);
    return result;
}

} // namespace

class tst_CatalogueLoading : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the bytes to a file in the test's temporary folder and returns its path for the
    // engine.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

private slots:
    void damagedCataloguesGiveTheEmptyCatalogue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not a plist") << QByteArray("hello, world");
        // Cut off partway through, so the XML never closes.
        QTest::newRow("truncated") << fixtureCatalogue().left(400);
        QTest::newRow("array root") << plist("<array><string>MP4</string></array>");
        QTest::newRow("missing social")
                << plist("<dict><key>videoGroup</key><array/><key>audioGroup</key><array/>"
                         "<key>deviceGroup</key><array/><key>socialGroup</key><array/>"
                         "<key>video</key><dict/><key>audio</key><dict/><key>device</key><dict/>"
                         "</dict>");
        // A single bad preset value must empty the whole catalogue, not just drop that preset.
        QTest::newRow("one bad preset")
                << QByteArray(fixtureCatalogue()).replace("<integer>2</integer>",
                                                          "<integer>6</integer>");
        // A data element where a string is expected must empty the catalogue too.
        QTest::newRow("data value")
                << QByteArray(fixtureCatalogue()).replace("<string>kept</string>",
                                                          "<data>AAAA</data>");
        // A number in place of a group name must also empty the catalogue.
        QTest::newRow("group list of numbers")
                << QByteArray(fixtureCatalogue()).replace("<string>OnlySocial</string></array>",
                                                          "<integer>1</integer></array>");
        // Deep enough to overflow the stack of a recursive parser.
        QTest::newRow("200000 nested arrays") << nestedArraysXml(200000);
        // The binary form of the same depth, built by hand.
        QTest::newRow("200000 nested arrays, binary") << nestedArraysBinary(200000);
    }
    void damagedCataloguesGiveTheEmptyCatalogue()
    {
        QFETCH(QByteArray, bytes);
        ZVConverterManager engine(write(QStringLiteral("damaged.plist"), bytes));
        // Every case must equal a default-constructed catalogue, with the group lists, the
        // template dictionary and the lookups empty too.
        QCOMPARE(engine.defaultFormat(), ZVDefaultFormat());
        QVERIFY(engine.videoFormatGroupList.isEmpty());
        QVERIFY(engine.formatTemplateDict.isEmpty());
        QVERIFY(!engine.findFormat(QStringLiteral("MP4"), QStringLiteral("0")));
    }

    void missingResource()
    {
        // A file that does not exist loads as the empty catalogue, without failing.
        ZVConverterManager engine(m_dir.filePath(QStringLiteral("absent.plist")));
        QVERIFY(engine.audioFormatGroupList.isEmpty());
    }

    void groupListsAndTemplateDictionary()
    {
        ZVConverterManager engine(write(QStringLiteral("ok.plist"), fixtureCatalogue()));
        QCOMPARE(engine.videoFormatGroupList, QStringList({"Shared", "MP4"}));
        QCOMPARE(engine.socialFormatGroupList, QStringList({"OnlySocial"}));
        // Device replaces audio replaces video for a shared name; social stays out.
        QCOMPARE(engine.formatTemplateDict.value(QStringLiteral("Shared")).size(), 2);
        // Id 9 coming first shows that the device list was kept, in its stored order.
        QCOMPARE(engine.formatTemplateDict.value(QStringLiteral("Shared")).first().id,
                 QStringLiteral("9"));
        QVERIFY(!engine.formatTemplateDict.contains(QStringLiteral("OnlySocial")));
    }

    void binaryCatalogueLoadsLikeXml()
    {
        // The check on nesting leaves the shallow binary form alone, shared objects included.
        ZVConverterManager engine(write(QStringLiteral("ok.bplist"), toBinary(fixtureCatalogue())));
        QCOMPARE(engine.videoFormatGroupList, QStringList({"Shared", "MP4"}));
        QCOMPARE(engine.formatTemplateDict.value(QStringLiteral("Shared")).first().id,
                 QStringLiteral("9"));
        QVERIFY(engine.findFormat(QStringLiteral("MP4"), QStringLiteral("1")));
    }

    void findFormatPrecedence()
    {
        ZVConverterManager engine(write(QStringLiteral("ok.plist"), fixtureCatalogue()));
        // The video dictionary is searched first, and its group ends the search.
        const auto video = engine.findFormat(QStringLiteral("Shared"), QStringLiteral("0"));
        QVERIFY(video);
        // A found video preset takes its selected encoder and real encoder from the first entries
        // of its comma lists.
        QCOMPARE(video->videoSelectedEncoder, std::optional<QString>(QStringLiteral("H.264")));
        QCOMPARE(video->videoSelectedRealEncoder, std::optional<QString>(QStringLiteral("libx264")));
        // Ids 5 and 9 exist only in the audio and device Shared groups, which the video group of
        // that name hides.
        QVERIFY(!engine.findFormat(QStringLiteral("Shared"), QStringLiteral("5")));
        QVERIFY(!engine.findFormat(QStringLiteral("Shared"), QStringLiteral("9")));

        const auto noRealEncoder = engine.findFormat(QStringLiteral("MP4"), QStringLiteral("1"));
        QVERIFY(noRealEncoder);
        QCOMPARE(noRealEncoder->videoSelectedEncoder, std::optional<QString>(QStringLiteral("H.264")));
        // With no videoRealEncoder field, the selected real encoder stays absent rather than
        // empty.
        QVERIFY(!noRealEncoder->videoSelectedRealEncoder);

        // Social groups are not searched, and unknown groups find nothing.
        QVERIFY(!engine.findFormat(QStringLiteral("OnlySocial"), QStringLiteral("0")));
        QVERIFY(!engine.findFormat(QStringLiteral("Nowhere"), QStringLiteral("0")));
    }

    void findFormatLeavesOtherPresetsAsStored()
    {
        // With no video group of that name, the audio dictionary answers, unchanged.
        QByteArray bytes = fixtureCatalogue();
        // Renames only the video dictionary's key; the videoGroup list still names Shared.
        bytes.replace("<key>Shared</key><array><dict><key>id</key><string>0</string>",
                      "<key>VideoOnly</key><array><dict><key>id</key><string>0</string>");
        ZVConverterManager engine(write(QStringLiteral("audio.plist"), bytes));
        const auto audio = engine.findFormat(QStringLiteral("Shared"), QStringLiteral("5"));
        QVERIFY(audio);
        QCOMPARE(audio->videoSelectedEncoder, std::optional<QString>(QStringLiteral("kept")));
        // The integer 2 in the file reads as BitRate128, and the video field stored on the audio
        // preset is not rewritten.
        QCOMPARE(audio->audioBitRate, std::optional(ZVAudioBitRate::BitRate128));
    }

    void temporaryFoldersArePrivate()
    {
        ZVConverterManager engine(m_dir.filePath(QStringLiteral("absent.plist")));
        // The folder exists after the first request, and the same path comes back on the next one.
        const QString info = engine.mediaInfoFolder().value();
        QVERIFY(info.startsWith(AppTempFolder::path().value()));
        QVERIFY(QFileInfo(info).isDir());
        QCOMPARE(engine.mediaInfoFolder().value(), info);
        QVERIFY(info.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        // The app's temporary root must grant no permission bits to group or others.
        QCOMPARE(QFileInfo(AppTempFolder::path().value()).permissions() & 0x0077, QFileDevice::Permissions());

        // A plain file holding the folder's name: creation fails quietly, the path still comes back.
        QDir(engine.mergedVideoFolder().value()).removeRecursively();
        QFile blocker(AppTempFolder::path().value() + QStringLiteral("/MergedVideo"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The call still returns the folder path even though a plain file occupies it.
        QCOMPARE(engine.mergedVideoFolder().value(), blocker.fileName());
        QVERIFY(!QFileInfo(blocker.fileName()).isDir());
    }
};

ZV_TEST_MAIN(tst_CatalogueLoading)
#include "tst_CatalogueLoading.moc"
