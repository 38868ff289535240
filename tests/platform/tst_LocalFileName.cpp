/*
 * Checks that file arguments given on the command line come back from LocalFileName with the exact
 * bytes of argv, even when those bytes are not UTF-8. Each row decodes argv with QFile::decodeName
 * and parses it with QCommandLineParser, as the application does. It then passes the parser's
 * positional arguments together with the raw argv to LocalFileName::argumentUrls. Finally it
 * compares LocalFileName::bytes of each URL with the expected bytes, made absolute against the
 * working folder.
 */
#include "support/TestMain.h"

#include "platform/LocalFileName.h"

#include <QCommandLineParser>

class tst_LocalFileName : public QObject
{
    Q_OBJECT

private slots:
    // The files of a command line as the application reads it: QCommandLineParser decodes, the
    // bytes come from argv. Each file keeps its own bytes, in order, made absolute.
    void commandLineFilesKeepTheirBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("argv");
        QTest::addColumn<QList<QByteArray>>("files"); // relative ones below the working folder
        // The bytes \xff and \xfe are never valid UTF-8, so decoding this name cannot give its
        // bytes back; the '\xff' check below relies on that.
        const QByteArray bad("bad\xff\xfe.mp4");
        // Valid UTF-8 that the test treats as the look-alike of bad. Rows put it both before and
        // after bad, so each argument must be matched to its own argv entry.
        const QByteArray lookAlike("bad\xef\xbf\xbd\xef\xbf\xbd.mp4");
        QTest::newRow("relative and absolute")
                << QList<QByteArray>{"zorvane", "clip.mp4", "/videos/a b.mkv"}
                << QList<QByteArray>{"clip.mp4", "/videos/a b.mkv"};
        QTest::newRow("no UTF-8, then its look-alike")
                << QList<QByteArray>{"zorvane", bad, lookAlike, "/v/" + bad}
                << QList<QByteArray>{bad, lookAlike, "/v/" + bad};
        QTest::newRow("the look-alike, then the name it looks like")
                << QList<QByteArray>{"zorvane", lookAlike, bad}
                << QList<QByteArray>{lookAlike, bad};
        QTest::newRow("options are no files")
                << QList<QByteArray>{"zorvane", "--" + bad, "-x", "--", "-" + bad}
                << QList<QByteArray>{"-" + bad};
    }
    void commandLineFilesKeepTheirBytes()
    {
        QFETCH(QList<QByteArray>, argv);
        QFETCH(QList<QByteArray>, files);
        QStringList decoded;
        for (const QByteArray &argument : std::as_const(argv))
            decoded << QFile::decodeName(argument);
        QCommandLineParser parser;
        parser.addPositionalArgument(QStringLiteral("files"), QString());
        parser.parse(decoded);

        // The raw argv goes in beside the decoded positionals, so the URLs can carry the original
        // bytes rather than text encoded again.
        const QList<QUrl> urls = LocalFileName::argumentUrls(parser.positionalArguments(), argv);
        QList<QByteArray> bytes;
        for (const QUrl &url : urls)
            bytes << LocalFileName::bytes(url);
        QList<QByteArray> expected;
        for (const QByteArray &file : std::as_const(files))
            expected << (file.startsWith('/')
                                 ? file
                                 : QFile::encodeName(QDir::currentPath()) + '/' + file);
        QCOMPARE(bytes, expected);
        for (const QUrl &url : urls) {
            // In these rows only names holding \xff fail to decode, so survivesDecoding must be
            // false for exactly those.
            const bool noUtf8 = LocalFileName::bytes(url).contains('\xff');
            QCOMPARE(LocalFileName::survivesDecoding(url), !noUtf8);
            // One that survives is the URL the rest of the application makes of its path.
            if (!noUtf8)
                QCOMPARE(url, QUrl::fromLocalFile(url.toLocalFile()));
        }
    }
};

ZV_TEST_MAIN(tst_LocalFileName)
#include "tst_LocalFileName.moc"
