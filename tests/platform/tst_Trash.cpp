#include "support/TestMain.h"
#include "support/MediaFixtures.h"
#include "support/UnwritableFolder.h"

#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The system step reads the home and data folders once per process, so every case shares the
// test's home; each starts without a data folder, in its own working directory (where a broken
// trash would put "files/").
class tst_Trash : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_root.emplace();
        QVERIFY(m_root->isValid());
        if (QFileInfo(dataFolder()).isDir())
            QVERIFY(QDir(dataFolder()).removeRecursively());
        else
            QFile::remove(dataFolder());
        m_oldCwd = QDir::currentPath();
        QDir(m_root->path()).mkpath(QStringLiteral("cwd"));
        QVERIFY(QDir::setCurrent(m_root->filePath(QStringLiteral("cwd"))));
        m_source = m_root->filePath(QStringLiteral("clip.mov"));
        ZV_STEP(writeFile(m_source, "source bytes"));
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        m_root.reset();
    }

    // A fresh home has no data folder; the move must still land in a real trash, with its record.
    void movesIntoTheUsersTrash()
    {
        QVERIFY(dataFolder().startsWith(QFile::decodeName(qgetenv("HOME"))));
        QCOMPARE(Trash::homeTrashFolder(), dataFolder() + QStringLiteral("/Trash"));
        QVERIFY(!QFileInfo::exists(dataFolder()));

        const std::optional<QString> inTrash = Trash().moveToTrash(m_source);
        QVERIFY(inTrash);
        QVERIFY(QDir::isAbsolutePath(*inTrash));
        QCOMPARE(*inTrash, Trash::homeTrashFolder() + QStringLiteral("/files/clip.mov"));
        QCOMPARE(zvtest::fileContents(*inTrash), QByteArray("source bytes"));
        QVERIFY(zvtest::fileContents(Trash::homeTrashFolder()
                                     + QStringLiteral("/info/clip.mov.trashinfo"))
                        .contains(QFile::encodeName(m_source).toPercentEncoding("/")));
        QVERIFY(!QFileInfo::exists(m_source));
        QVERIFY(!QFileInfo::exists(QStringLiteral("files")));

        // A second item of the same name gets a record of its own, and its own path is told.
        ZV_STEP(writeFile(m_source, "second"));
        const std::optional<QString> second = Trash().moveToTrash(m_source);
        QVERIFY(second && *second != *inTrash);
        QCOMPARE(zvtest::fileContents(*second), QByteArray("second"));
    }

    // Where no record can be made the system step gives up at once and the item stays: a name too
    // long for a record beside it, a records folder that cannot be written.
    void theSystemStepEndsWhenNoRecordCanBeMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lockRecords");
        // 82 characters of three bytes each and an extension: 250 bytes, while a record adds 10.
        QTest::newRow("long Chinese name")
                << QString(82, QChar(0x89C6)) + QStringLiteral(".mp4") << false;
        QTest::newRow("long Japanese name")
                << QString(82, QChar(0x3042)) + QStringLiteral(".mov") << false;
        QTest::newRow("records folder not writable") << QStringLiteral("clip.mov") << true;
    }
    void theSystemStepEndsWhenNoRecordCanBeMade()
    {
        QFETCH(QString, name);
        QFETCH(bool, lockRecords);
        const QString source = m_root->filePath(name);
        ZV_STEP(writeFile(source, "source bytes"));
        if (lockRecords) {
            const QString trash = Trash::homeTrashFolder();
            QVERIFY(QDir().mkpath(trash));
            QVERIFY(QFile::link(zvtest::unwritableFolder(trash), trash + QStringLiteral("/info")));
        }
        const auto unlock = qScopeGuard([] { zvtest::unlockFolder(Trash::homeTrashFolder()); });

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("Move to Trash refused")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("the item stays")));
        QCOMPARE(Trash().moveToTrash(source), std::nullopt);
        QCOMPARE(zvtest::fileContents(source), QByteArray("source bytes"));
        QCOMPARE(QDir(Trash::homeTrashFolder() + QStringLiteral("/files"))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList());
    }

    void sourceStaysWhenTheMoveDidNotReallyHappen_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("console");

        QTest::newRow("data folder cannot be made") << "block"
                                                    << "cannot create data folder";
        QTest::newRow("success claimed, nothing moved") << "claim"
                                                        << "the item stays";
        QTest::newRow("moved into the working directory") << "relative"
                                                          << "undone";
        QTest::newRow("system refuses") << "refuse"
                                        << "the item stays";
    }
    void sourceStaysWhenTheMoveDidNotReallyHappen()
    {
        QFETCH(QString, setup);
        QFETCH(QString, console);

        // The system step is replaced for the cases that a real file system cannot stage.
        Trash::Mover mover;
        if (setup == QLatin1String("block")) {
            // A plain file where the data folder should be.
            ZV_STEP(writeFile(dataFolder(), "not a folder"));
        } else if (setup == QLatin1String("claim")) {
            mover = [](const QString &, QString *pathInTrash) {
                *pathInTrash = Trash::homeTrashFolder() + QStringLiteral("/files/clip.mov");
                return true;
            };
        } else if (setup == QLatin1String("relative")) {
            // What the system step does when it finds no usable trash folder.
            mover = [](const QString &path, QString *pathInTrash) {
                QDir().mkpath(QStringLiteral("files"));
                QDir().mkpath(QStringLiteral("info"));
                writeFile(QStringLiteral("info/clip.mov.trashinfo"), "[Trash Info]\n");
                *pathInTrash = QStringLiteral("./files/clip.mov");
                return QFile::rename(path, *pathInTrash);
            };
        } else {
            mover = [](const QString &, QString *) { return false; };
        }

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(console)));
        QCOMPARE((mover ? Trash(mover) : Trash()).moveToTrash(m_source), std::nullopt);
        QCOMPARE(zvtest::fileContents(m_source), QByteArray("source bytes"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("files/clip.mov")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("info/clip.mov.trashinfo")));
    }

    void missingItemIsNotMoved()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("nothing at")));
        QCOMPARE(Trash().moveToTrash(m_root->filePath(QStringLiteral("gone.mov"))), std::nullopt);
    }

private:
    static QString dataFolder() { return QFile::decodeName(qgetenv("XDG_DATA_HOME")); }

    std::optional<QTemporaryDir> m_root;
    QString m_oldCwd;
    QString m_source;
};

ZV_TEST_MAIN(tst_Trash)
#include "tst_Trash.moc"
