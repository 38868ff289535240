#include "support/TestMain.h"
#include "support/MediaFixtures.h"

#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each case gets its own home (and working directory, where a broken trash would put "files/").
class tst_Trash : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_root.emplace();
        QVERIFY(m_root->isValid());
        m_oldCwd = QDir::currentPath();
        QDir(m_root->path()).mkpath(QStringLiteral("home"));
        QDir(m_root->path()).mkpath(QStringLiteral("cwd"));
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home() + "/.local/share"));
        QVERIFY(QDir::setCurrent(m_root->filePath(QStringLiteral("cwd"))));
        m_source = home() + QStringLiteral("/clip.mov");
        ZV_STEP(writeFile(m_source, "source bytes"));
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        m_root.reset();
    }

    // A fresh home has no data folder; the move must still land in a real trash.
    void movesIntoTheUsersTrash()
    {
        const QString dataFolder
                = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(dataFolder.startsWith(home()));
        QVERIFY(!QFileInfo::exists(dataFolder));

        const std::optional<QString> inTrash = Trash().moveToTrash(m_source);
        QVERIFY(inTrash);
        QVERIFY(QDir::isAbsolutePath(*inTrash));
        QVERIFY(inTrash->startsWith(dataFolder + QStringLiteral("/Trash/files/")));
        QCOMPARE(zvtest::fileContents(*inTrash), QByteArray("source bytes"));
        QVERIFY(!QFileInfo::exists(m_source));
        QVERIFY(!QFileInfo::exists(QStringLiteral("files")));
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
        Trash::Mover mover = [](const QString &path, QString *pathInTrash) {
            return QFile::moveToTrash(path, pathInTrash);
        };
        if (setup == QLatin1String("block")) {
            // A plain file where the data folder's parent should be.
            const QString dataFolder
                    = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            ZV_STEP(writeFile(QFileInfo(dataFolder).absolutePath(), "not a folder"));
        } else if (setup == QLatin1String("claim")) {
            mover = [this](const QString &, QString *pathInTrash) {
                *pathInTrash = home() + QStringLiteral("/.local/share/Trash/files/clip.mov");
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
        QCOMPARE(Trash(mover).moveToTrash(m_source), std::nullopt);
        QCOMPARE(zvtest::fileContents(m_source), QByteArray("source bytes"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("files/clip.mov")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("info/clip.mov.trashinfo")));
    }

    void missingItemIsNotMoved()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("nothing at")));
        QCOMPARE(Trash().moveToTrash(home() + QStringLiteral("/gone.mov")), std::nullopt);
    }

private:
    QString home() const { return m_root->filePath(QStringLiteral("home")); }

    std::optional<QTemporaryDir> m_root;
    QString m_oldCwd;
    QString m_source;
};

ZV_TEST_MAIN(tst_Trash)
#include "tst_Trash.moc"
