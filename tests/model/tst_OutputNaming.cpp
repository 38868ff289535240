/*
 * Tests for ZVOutputNaming. uniqueURLOnDisk adds "(n)" before the last extension until nothing on
 * disk uses the name, and it counts folders and dangling links as taken. uniqueURLAmong does the
 * same against a list of other outputs' exact paths. uniqueURLAmongAndOnDisk checks both lists for
 * each candidate. Each test function runs in its own fresh temporary folder, which init replaces
 * before every run.
 */
#include "support/TestMain.h"

#include "model/ZVOutputNaming.h"

#include <QDir>
#include <QFile>

using OptUrl = std::optional<QUrl>;

namespace {

// Creates an empty file. The QVERIFY here returns only from this helper on failure, not from the
// calling test.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_OutputNaming : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before each test function and each data row. Emplacing destroys the
    // previous QTemporaryDir, which removes its folder, so every run starts empty.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    // A trailing '/' in onDisk makes a folder and a trailing '@' makes a link to a missing target.
    // In "counts on", clip.mp4 and clip(1).mp4 both exist, so the result is clip(2).mp4. The
    // counter goes before the last dot (a.b.mov gives a.b(1).mov), a name starting with a dot is
    // numbered at its end, and an already numbered name gets a second counter.
    void uniqueOnDisk_data()
    {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");

        QTest::newRow("free") << QStringList{} << "clip.mp4"
                              << "clip.mp4";
        QTest::newRow("counts on") << QStringList{"clip.mp4", "clip(1).mp4"} << "clip.mp4"
                                   << "clip(2).mp4";
        QTest::newRow("no extension") << QStringList{"clip"} << "clip"
                                      << "clip(1)";
        QTest::newRow("dots in title") << QStringList{"a.b.mov"} << "a.b.mov"
                                       << "a.b(1).mov";
        QTest::newRow("hidden name") << QStringList{".clip"} << ".clip"
                                     << ".clip(1)";
        QTest::newRow("folder counts") << QStringList{"clip.mp4/"} << "clip.mp4"
                                       << "clip(1).mp4";
        QTest::newRow("dangling link counts") << QStringList{"clip.mp4@"} << "clip.mp4"
                                              << "clip(1).mp4";
        QTest::newRow("odd characters") << QStringList{"100%25 #1?.mp4"} << "100%25 #1?.mp4"
                                        << "100%25 #1?(1).mp4";
        QTest::newRow("already numbered") << QStringList{"clip(1).mp4"} << "clip(1).mp4"
                                          << "clip(1)(1).mp4";
    }
    void uniqueOnDisk()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        const QDir dir(m_dir->path());
        for (const QString &name : onDisk) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(dir.mkdir(name.chopped(1)));
            else if (name.endsWith(QLatin1Char('@')))
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                                    dir.filePath(name.chopped(1))));
            else
                ZV_STEP(touch(dir.filePath(name)));
        }
        const QUrl result
                = ZVOutputNaming::uniqueURLOnDisk(QUrl::fromLocalFile(dir.filePath(base)));
        QCOMPARE(result.toLocalFile(), dir.filePath(expected));
        // The result is only a name. The folder must still not contain it after the call.
        QVERIFY(!QFileInfo::exists(result.toLocalFile())); // a name only: nothing is created
    }

    // Absent entries are skipped. In "taken twice", clip.mp4 and clip(1).mp4 are taken in either
    // order, which leads to clip(2).mp4. Matches are exact: a name that differs only in case, or a
    // path in another folder, leaves the base free.
    void uniqueAmongOtherOutputs_data()
    {
        QTest::addColumn<QList<OptUrl>>("others");
        QTest::addColumn<QString>("expected");

        // Wraps a path as an engaged optional URL for the table rows.
        const auto url = [](const char *path) { return OptUrl(QUrl::fromLocalFile(path)); };
        QTest::newRow("empty list") << QList<OptUrl>{} << "/out/clip.mp4";
        QTest::newRow("only absent entries")
                << QList<OptUrl>{OptUrl(), OptUrl()} << "/out/clip.mp4";
        QTest::newRow("taken twice")
                << QList<OptUrl>{url("/out/clip(1).mp4"), OptUrl(), url("/out/clip.mp4")}
                << "/out/clip(2).mp4";
        QTest::newRow("case-sensitive") << QList<OptUrl>{url("/out/Clip.mp4")} << "/out/clip.mp4";
        QTest::newRow("other folder")
                << QList<OptUrl>{url("/elsewhere/clip.mp4")} << "/out/clip.mp4";
    }
    void uniqueAmongOtherOutputs()
    {
        QFETCH(QList<OptUrl>, others);
        QFETCH(QString, expected);
        const QUrl base = QUrl::fromLocalFile(QStringLiteral("/out/clip.mp4"));
        QCOMPARE(ZVOutputNaming::uniqueURLAmong(base, others).toLocalFile(), expected);
    }

    // Two sources of one title converted into one folder: the second must not take the first's
    // name even before the first has written anything, and the disk check builds on its own base.
    void tasksThenDisk()
    {
        const QDir dir(m_dir->path());
        // First picks a name free among the given paths, then makes that result free on disk. The
        // base is always a.mp4 in the test folder.
        const auto outputFor = [&](const QStringList &taken) {
            const QUrl candidate = QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.mp4")));
            return ZVOutputNaming::uniqueURLOnDisk(
                    ZVOutputNaming::uniqueURLAmong(candidate, taken));
        };
        const QUrl first = outputFor({});
        QCOMPARE(first.toLocalFile(), dir.filePath(QStringLiteral("a.mp4")));
        // With a.mp4 taken by another task but nothing on disk yet, the second task still gets
        // a(1).mp4.
        const QUrl second = outputFor({first.toLocalFile()});
        QCOMPARE(second.toLocalFile(), dir.filePath(QStringLiteral("a(1).mp4")));

        ZV_STEP(touch(second.toLocalFile()));
        // Once a(1).mp4 exists, the list step again yields a(1).mp4, and the disk step numbers
        // that name, which gives a(1)(1).mp4 rather than a(2).mp4.
        QCOMPARE(outputFor({first.toLocalFile()}).toLocalFile(),
                 dir.filePath(QStringLiteral("a(1)(1).mp4")));
    }

    // a.mov and a.mkv while a.mp4 is on disk: the second must not be handed the name that the
    // first got for the taken one, which the rules applied in turn would give back.
    void bothRulesAtOnce()
    {
        const QDir dir(m_dir->path());
        const QUrl base = QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.mp4")));
        // In an empty folder with no other outputs, the base comes back unchanged.
        QCOMPARE(ZVOutputNaming::uniqueURLAmongAndOnDisk(base, {}), base);
        ZV_STEP(touch(base.toLocalFile()));
        const QUrl first = ZVOutputNaming::uniqueURLAmongAndOnDisk(base, {});
        QCOMPARE(first.toLocalFile(), dir.filePath(QStringLiteral("a(1).mp4")));
        // With a.mp4 on disk and a(1).mp4 held by another output, the two steps in turn would give
        // a.mp4 and then a(1).mp4, which clashes. The combined call checks both for each candidate
        // and reaches a(2).mp4.
        QCOMPARE(ZVOutputNaming::uniqueURLAmongAndOnDisk(base, {first.toLocalFile()}).toLocalFile(),
                 dir.filePath(QStringLiteral("a(2).mp4")));
    }

private:
    // Optional so that init can replace it, and with it the folder, before every run.
    std::optional<QTemporaryDir> m_dir;
};

ZV_TEST_MAIN(tst_OutputNaming)
#include "tst_OutputNaming.moc"
