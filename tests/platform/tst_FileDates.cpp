/*
 * Tests file time stamp handling: copying modification and access dates between files, and
 * `FileIdentity` capturing a modification time exactly as the file system stores it, across a very
 * wide range of seconds. They also check that operations on missing files or with no date fail
 * without changing or creating anything. The range test sets times with `utimensat` and uses
 * `lstat` as the reference for what was actually stored.
 */
#include "support/TestMain.h"

#include "platform/FileDates.h"
#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Creates a one-byte file and returns its full path. It returns an empty string if the file cannot
// be opened for writing.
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
        // Millisecond parts (789, 8) check that sub-second precision survives both setting and
        // copying.
        const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
        const QDateTime accessed(QDate(2002, 3, 4), QTime(5, 6, 7, 8), Qt::UTC);
        QVERIFY(FileDates::setFileModificationDate(source, modified));
        QVERIFY(FileDates::setFileAccessDate(source, accessed));
        // Each setter leaves the other date alone.
        QCOMPARE(FileDates::fileModificationDate(source), modified);
        QCOMPARE(FileDates::fileAccessDate(source), accessed);

        // The output starts with its own fresh times, so matching both values proves that both
        // were copied.
        QVERIFY(FileDates::copyFileDates(source, output));
        QCOMPARE(FileDates::fileModificationDate(output), modified);
        QCOMPARE(FileDates::fileAccessDate(output), accessed);
    }

    // Any time stamp a file system holds, from far before 1970 to far after 2262 (where
    // nanoseconds since 1970 no longer fit in 64 bits).
    void identityHoldsAnyModificationTime_data()
    {
        // Seconds and nanoseconds are passed separately so that times outside the 64-bit
        // nanosecond range can still be expressed.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("nanoseconds");
        QTest::newRow("2001") << qint64(981173106) << qint64(789);
        QTest::newRow("year 2400") << qint64(13569465600) << qint64(5);
        QTest::newRow("year 2446") << qint64(15032385535) << qint64(999999999);
        // The lowest 32-bit signed second count, well before 1970.
        QTest::newRow("1901") << qint64(-2147483648) << qint64(0);
        QTest::newRow("year 1") << qint64(-62135596800) << qint64(1);
        QTest::newRow("year 4900") << qint64(92233720360) << qint64(0);
    }
    void identityHoldsAnyModificationTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, nanoseconds);
        // Memory-backed folders keep the widest range of times.
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/zv-identity-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/zv-identity-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString path = makeFile(dir.path(), QStringLiteral("clip.mov"));
        const QByteArray encoded = QFile::encodeName(path);
        auto setModified = [&encoded](qint64 sec, qint64 nsec) {
            // `UTIME_OMIT` leaves the access time unchanged, so only the modification time is set.
            const timespec times[2] = {{0, UTIME_OMIT}, {time_t(sec), long(nsec)}};
            return ::utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0;
        };
        QVERIFY(setModified(seconds, nanoseconds));
        // What the file system kept (some clamp to their own range).
        struct stat info = {};
        // Compares against what `lstat` reports rather than the requested value, because the file
        // system may have clamped it.
        QCOMPARE(::lstat(encoded.constData(), &info), 0);
        const std::optional<FileIdentity> identity = FileIdentity::of(path);
        QVERIFY(identity);
        QCOMPARE(identity->modifiedSeconds, qint64(info.st_mtim.tv_sec));
        QCOMPARE(identity->modifiedNanoseconds, qint64(info.st_mtim.tv_nsec));
        // Two readings of an unchanged file must give equal identities.
        QCOMPARE(FileIdentity::of(path), identity);

        // Times 2^64 nanoseconds apart are different times.
        constexpr qint64 kWrapSeconds = 18446744073;
        constexpr qint64 kWrapNanoseconds = 709551616;
        qint64 laterSeconds = qint64(info.st_mtim.tv_sec) + kWrapSeconds;
        qint64 laterNanoseconds = qint64(info.st_mtim.tv_nsec) + kWrapNanoseconds;
        // Carries the nanosecond overflow into seconds so the timespec stays valid.
        if (laterNanoseconds >= 1000000000) {
            laterNanoseconds -= 1000000000;
            ++laterSeconds;
        }
        struct stat later = {};
        // The inequality is checked only when the file system really stored the later second
        // count. Otherwise the row passes without it.
        if (setModified(laterSeconds, laterNanoseconds) && ::lstat(encoded.constData(), &later) == 0
            && later.st_mtim.tv_sec == laterSeconds)
            QVERIFY(FileIdentity::of(path) != identity);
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
        // Copying from a missing source fails.
        QVERIFY(!FileDates::copyFileDates(gone, output));
        // Setting no date fails and, per the next check, leaves the existing modification time
        // untouched.
        QVERIFY(!FileDates::setFileModificationDate(output, std::nullopt));
        QCOMPARE(FileDates::fileModificationDate(output), before);

        // Setting a date on a missing path fails and must not create the file.
        QVERIFY(!FileDates::setFileModificationDate(gone, before));
        QVERIFY(!QFileInfo::exists(gone));
    }
};

ZV_TEST_MAIN(tst_FileDates)
#include "tst_FileDates.moc"
