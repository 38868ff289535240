#include "support/TestMain.h"

#include "platform/FileDates.h"

#include <QDir>
#include <QFile>

namespace {

QString makeFile(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("x");
    return file.fileName();
}

} // namespace

class tst_FileDates : public QObject
{
    Q_OBJECT
private slots:
    void copiesModificationAndAccessTimes()
    {
        QTemporaryDir dir;
        const QString source = makeFile(dir.path(), QStringLiteral("source.mov"));
        const QString output = makeFile(dir.path(), QStringLiteral("output.mp4"));
        const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
        const QDateTime accessed(QDate(2002, 3, 4), QTime(5, 6, 7, 8), Qt::UTC);
        QVERIFY(FileDates::setFileModificationDate(source, modified));
        QVERIFY(FileDates::setFileAccessDate(source, accessed));
        // Each setter leaves the other date alone.
        QCOMPARE(FileDates::fileModificationDate(source), modified);
        QCOMPARE(FileDates::fileAccessDate(source), accessed);

        QVERIFY(FileDates::copyFileDates(source, output));
        QCOMPARE(FileDates::fileModificationDate(output), modified);
        QCOMPARE(FileDates::fileAccessDate(output), accessed);
    }

    void missingItemsChangeNothing()
    {
        QTemporaryDir dir;
        const QString output = makeFile(dir.path(), QStringLiteral("output.mp4"));
        const QString gone = dir.filePath(QStringLiteral("gone.mov"));
        const std::optional<QDateTime> before = FileDates::fileModificationDate(output);
        QVERIFY(before);

        QCOMPARE(FileDates::fileCreationDate(gone), std::nullopt);
        QCOMPARE(FileDates::fileModificationDate(gone), std::nullopt);
        QVERIFY(!FileDates::copyFileDates(gone, output));
        QVERIFY(!FileDates::setFileModificationDate(output, std::nullopt));
        QCOMPARE(FileDates::fileModificationDate(output), before);

        QVERIFY(!FileDates::setFileModificationDate(gone, before));
        QVERIFY(!QFileInfo::exists(gone));
    }
};

ZV_TEST_MAIN(tst_FileDates)
#include "tst_FileDates.moc"
