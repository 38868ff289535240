/*
 * Tests for ZVOutputFiles. One test drives moveSourceToTrash through a table of output and source
 * states. A Trash built with a recording callback checks that the source moves only when a
 * non-empty output file, separate from the source, exists and the source still matches the
 * identity taken before any change. Two more tests check that clearTemporaryDirectory removes only
 * the process's private folder and leaves outside files alone, including one reached through a
 * link, and that clearMergedVideoFolder deletes a folder tree, or only a link standing in its
 * place.
 */
#include "support/TestMain.h"

#include "model/ZVOutputFiles.h"
#include "platform/AppTempFolder.h"
#include "platform/FileDates.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// Creates or truncates the file and writes the bytes. Returns the path when the file opened and an
// empty string when it did not, so a caller can QVERIFY or reuse the result.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

} // namespace

class tst_OutputFiles : public QObject
{
    Q_OBJECT
private slots:
    // The output column picks what sits at the output location, sourceSinceStart picks what
    // happens to the source after its identity is taken, and trashed is the expected result. Only
    // the first row pairs a written output with an unchanged source, so it alone expects the move.
    void sourceGoesToTrashOnlyAfterARealOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("sourceSinceStart");
        QTest::addColumn<bool>("trashed");

        QTest::newRow("output written") << "written"
                                        << "same" << true;
        QTest::newRow("no output recorded") << "none"
                                            << "same" << false;
        QTest::newRow("output missing") << "missing"
                                        << "same" << false;
        QTest::newRow("output empty") << "empty"
                                      << "same" << false;
        QTest::newRow("output is a folder") << "folder"
                                            << "same" << false;
        QTest::newRow("output is the source") << "source"
                                              << "same" << false;
        // Only the file that was converted goes, not one that took its place or its bytes.
        QTest::newRow("another file at the source's name") << "written"
                                                           << "replaced" << false;
        QTest::newRow("source rewritten in place") << "written"
                                                   << "rewritten" << false;
        QTest::newRow("source not known from the start") << "written"
                                                         << "unknown" << false;
    }
    // The source is clip.mov in a fresh temporary folder and the output is clip.mp4 beside it. The
    // "missing" row matches no branch below, so its URL names a file that is never created.
    void sourceGoesToTrashOnlyAfterARealOutput()
    {
        QFETCH(QString, output);
        QFETCH(QString, sourceSinceStart);
        QFETCH(bool, trashed);

        QTemporaryDir dir;
        const QString source = writeFile(dir.filePath(QStringLiteral("clip.mov")), "source");
        // The identity is taken before any change, so the "replaced" and "rewritten" rows hand the
        // call an identity that no longer matches the file at the source path.
        std::optional<FileIdentity> atStart = FileIdentity::of(source);
        QVERIFY(atStart);
        if (sourceSinceStart == QLatin1String("replaced")) {
            // Same size and time, another file: a rename over the old name.
            const QString other = writeFile(dir.filePath(QStringLiteral("other.mov")), "SOURCE");
            FileDates::setFileModificationDate(other, FileDates::fileModificationDate(source));
            QVERIFY(QFile::remove(source));
            QVERIFY(QFile::rename(other, source));
        } else if (sourceSinceStart == QLatin1String("rewritten")) {
            QFile file(source);
            // Appending "more" grows the source from 6 to 10 bytes at the same path.
            QVERIFY(file.open(QIODevice::Append));
            file.write("more");
        } else if (sourceSinceStart == QLatin1String("unknown")) {
            // With no identity from the start, the call has nothing to match the source against.
            atStart.reset();
        }
        const QString outputPath = dir.filePath(QStringLiteral("clip.mp4"));
        // The URL is optional: "none" clears it, and "source" points it at the source itself, so
        // the output and the source are one file.
        std::optional<QUrl> outputUrl = QUrl::fromLocalFile(outputPath);
        if (output == QLatin1String("written"))
            writeFile(outputPath, "output");
        else if (output == QLatin1String("empty"))
            writeFile(outputPath, QByteArray());
        else if (output == QLatin1String("folder"))
            QDir(dir.path()).mkdir(QStringLiteral("clip.mp4"));
        else if (output == QLatin1String("none"))
            outputUrl.reset();
        else if (output == QLatin1String("source"))
            outputUrl = QUrl::fromLocalFile(source);

        QStringList moved;
        // The callback records each path it is given and renames the file to trashed.mov inside
        // the temporary folder. Nothing leaves the test folder, and the callback's return value is
        // the rename's result.
        const Trash trash([&](const QString &path, QString *pathInTrash) {
            moved << path;
            *pathInTrash = dir.filePath(QStringLiteral("trashed.mov"));
            return QFile::rename(path, *pathInTrash);
        });
        // For every row that keeps the source, the call is expected to log an info line starting
        // "Source kept". QTest fails the row if that line is not emitted.
        if (!trashed)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Source kept")));
        QCOMPARE(ZVOutputFiles::moveSourceToTrash(
                         trash, QUrl::fromLocalFile(source), outputUrl, atStart),
                 trashed);
        // The source must be gone exactly when the call reports success, and the callback must
        // have seen the source once or not at all.
        QCOMPARE(QFileInfo::exists(source), !trashed);
        QCOMPARE(moved, trashed ? QStringList{source} : QStringList{});
    }

    void clearTemporaryDirectoryEmptiesOnlyThePrivateFolder()
    {
        // The private folder must be absolute and must not be the shared temporary folder itself,
        // or clearing it would take the neighbours below with it.
        const QString privateFolder = AppTempFolder::path().value();
        QVERIFY(QDir::isAbsolutePath(privateFolder));
        QVERIFY(QDir(privateFolder).canonicalPath() != QDir(QDir::tempPath()).canonicalPath());

        // Neighbours that must survive: one in the shared temporary folder, one beside the
        // private folder, and a folder that a link inside the private folder points to.
        QTemporaryFile shared(QDir::tempPath() + QStringLiteral("/zorvane-sentinel-XXXXXX"));
        QVERIFY(shared.open());
        // This file sits in the private folder's parent, next to it rather than inside it.
        const QString beside = writeFile(
                QFileInfo(privateFolder).absolutePath() + QStringLiteral("/sentinel.txt"), "keep");
        QTemporaryDir linked;
        const QString linkedFile = writeFile(linked.filePath(QStringLiteral("keep.txt")), "keep");

        // The private folder gets a plain file, a hidden file, a nested folder with content and a
        // link to a folder outside it.
        QDir inside(privateFolder);
        writeFile(inside.filePath(QStringLiteral("thumb.jpg")), "x");
        writeFile(inside.filePath(QStringLiteral(".hidden")), "x");
        QVERIFY(inside.mkpath(QStringLiteral("MergedVideo/deep")));
        writeFile(inside.filePath(QStringLiteral("MergedVideo/deep/part.mp4")), "x");
        // The link inside the private folder points at the separate temporary folder, whose
        // keep.txt must survive the clearing.
        QVERIFY(QFile::link(linked.path(), inside.filePath(QStringLiteral("link"))));

        ZVOutputFiles::clearTemporaryDirectory();

        // The process's own folder goes with what it held; a later use makes it afresh.
        QVERIFY(!QFileInfo::exists(privateFolder));
        // Asking for the path again gives the same path and, as the next check shows, creates the
        // folder again.
        QCOMPARE(AppTempFolder::path().value(), privateFolder);
        // Hidden and System are included so that dot files and links would be listed too. The only
        // entry left must be the mark file.
        QCOMPARE(inside.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                  | QDir::System),
                 QStringList{AppTempFolder::markFileName()});
        QVERIFY(QFileInfo::exists(shared.fileName()));
        QVERIFY(QFileInfo::exists(beside));
        QVERIFY(QFileInfo::exists(linkedFile));
    }

    void clearMergedVideoFolderRemovesItWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("MergedVideo"));
        // mkpath creates MergedVideo and its sub folder in one call.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        writeFile(folder + QStringLiteral("/videoList.txt"), "file 'a.mp4'");
        writeFile(folder + QStringLiteral("/sub/a.mp4"), "x");

        ZVOutputFiles::clearMergedVideoFolder(folder);
        QVERIFY(!QFileInfo::exists(folder));
        // A second call on a folder that no longer exists must neither fail the test nor recreate
        // anything.
        ZVOutputFiles::clearMergedVideoFolder(folder); // already gone: nothing happens

        // A link in its place goes as a link; the folder it points to is not ours.
        QTemporaryDir other;
        const QString keep = writeFile(other.filePath(QStringLiteral("keep.txt")), "keep");
        // The link is created at the folder's former path and points to another temporary folder.
        QVERIFY(QFile::link(other.path(), folder));
        ZVOutputFiles::clearMergedVideoFolder(folder);
        // The link itself is removed, while the file inside its target is checked below to still
        // be there.
        QVERIFY(!QFileInfo(folder).isSymLink());
        QVERIFY(QFileInfo::exists(keep));
    }
};

ZV_TEST_MAIN(tst_OutputFiles)
#include "tst_OutputFiles.moc"
