#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "model/ZVBookMarkCacher.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"

#include <QCheckBox>
#include <QMimeData>
#include <QTemporaryDir>

#include <memory>

// A row's check box and delete button act on the task the row shows, also when the row's place in
// the list changed since the row was made or last filled.
class tst_TaskRowMap : public QObject
{
    Q_OBJECT

private:
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }

    // Loads copies of the clip under these names into the screen.
    void load(TaskViewController *screen, const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            paths << m_dir->filePath(name + QStringLiteral(".mp4"));
            QVERIFY(QFile::copy(m_clip, paths.last()));
        }
        ZV_STEP(zvtest::loadFiles(screen, paths));
    }

    static QStringList titles(const TaskViewController *screen)
    {
        QStringList list;
        for (const ZVTask &task : std::as_const(screen->tasks()))
            list << task.media.title;
        return list;
    }

    static QString idOf(const TaskViewController *screen, const QString &title)
    {
        for (const ZVTask &task : std::as_const(screen->tasks())) {
            if (task.media.title == title)
                return task.id;
        }
        return {};
    }

    // The row widget that shows the task of this title.
    static TaskTableCellView *rowOf(const TaskViewController *screen, const QString &title)
    {
        return screen->rowViewOfTask(idOf(screen, title));
    }

    QTemporaryDir m_shared;
    QString m_clip;
    std::unique_ptr<QTemporaryDir> m_dir;
    zvtest::MainScreenStandIn m_main;

private slots:
    void initTestCase()
    {
        m_clip = zvtest::makeVideo(m_shared.filePath("clip.mp4"), 1);
        QVERIFY(!m_clip.isEmpty());
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        m_main = zvtest::MainScreenStandIn();
    }

    void cleanup()
    {
        engine().convertVideoTasks.clear();
        engine().selectedConvertVideoTasks.clear();
        engine().mergeVideoTasks.clear();
        m_dir.reset();
    }

    void convertRowsActOnTheirOwnTask()
    {
        auto screen = std::make_unique<ConvertVideoViewController>();
        zvtest::showScreen(screen.get(), m_main);
        ZV_STEP(load(screen.get(), {"a", "b", "c", "d"}));
        QCOMPARE(titles(screen.get()), (QStringList{"d", "c", "b", "a"}));
        const ZVTask d = screen->tasks().at(0);

        // Another task deleted through its own row: the rows below it move up.
        QTest::mouseClick(rowOf(screen.get(), "d")->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(screen.get()), (QStringList{"c", "b", "a"}));
        TaskTableCellView *a = rowOf(screen.get(), "a");
        TaskTableCellView *b = rowOf(screen.get(), "b");
        TaskTableCellView *c = rowOf(screen.get(), "c");
        QVERIFY(a && b && c);
        QTest::mouseClick(b->selectTaskBtn(), Qt::LeftButton);
        QCOMPARE(engine().selectedConvertVideoTasks, QSet<QString>{idOf(screen.get(), "b")});

        // A task put at the top of the list before the table shows it, as a loading run does.
        ZVTask x = d;
        x.id = QStringLiteral("x");
        x.media.title = QStringLiteral("x");
        screen->tasks().insert(0, x);
        QTest::mouseClick(a->selectTaskBtn(), Qt::LeftButton);
        QCOMPARE(engine().selectedConvertVideoTasks,
                 (QSet<QString>{idOf(screen.get(), "b"), idOf(screen.get(), "a")}));
        QTest::mouseClick(b->selectTaskBtn(), Qt::LeftButton);
        QCOMPARE(engine().selectedConvertVideoTasks, QSet<QString>{idOf(screen.get(), "a")});
        QTest::mouseClick(c->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(screen.get()), (QStringList{"x", "b", "a"}));
    }

    void mergeRowsActOnTheirOwnPart()
    {
        auto screen = std::make_unique<MergeVideoViewController>();
        zvtest::showScreen(screen.get(), m_main);
        ZV_STEP(load(screen.get(), {"A", "B", "C", "D"}));

        // The last part dragged to the top: every other part moves down a row.
        std::unique_ptr<QMimeData> drag(screen->table()->dragDataForRows({3}));
        QVERIFY(screen->acceptDrop(drag.get(), 0, TableDropOperation::Above, true));
        QCOMPARE(titles(screen.get()), (QStringList{"D", "A", "B", "C"}));
        TaskTableCellView *b = rowOf(screen.get(), "B");
        TaskTableCellView *c = rowOf(screen.get(), "C");
        QVERIFY(b && c);
        QTest::mouseClick(b->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(screen.get()), (QStringList{"D", "A", "C"}));

        // A part taken out of the list before the table follows.
        c = rowOf(screen.get(), "C");
        QVERIFY(c);
        screen->tasks().removeFirst();
        QTest::mouseClick(c->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(screen.get()), QStringList{"A"});
    }
};

ZV_TEST_MAIN(tst_TaskRowMap)
#include "tst_TaskRowMap.moc"
