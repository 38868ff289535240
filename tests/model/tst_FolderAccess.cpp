/*
 * Tests how folder grants are recorded, persisted, restored and checked, and how a folder request
 * falls back to asking the user. A fake chooser, installed once for all slots, returns a preset
 * answer and records each question, so tests can see whether the user would have been asked.
 * ZVBookMarkCacher instances built inside a slot read the bookmark store when constructed, so a
 * fresh one plays the next launch. The shared instance is the one grantFolderAccess works with.
 * Before every slot, init clears the store, the shared cacher and the chooser.
 */
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/FolderChooser.h"
#include "platform/SettingsStore.h"

#include <QtConcurrent>

namespace {

// Answers the folder question like a user would, and remembers what was asked.
class FakeFolderChooser : public FolderChooser
{
public:
    // No value makes the fake act like a user who cancels the dialog.
    std::optional<QString> answer;
    QList<FolderChooserRequest> asked;

    // Records the request before answering, so a test can check both how often the user was asked
    // and what was asked.
    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override
    {
        asked.append(request);
        return answer;
    }
};

QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

class tst_FolderAccess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Lives as long as the test object, which keeps the pointer handed to ComUtil valid through
    // every slot.
    FakeFolderChooser m_chooser;

    QString folder(const QString &name) const { return m_root.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // ab starts with a's name without being inside a, which the path-component rows need.
        for (const char *name : {"a", "a/b", "ab", "out", "other"})
            QVERIFY(QDir().mkpath(folder(QString::fromLatin1(name))));
        ComUtil::setFolderChooser(&m_chooser);
    }

    void init()
    {
        // Both the stored map and the shared cacher's copy are cleared, since grants persist
        // across instances.
        SettingsStore::shared().remove(SettingsKey::BookMarks);
        ZVBookMarkCacher::shared().setCurrentBookMarks({});
        m_chooser.answer.reset();
        m_chooser.asked.clear();
    }

    void grantCoversWholePathComponentsOnly_data()
    {
        QTest::addColumn<QString>("granted");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("covered");
        QTest::newRow("same folder") << "a"
                                     << "a" << true;
        QTest::newRow("below") << "a"
                               << "a/b" << true;
        QTest::newRow("sibling sharing a prefix") << "a"
                                                  << "ab" << false;
        // A path that climbs out through .. is not covered, even though it starts with the granted
        // folder.
        QTest::newRow("dot-dot out of the grant") << "a"
                                                  << "a/../ab" << false;
        QTest::newRow("above the grant") << "a/b"
                                         << "a" << false;
        // A trailing slash on either path does not change the outcome.
        QTest::newRow("trailing slash") << "a/"
                                        << "a/b/" << true;
    }
    void grantCoversWholePathComponentsOnly()
    {
        QFETCH(QString, granted);
        QFETCH(QString, requested);
        QFETCH(bool, covered);
        ZVBookMarkCacher cacher;
        cacher.addBookmarks({folderUrl(folder(granted))});
        // A fresh cacher is used so that only this row's grant is in play.
        QCOMPARE(cacher.startAccessing(folderUrl(folder(requested)), true), covered);
    }

    void rootGrantCoversEverything()
    {
        // The root grant covers every path and an equal path is covered. A mere string prefix is
        // not covered, and an empty grant covers nothing.
        QVERIFY(ZVBookMarkCacher::covers(QStringLiteral("/"), folder(QStringLiteral("ab"))));
        QVERIFY(ZVBookMarkCacher::covers(QStringLiteral("/data/a"), QStringLiteral("/data/a")));
        QVERIFY(!ZVBookMarkCacher::covers(QStringLiteral("/data/a"), QStringLiteral("/data/ab")));
        QVERIFY(!ZVBookMarkCacher::covers(QString(), QStringLiteral("/data/a")));
    }

    void grantsSurviveARestart()
    {
        zvtest::ConsoleCapture console;
        {
            ZVBookMarkCacher cacher;
            // The web URL and the missing folder cannot be made into bookmarks, so they are
            // skipped with a log line. The two existing folders are stored.
            cacher.addBookmarks({folderUrl(folder(QStringLiteral("a"))),
                                 QUrl(QStringLiteral("https://zorvane.example/")),
                                 folderUrl(folder(QStringLiteral("missing"))),
                                 folderUrl(folder(QStringLiteral("out")))});
            // Removing a path that was never granted leaves the others alone.
            cacher.removeBookmark(folder(QStringLiteral("never-granted")));
        }
        QVERIFY(console.hasLineStartingWith(QStringLiteral("generate book mark failed ")));
        ZVBookMarkCacher nextLaunch;
        // Keys come back in sorted path order, so a comes before out.
        QCOMPARE(nextLaunch.currentBookMarks().keys(),
                 QStringList({folder(QStringLiteral("a")), folder(QStringLiteral("out"))}));
        QVERIFY(nextLaunch.startAccessing(folderUrl(folder(QStringLiteral("out"))), true));

        // The removal is written to the store, so a fresh cacher sees only out.
        nextLaunch.removeBookmark(folder(QStringLiteral("a")));
        QCOMPARE(ZVBookMarkCacher().currentBookMarks().keys(),
                 QStringList({folder(QStringLiteral("out"))}));
    }

    void storeWithAForeignValueStartsEmpty()
    {
        // One entry holds text instead of bytes, so the whole stored value is treated as foreign.
        SettingsStore::shared().setValue(
                SettingsKey::BookMarks,
                QVariantMap{{folder(QStringLiteral("a")),
                             QUrl::fromLocalFile(folder(QStringLiteral("a"))).toEncoded()},
                            {folder(QStringLiteral("ab")), QStringLiteral("not data")}});
        ZVBookMarkCacher cacher;
        // The well-formed a entry is dropped too, not just the bad one.
        QVERIFY(cacher.currentBookMarks().isEmpty());
        cacher.addBookmarks({folderUrl(folder(QStringLiteral("out")))});
        // The next write replaces the foreign value with this cacher's own map.
        QCOMPARE(SettingsStore::shared().value(SettingsKey::BookMarks).toMap().keys(),
                 QStringList({folder(QStringLiteral("out"))}));
    }

    void restoreStartsWhatItCanAndKeepsTheRest()
    {
        ZVBookMarkCacher cacher;
        // Three kinds of entry: an existing folder, a folder that does not exist, and bytes that
        // do not form a bookmark.
        const QMap<QString, QByteArray> stored{
                {folder(QStringLiteral("a")), folderUrl(folder(QStringLiteral("a"))).toEncoded()},
                {folder(QStringLiteral("gone")),
                 folderUrl(folder(QStringLiteral("gone"))).toEncoded()},
                {folder(QStringLiteral("out")), QByteArrayLiteral("\x01garbage")},
        };
        cacher.setCurrentBookMarks(stored);
        zvtest::ConsoleCapture console;
        // Each failing entry is logged and skipped, and only the existing folder is opened for
        // access.
        cacher.restoreBookmarks();
        QVERIFY(console.lines().contains(QStringLiteral("The Bookmark target path ")
                                         + folder(QStringLiteral("gone"))
                                         + QStringLiteral(" is't exist")));
        QVERIFY(console.hasLineStartingWith(QStringLiteral("Generate book mark url failed ")));
        QVERIFY(console.lines().contains(QStringLiteral("Accessed status: true ")
                                         + folder(QStringLiteral("a"))));
        QCOMPARE(cacher.accessedFolders(), QStringList{folder(QStringLiteral("a"))});
        // Failed entries stay in the map instead of being pruned.
        QCOMPARE(cacher.currentBookMarks(), stored);

        // Stopping access empties the accessed list but leaves the stored grants, as a fresh
        // cacher still reads all three.
        cacher.stopAccessingAll();
        QVERIFY(cacher.accessedFolders().isEmpty());
        QCOMPARE(ZVBookMarkCacher().currentBookMarks(), stored);
    }

    void restoreRunsBesideChangesOnTheMainThread()
    {
        ZVBookMarkCacher &cacher = ZVBookMarkCacher::shared();
        cacher.addBookmarks({folderUrl(folder(QStringLiteral("a")))});
        const QUrl other = folderUrl(folder(QStringLiteral("other")));
        // Restores run on a pool thread while this thread keeps adding and removing other.
        QFuture<void> restores = QtConcurrent::run([&cacher] {
            for (int i = 0; i < 200; ++i)
                cacher.restoreBookmarks();
        });
        int changes = 0;
        // Changes continue at least 200 times and until the restores finish, so the two sides
        // overlap.
        while (!restores.isFinished() || changes < 200) {
            cacher.addBookmarks({other});
            cacher.removeBookmark(other.toLocalFile());
            ++changes;
        }
        restores.waitForFinished();
        // Each add is undone by its remove, so only a may remain after all the interleavings.
        QCOMPARE(cacher.currentBookMarks().keys(), QStringList{folder(QStringLiteral("a"))});
    }

    void grantedFolderNeedsNoQuestion()
    {
        ZVBookMarkCacher::shared().addBookmarks({folderUrl(folder(QStringLiteral("a")))});
        // a covers a/b, so the URL comes back at once and the chooser is never called.
        QCOMPARE(ComUtil::grantFolderAccess(folder(QStringLiteral("a/b"))),
                 folderUrl(folder(QStringLiteral("a/b"))));
        QVERIFY(m_chooser.asked.isEmpty());
    }

    void writableFolderIsGrantedWithoutAQuestion()
    {
        // Say, the source's own folder: it exists and may be written, so nobody is asked and the
        // grant is recorded as if the user had given it.
        const QString own = folder(QStringLiteral("out"));
        QCOMPARE(ComUtil::grantFolderAccess(own), folderUrl(own));
        QVERIFY(m_chooser.asked.isEmpty());
        QCOMPARE(ZVBookMarkCacher().currentBookMarks().keys(), QStringList{own});
        QVERIFY(ZVBookMarkCacher::shared().accessedFolders().contains(own));

        // A folder below a recorded grant adds nothing more.
        QCOMPARE(ComUtil::grantFolderAccess(folder(QStringLiteral("a"))),
                 folderUrl(folder(QStringLiteral("a"))));
        QCOMPARE(ComUtil::grantFolderAccess(folder(QStringLiteral("a/b"))),
                 folderUrl(folder(QStringLiteral("a/b"))));
        QVERIFY(m_chooser.asked.isEmpty());
        // a was writable too, so it was recorded like own. Keys are in sorted order.
        QCOMPARE(ZVBookMarkCacher::shared().currentBookMarks().keys(),
                 QStringList({folder(QStringLiteral("a")), own}));
    }

    void missingFolderAsksForAnother_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("granted");
        // Declining yields no URL and stores nothing. Choosing another existing folder grants it,
        // and an answer that does not exist is refused with no second question.
        QTest::newRow("declined") << "gone" << std::optional<QString>() << false;
        QTest::newRow("another folder")
                << "gone" << std::optional<QString>(folder("other")) << true;
        QTest::newRow("a folder that is gone too")
                << "gone" << std::optional<QString>(folder("gone2")) << false;
        // A file at the requested path counts as missing, so the user is asked. The answer ab is
        // an existing folder and is granted.
        QTest::newRow("a file where the folder should be")
                << "plain-file" << std::optional<QString>(folder("ab")) << true;
    }
    void missingFolderAsksForAnother()
    {
        QFETCH(QString, requested);
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, granted);
        // Recreated for every row so that the plain-file row finds a file there.
        QFile plain(folder(QStringLiteral("plain-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        m_chooser.answer = answer;
        zvtest::ConsoleCapture console;

        const std::optional<QUrl> result = ComUtil::grantFolderAccess(folder(requested));

        QCOMPARE(m_chooser.asked.size(), 1);
        const FolderChooserRequest &request = m_chooser.asked.first();
        // The dialog starts at the requested path and uses the translated confirm text. That text
        // must differ from its id, which shows the translations are loaded.
        QCOMPARE(request.startFolder, folder(requested));
        QCOMPARE(request.message, QStringLiteral("Choose Another Output Folder"));
        QCOMPARE(request.confirmText, qtTrId("Folder.ChooseAnother.Confirm"));
        QVERIFY(request.confirmText != QLatin1String("Folder.ChooseAnother.Confirm"));

        QCOMPARE(result.has_value(), granted);
        // Only a granted answer adds a bookmark to the shared cacher.
        QCOMPARE(ZVBookMarkCacher::shared().currentBookMarks().size(), granted ? 1 : 0);
        if (granted) {
            QCOMPARE(*result, folderUrl(*answer));
            // Once granted, the same folder passes without a question.
            QCOMPARE(ComUtil::grantFolderAccess(*answer), folderUrl(*answer));
            QCOMPARE(m_chooser.asked.size(), 1);
        } else if (!answer) {
            // Declining prints its own line. The gone-too row is checked only through the result.
            QVERIFY(console.lines().contains(QStringLiteral("Not grant permission")));
        }
    }

    void unwritableFolderIsAskedForAgain()
    {
        const QString locked = folder(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        // Sets read and execute for the owner only. If this user can still write there, the test
        // is skipped.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(locked).isWritable())
            QSKIP("this user may write into any folder");
        ZVBookMarkCacher::shared().addBookmarks({folderUrl(locked)});
        // Even with a bookmark, access to the locked folder fails.
        QVERIFY(!ZVBookMarkCacher::shared().startAccessing(folderUrl(locked), true));
        m_chooser.answer = locked;
        // The user is asked once, and picking the same locked folder still grants nothing.
        QCOMPARE(ComUtil::grantFolderAccess(locked), std::nullopt);
        QCOMPARE(m_chooser.asked.size(), 1);
    }
};

ZV_TEST_MAIN(tst_FolderAccess)
#include "tst_FolderAccess.moc"
