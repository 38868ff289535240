/*
 * Checks ComUtil's helpers: duration text, which codec and extension pairs compressesToH264
 * accepts, media-name tests by extension, and collectMediaFiles walking dropped URLs. The
 * collection slots build real trees in a QTemporaryDir. These contain folders with media-like
 * names, symlinks, FIFOs, a listening local socket and a link to a device. Both the returned URLs
 * and the refused paths are compared. ConsoleCapture records console output so that each refused
 * path can be found in a logged line.
 */
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"

#include <QLocalServer>

#include <sys/stat.h>

class tst_ComUtil : public QObject
{
    Q_OBJECT
private slots:
    // Seconds are truncated and shown as mm:ss below an hour and h:mm:ss from an hour on, with the
    // hour field widening past two digits. For example, 45296.7 is 43200 + 2040 + 56 plus a
    // dropped 0.7, giving 12:34:56. Infinite, NaN and values too large for 64 bits give 00:00.
    void formatDuration_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "00:00";
        QTest::newRow("truncates") << 59.9f << "00:59";
        QTest::newRow("minute") << 61.0f << "01:01";
        QTest::newRow("under an hour") << 3599.0f << "59:59";
        QTest::newRow("hour") << 3600.0f << "01:00:00";
        QTest::newRow("mixed") << 45296.7f << "12:34:56";
        QTest::newRow("100 hours") << 360000.0f << "100:00:00";
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << "00:00";
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << "00:00";
        QTest::newRow("beyond 64 bits") << 1e30f << "00:00";
    }
    void formatDuration()
    {
        QFETCH(float, seconds);
        QFETCH(QString, text);
        QCOMPARE(ComUtil::formatDuration(seconds), text);
    }

    // Codec names match case-sensitively, so H264 fails where h264 passes. The RealMedia
    // extensions RMVB and rm pass whatever the codec, and hevc in MKV gives false.
    void compressesToH264_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("h264");
        QTest::newRow("h264") << "h264"
                              << "MP4" << true;
        QTest::newRow("qtrle") << "qtrle"
                               << "MOV" << true;
        QTest::newRow("prores") << "prores"
                                << "MOV" << true;
        QTest::newRow("rv40") << "rv40"
                              << "MP4" << true;
        QTest::newRow("RealMedia container") << "mpeg4"
                                             << "RMVB" << true;
        QTest::newRow("rm container") << "cook"
                                      << "rm" << true;
        QTest::newRow("case-sensitive codec") << "H264"
                                              << "MOV" << false;
        QTest::newRow("hevc") << "hevc"
                              << "MKV" << false;
    }
    void compressesToH264()
    {
        QFETCH(QString, codec);
        QFETCH(QString, extension);
        QFETCH(bool, h264);
        QCOMPARE(ComUtil::compressesToH264(codec, extension), h264);
    }

    // Extensions match regardless of case. With audio false, the audio types flac, mp3 and m4p
    // fail. Names outside the fixed lists can still pass on their detected type, as mk3d does for
    // video and amr for audio.
    void fileTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("passes");
        QTest::newRow("upper-case video extension") << "clip.MKV" << false << true;
        QTest::newRow("flac as audio") << "song.flac" << true << true;
        QTest::newRow("flac as video") << "song.flac" << false << false;
        QTest::newRow("mp3 as video") << "song.mp3" << false << false;
        QTest::newRow("video type outside the list") << "clip.mk3d" << false << true;
        QTest::newRow("audio type outside the list") << "voice.amr" << true << true;
        QTest::newRow("text") << "notes.txt" << false << false;
        QTest::newRow("no extension") << "README" << true << false;
        QTest::newRow("vob listed") << "disc.vob" << false << true;
        // Copy-protected MPEG-4 audio, unknown to the desktop's type database.
        QTest::newRow("m4p as audio") << "track.m4p" << true << true;
        QTest::newRow("upper-case M4P as audio") << "track.M4P" << true << true;
        QTest::newRow("m4p as video") << "track.m4p" << false << false;
    }
    void fileTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, audio);
        QFETCH(bool, passes);
        QCOMPARE(ComUtil::isMediaFileName(name, audio), passes);
    }

    void collectExpandsFoldersOneLevel()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("drop");
        QVERIFY(QDir().mkpath(root + "/sub"));
        // A folder given a video name, so the skip of sub-folders cannot rest on their names.
        QVERIFY(QDir().mkpath(root + "/trip.mov"));
        QVERIFY(QFile::link(root + "/sub", root + "/linked.mp4"));
        QVERIFY(QDir().mkpath(dir.filePath("given.mov")));
        for (const QString &name : {"a.MP4", "b.txt", ".hidden.mp4", "sub/c.mp4", "z.mkv"}) {
            QFile file(root + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile inside(dir.filePath("given.mov/inner.avi"));
        QVERIFY(inside.open(QIODevice::WriteOnly));

        // gone.mp3 is left out because, with audio false, an mp3 name fails as in the fileTest
        // rows; b.txt fails on its extension.
        const QList<QUrl> found
                = ComUtil::collectMediaFiles({QUrl::fromLocalFile(dir.filePath("gone.mp4")),
                                              QUrl::fromLocalFile(root),
                                              QUrl::fromLocalFile(dir.filePath("given.mov")),
                                              QUrl::fromLocalFile(dir.filePath("gone.mp3"))},
                                             false);
        // A missing file passes by its name; a folder given directly is expanded, a sub-folder
        // inside it is skipped whatever its name (the files after it still come), and so is a
        // link to a folder; hidden items and deeper files are left out.
        QCOMPARE(found,
                 (QList<QUrl>{QUrl::fromLocalFile(dir.filePath("gone.mp4")),
                              QUrl::fromLocalFile(root + "/a.MP4"),
                              QUrl::fromLocalFile(root + "/z.mkv"),
                              QUrl::fromLocalFile(dir.filePath("given.mov/inner.avi"))}));
        // A missing path with no media extension yields nothing, even with audio true.
        QVERIFY(ComUtil::collectMediaFiles({QUrl::fromLocalFile(dir.filePath("nope"))}, true)
                        .isEmpty());
    }

    // Special files are refused even under media names: a FIFO given directly, a FIFO and a local
    // socket inside a dropped folder, and a symlink to /dev/null. Only the regular real.mp4 comes
    // back. Each refused path is appended to the refused list and also written to the console.
    void pipesSocketsAndDevicesAreNeverCollected()
    {
        zvtest::ConsoleCapture console;
        QTemporaryDir dir;
        const QString folder = dir.filePath("drop");
        QVERIFY(QDir().mkpath(folder));
        const QString pipe = dir.filePath("clip.mp4");
        const QString innerPipe = folder + "/inner.mkv";
        const QString socketPath = folder + "/socket.avi";
        // mkfifo returns 0 on success; mode 0600 gives only the owner read and write access.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(innerPipe).constData(), 0600), 0);
        QLocalServer socket;
        // UserAccessOption limits the socket file to the current user.
        socket.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(socket.listen(socketPath));
        QFile real(folder + "/real.mp4");
        QVERIFY(real.open(QIODevice::WriteOnly));
        const QString device = dir.filePath("null.mp4");
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), device));

        QStringList refused;
        const QList<QUrl> found = ComUtil::collectMediaFiles({QUrl::fromLocalFile(pipe),
                                                              QUrl::fromLocalFile(folder),
                                                              QUrl::fromLocalFile(device)},
                                                             false,
                                                             &refused);
        QCOMPARE(found, QList<QUrl>{QUrl::fromLocalFile(real.fileName())});
        QCOMPARE(refused, (QStringList{pipe, innerPipe, socketPath, device}));
        for (const QString &path : std::as_const(refused))
            QVERIFY2(console.anyLineContains(path), qPrintable(path));
    }

    // Pins the sizes and the ends of both lists, so any addition, removal or reordering at the
    // ends fails here.
    void extensionLists()
    {
        QCOMPARE(ComUtil::videoExtensions().size(), 48);
        QCOMPARE(ComUtil::audioExtensions().size(), 34);
        QCOMPARE(ComUtil::videoExtensions().first(), QString("mkv"));
        QCOMPARE(ComUtil::audioExtensions().last(), QString("oggh"));
    }
};

ZV_TEST_MAIN(tst_ComUtil)
#include "tst_ComUtil.moc"
