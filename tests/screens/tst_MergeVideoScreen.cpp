/*
 * Checks the merge-video screen: parts load by drop or addFiles, are reordered by dragging rows,
 * keep their picks through deletes and reloads, show their status, share one format, and stay
 * fixed while a merge runs; a failing part resets the whole merge. Parts live in the engine's
 * mergeVideoTasks list, which titles() reads and rowTitles() compares against the table.
 * initTestCase loads parts A to E once into m_loaded; takeLoadedParts copies them back for cases
 * that only need a list, while loadCopies goes through addFiles. dragTo sends enter, move and drop
 * events straight to the table's viewport, carrying either dragDataForRows output or data captured
 * from a mouse drag by dragFromRow.
 */
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "engine/ZVConverterManager.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/MergeVideoTableCellView.h"
#include "screens/MergeVideoView.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskTableView.h"
#include "screens/ZVTaskPasteboardWriter.h"

#include <QCheckBox>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Counts finish and list-change callbacks from the screen. taskDidFinish also fails the current
// case if a finish arrives for any page other than merge.
class MainScreenStandIn : public GlobalTaskOperationViewDelegate
{
public:
    int finished = 0;
    int listChanges = 0;
    void taskListDidChange(std::optional<ZVTaskType>) override { ++listChanges; }
    void selectionDidChange(ZVTaskType) override {}
    void loadingStateDidChange(ZVTaskType, bool) override {}
    void taskDidFinish(ZVTaskType type) override
    {
        QCOMPARE(type, ZVTaskType::MergeVideo);
        ++finished;
    }
};

using zvtest::fileUrls;
using zvtest::hudTexts;

} // namespace

class tst_MergeVideoScreen : public QObject
{
    Q_OBJECT

private:
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    QList<ZVTask> &parts() { return engine().mergeVideoTasks; }

    // Part titles in list order, joined by commas, for example "A,B,C"; the data rows below state
    // their expected orders in this form.
    QString titles()
    {
        QStringList names;
        for (const ZVTask &task : std::as_const(parts()))
            names << task.media.title;
        return names.join(QLatin1Char(','));
    }
    // Each row's full name in table order. A missing cell, or one whose index() differs from its
    // row, gives an empty entry, so a stale cell shows up as a mismatch with titles().
    QString rowTitles()
    {
        QStringList names;
        for (qsizetype row = 0; row < m_screen->table()->numberOfRows(); ++row) {
            MergeVideoTableCellView *cell = m_screen->mergeVideoRow(row);
            names << (cell && cell->index() == row ? cell->videoName()->fullText() : QString());
        }
        return names.join(QLatin1Char(','));
    }

    bool dropFiles(const QStringList &paths)
    {
        return zvtest::dropFiles(m_screen->mergeVideoView(), paths);
    }

    void waitForLoading() { zvtest::waitForLoading(); }

    // The user info of a Modify All choice made on a page.
    static QVariantMap forPage(ZVTaskType page)
    {
        // The page goes into the user info as its raw value under the TargetPage key.
        return {{ZVNotificationKey::TargetPage, rawValue(page)}};
    }
    static QVariantMap forMergePage() { return forPage(ZVTaskType::MergeVideo); }

    // Clicks a row where it shows only text, as the user picks it in the list.
    void clickRow(qsizetype row, Qt::KeyboardModifiers modifiers = {})
    {
        // The click targets the format label so it lands on plain text and reaches row selection,
        // not a button inside the row.
        QWidget *label = m_screen->mergeVideoRow(row)->videoFormat();
        QTest::mouseClick(label, Qt::LeftButton, modifiers, label->rect().center());
    }

    // Presses on a row and moves the mouse as the user begins a drag; what the drag carries.
    std::unique_ptr<QMimeData> dragFromRow(qsizetype row)
    {
        QWidget *label = m_screen->mergeVideoRow(row)->videoFormat();
        const QPoint at = label->rect().center();
        // The window system's drag runs its own loop until the drag ends: end it with Escape.
        QTimer::singleShot(0, label, [label] { QTest::keyClick(label->window(), Qt::Key_Escape); });
        // The Escape is queued with a zero delay, so it runs inside the drag's own event loop and
        // ends it; otherwise mouseMove would not return. The QDrag objects that exist before the
        // press are recorded so the new drag can be told apart from earlier ones still parented to
        // the table.
        const QList<QDrag *> earlier = m_screen->table()->findChildren<QDrag *>();
        QTest::mousePress(label, Qt::LeftButton, {}, at);
        // The mouse moves twice the start-drag distance below the press point, which is past the
        // threshold: with a distance of 10 that is 20 px.
        QTest::mouseMove(label, at + QPoint(0, 2 * QApplication::startDragDistance()));
        QDrag *drag = nullptr;
        // Any QDrag not in the earlier list counts as new; if there are several, the last one
        // found wins.
        for (QDrag *one : m_screen->table()->findChildren<QDrag *>()) {
            if (!earlier.contains(one))
                drag = one;
        }
        std::unique_ptr<QMimeData> carried;
        if (drag && drag->mimeData()) {
            // Each format's bytes are copied into data the caller owns, independent of the drag
            // object. If no drag started, the empty pointer is returned, and the callers'
            // QVERIFY(carried) catches it.
            carried = std::make_unique<QMimeData>();
            for (const QString &format : drag->mimeData()->formats())
                carried->setData(format, drag->mimeData()->data(format));
        }
        QTest::mouseRelease(label, Qt::LeftButton, {}, at);
        return carried;
    }

    // Copies of the small clip under these names, loaded as parts in this order.
    void loadCopies(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            paths << m_dir->filePath(name + QStringLiteral(".mp4"));
            // QFile::copy fails when the destination exists, so each name can be loaded only once
            // per case folder.
            QVERIFY(QFile::copy(m_clip, paths.last()));
        }
        const qsizetype before = parts().size();
        m_screen->addFiles(fileUrls(paths), false);
        ZV_STEP(waitForLoading());
        // Exactly one part must have been added per name.
        QCOMPARE(parts().size(), before + names.size());
    }

    // Copies of the parts loaded once by initTestCase, as the list's parts in this order.
    void takeLoadedParts(const QStringList &names)
    {
        // Parts are looked up by title; a name that initTestCase did not load fails the case with
        // that name printed. Appending to the list skips loading, so updateEmptyViews and
        // reloadTable must follow for the screen to show the parts.
        for (const QString &name : names) {
            const auto loaded
                    = std::find_if(m_loaded.cbegin(), m_loaded.cend(), [&](const ZVTask &part) {
                          return part.media.title == name;
                      });
            QVERIFY2(loaded != m_loaded.cend(), qPrintable(name));
            parts().append(*loaded);
        }
        m_screen->updateEmptyViews();
        m_screen->reloadTable();
        QCOMPARE(m_screen->table()->numberOfRows(), parts().size());
    }

    // A drag of the data over the table, dropped in the gap above dropRow, delivered as the
    // window system delivers it to the table's viewport. True when the drop was taken.
    bool dragTo(QMimeData *data, qsizetype dropRow)
    {
        // The data is owned from here on, so it is deleted on every return path, including the
        // early return on null.
        std::unique_ptr<QMimeData> owned(data);
        if (!data)
            return false;
        TaskTableView *table = m_screen->table();
        const int rows = int(table->numberOfRows());
        // The drop point is 2 px below the top of dropRow, inside the gap above it. For dropRow
        // equal to the row count it is 2 px above the last row's bottom; with 5 rows that is
        // rowViewportPosition(4) + rowHeight(4) - 2. If dropRowAt maps the point elsewhere, a
        // warning is printed but the drop still goes ahead.
        const int y = dropRow < rows ? table->rowViewportPosition(int(dropRow)) + 2
                                     : table->rowViewportPosition(rows - 1)
                                               + table->rowHeight(rows - 1) - 2;
        const QPoint at(200, y);
        if (table->dropRowAt(at) != dropRow)
            qWarning("the drop lands above row %lld", qlonglong(table->dropRowAt(at)));
        // The events are sent synchronously in the order a real drag delivers them; only the
        // drop's acceptance is reported.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &drop);
        return drop.isAccepted();
    }

    QString m_clip;
    QList<ZVTask> m_loaded;
    QString m_mergedFolder;
    QTemporaryDir m_shared;
    QTemporaryDir *m_dir = nullptr;
    QString m_output;
    MergeVideoViewController *m_screen = nullptr;
    MainScreenStandIn m_main;

private slots:
    void initTestCase()
    {
        m_clip = zvtest::makeVideo(m_shared.filePath("clip.mp4"), 1);
        QVERIFY(!m_clip.isEmpty());

        // Parts A to E, loaded once through the real loading path: probing and thumbnails cost
        // more than the checks that start from them.
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_shared.path())});
        QStringList paths;
        for (const char *name : {"A", "B", "C", "D", "E"}) {
            paths << m_shared.filePath(QLatin1String(name) + QStringLiteral(".mp4"));
            QVERIFY(QFile::copy(m_clip, paths.last()));
        }
        parts().clear();
        // A throwaway controller does the loading. Its parts land in the shared list, which is
        // checked for A to E, copied into m_loaded, and cleared.
        MergeVideoViewController loader;
        loader.addFiles(fileUrls(paths), false);
        ZV_STEP(waitForLoading());
        QCOMPARE(titles(), QStringLiteral("A,B,C,D,E"));
        m_loaded = parts();
        parts().clear();
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_output = m_dir->filePath("out");
        QDir().mkpath(m_output);
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(m_output);
        ZVSettings::setIsIRM(false);
        parts().clear();
        // The merged-video folder path is kept so cases can check that it is gone once a merge
        // ends; value() throws if the engine has no such folder.
        m_mergedFolder = engine().mergedVideoFolder().value();
        m_main = MainScreenStandIn();
        m_screen = new MergeVideoViewController;
        m_screen->resize(1000, 900);
        m_screen->show();
        m_screen->setGlobalTaskDelegate(&m_main);
    }

    void cleanup()
    {
        // Any running merge is cancelled before waiting up to 60000 ms for the ffmpeg runner to go
        // idle, so no session outlives the screen.
        if (m_screen->isMerging())
            m_screen->cancelMerge();
        QVERIFY(engine().ffmpegRunner().waitUntilIdle(60000));
        // A 20 ms wait processes events still queued before the screen is deleted.
        QTest::qWait(20);
        delete m_screen;
        parts().clear();
        // Merge state lives in the engine singleton, so it is reset after each case along with the
        // part list.
        engine().resetMergeState();
        delete m_dir;
    }

    void droppedVideosAppendInOrder()
    {
        // Three clips with different properties, whose titles include quotes and brackets; the
        // expected titles below are in load order.
        const QStringList clips = zvtest::makeDifferingClips(m_dir->path());
        QVERIFY(!clips.isEmpty());

        // Two drops, each followed by a wait, show that a later drop appends after the parts an
        // earlier one added.
        QVERIFY(dropFiles({clips.at(0), clips.at(1)}));
        ZV_STEP(waitForLoading());
        QVERIFY(dropFiles({clips.at(2)}));
        ZV_STEP(waitForLoading());
        QCOMPARE(titles(), QStringLiteral("Bob's [one],two's [vertical],three [22k]"));
        QCOMPARE(rowTitles(), titles());
        QVERIFY(m_screen->addFileView()->isHidden());
        QVERIFY(hudTexts(m_screen->mergeVideoView()).isEmpty());
        // At least one list change is reported for each drop.
        QVERIFY(m_main.listChanges >= 2);

        QCOMPARE(m_screen->table()->rowHeight(0), MergeVideoTableCellView::kRowHeight);
        MergeVideoTableCellView *row = m_screen->mergeVideoRow(1);
        // Merge rows hide their select button, in line with every part counting as selected: 3
        // here.
        QVERIFY(row->selectTaskBtn()->isHidden());
        QCOMPARE(row->videoFormat()->text(), QStringLiteral("MOV"));
        QCOMPARE(row->videoResolution()->text(), QStringLiteral("120x160"));
        QVERIFY(row->statusActionView()->isHidden() && row->runningActionView()->isHidden());
        QVERIFY(row->deleteBtn()->isEnabled());
        // Every part counts as selected; the page has no selection of its own.
        QCOMPARE(m_screen->selectedTaskCount(), 3);

        // Deleting a part that does not run takes it out at once.
        QTest::mouseClick(row->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(), QStringLiteral("Bob's [one],three [22k]"));
        QCOMPARE(rowTitles(), titles());
    }

    void dragReordersParts_data()
    {
        QTest::addColumn<QList<qsizetype>>("dragged");
        QTest::addColumn<qsizetype>("dropRow");
        QTest::addColumn<QString>("order");
        // Reading the rows: the dragged rows are removed and reinserted above dropRow in list
        // order. For example, "two down" moves A and C above E, giving B,D,A,C,E. "out of order"
        // lists {4,0} yet gives the same result as {0,4}. "onto itself" changes nothing.
        QTest::newRow("first down") << QList<qsizetype>{0} << qsizetype(3) << "B,C,A,D,E";
        QTest::newRow("last up") << QList<qsizetype>{4} << qsizetype(1) << "A,E,B,C,D";
        QTest::newRow("to the end") << QList<qsizetype>{1} << qsizetype(5) << "A,C,D,E,B";
        QTest::newRow("two down") << QList<qsizetype>{0, 2} << qsizetype(4) << "B,D,A,C,E";
        QTest::newRow("two up") << QList<qsizetype>{3, 4} << qsizetype(1) << "A,D,E,B,C";
        QTest::newRow("around the gap") << QList<qsizetype>{0, 4} << qsizetype(2) << "B,A,E,C,D";
        QTest::newRow("out of order") << QList<qsizetype>{4, 0} << qsizetype(2) << "B,A,E,C,D";
        QTest::newRow("onto itself") << QList<qsizetype>{2} << qsizetype(2) << "A,B,C,D,E";
    }

    void dragReordersParts()
    {
        QFETCH(QList<qsizetype>, dragged);
        QFETCH(qsizetype, dropRow);
        QFETCH(QString, order);
        ZV_STEP(takeLoadedParts({"A", "B", "C", "D", "E"}));

        // dragDataForRows builds the data the table would carry for those rows, without driving
        // the mouse.
        QVERIFY(dragTo(m_screen->table()->dragDataForRows(dragged), dropRow));
        QCOMPARE(titles(), order);
        // The rows follow the list, each knowing its new index.
        QCOMPARE(rowTitles(), order);
    }

    // Rows are picked as in any list, and a drag from a picked row takes every picked row along.
    void pickedRowsAreDraggedTogether()
    {
        loadCopies({"A", "B", "C", "D", "E"});
        TaskTableView *table = m_screen->table();
        using Rows = QList<qsizetype>;

        // A plain click picks one row, Ctrl adds a row, and Ctrl on a picked row removes it again.
        clickRow(0);
        clickRow(3, Qt::ControlModifier);
        clickRow(1, Qt::ControlModifier);
        QCOMPARE(table->selectedRows(), (Rows{0, 1, 3}));
        clickRow(1, Qt::ControlModifier);
        QCOMPARE(table->selectedRows(), (Rows{0, 3}));

        std::unique_ptr<QMimeData> carried = dragFromRow(3);
        QVERIFY(carried);
        // readIndexes is given the part count as its bound and returns the indexes the drag
        // carries; here these are both picked rows, although the drag began on row 3.
        QCOMPARE(ZVTaskPasteboardWriter::readIndexes(carried.get(), parts().size()), Rows({0, 3}));
        // Ending the drag did not undo the choice.
        QCOMPARE(table->selectedRows(), (Rows{0, 3}));
        // Dropped past the end (5), A and D move there in list order, giving B,C,E,A,D; they now
        // occupy rows 3 and 4.
        QVERIFY(dragTo(carried.release(), 5));
        QCOMPARE(titles(), QStringLiteral("B,C,E,A,D"));
        QCOMPARE(rowTitles(), titles());
        // The moved parts stay picked where they landed.
        QCOMPARE(table->selectedRows(), (Rows{3, 4}));

        // Shift extends from the last click; a drag from a row outside the choice takes that row.
        clickRow(0);
        // Shift extends from the last plain click at row 0 through row 2.
        clickRow(2, Qt::ShiftModifier);
        QCOMPARE(table->selectedRows(), (Rows{0, 1, 2}));
        carried = dragFromRow(4);
        QVERIFY(carried);
        QCOMPARE(ZVTaskPasteboardWriter::readIndexes(carried.get(), parts().size()), Rows{4});

        // A plain click on a picked row, without a drag, picks it alone.
        clickRow(0);
        clickRow(1, Qt::ShiftModifier);
        // Clicking row 1 plainly after a Shift range leaves only row 1 picked.
        clickRow(1);
        QCOMPARE(table->selectedRows(), Rows{1});
    }

    // Picks belong to their parts, not to row numbers: a delete, a reorder or a reload leaves
    // them on the parts that were picked.
    void picksFollowTheirParts()
    {
        ZV_STEP(takeLoadedParts({"A", "B", "C", "D", "E"}));
        TaskTableView *table = m_screen->table();
        using Rows = QList<qsizetype>;
        clickRow(1);
        clickRow(3, Qt::ControlModifier);
        QCOMPARE(table->selectedRows(), (Rows{1, 3}));

        QTest::mouseClick(m_screen->mergeVideoRow(0)->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(), QStringLiteral("B,C,D,E"));
        // Deleting A at row 0 moves the picks on B and D from rows 1 and 3 to rows 0 and 2.
        QCOMPARE(table->selectedRows(), (Rows{0, 2}));
        std::unique_ptr<QMimeData> carried = dragFromRow(2);
        QVERIFY(carried);
        QCOMPARE(ZVTaskPasteboardWriter::readIndexes(carried.get(), parts().size()), (Rows{0, 2}));

        // The picked parts dragged to the end stay picked there.
        QVERIFY(dragTo(carried.release(), 4));
        // B and D dropped at the end (4) give C,E,B,D, and the picks follow them to rows 2 and 3.
        QCOMPARE(titles(), QStringLiteral("C,E,B,D"));
        QCOMPARE(table->selectedRows(), (Rows{2, 3}));

        // A part loaded meanwhile, and a part deleted above the picks.
        ZV_STEP(loadCopies({"F"}));
        QCOMPARE(titles(), QStringLiteral("C,E,B,D,F"));
        QCOMPARE(table->selectedRows(), (Rows{2, 3}));
        QTest::mouseClick(m_screen->mergeVideoRow(1)->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(), QStringLiteral("C,B,D,F"));
        // Deleting E at row 1, above the picks, moves them from rows 2 and 3 to rows 1 and 2; the
        // reload that follows keeps them there.
        QCOMPARE(table->selectedRows(), (Rows{1, 2}));
        m_screen->reloadTable();
        QCOMPARE(table->selectedRows(), (Rows{1, 2}));

        // A deleted pick is no pick any more.
        QTest::mouseClick(m_screen->mergeVideoRow(2)->deleteBtn(), Qt::LeftButton);
        QCOMPARE(titles(), QStringLiteral("C,B,F"));
        // Deleting D removes its pick, leaving only B at row 1, which is then all a drag carries.
        QCOMPARE(table->selectedRows(), Rows{1});
        carried = dragFromRow(1);
        QVERIFY(carried);
        QCOMPARE(ZVTaskPasteboardWriter::readIndexes(carried.get(), parts().size()), Rows{1});
    }

    void dropsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("indexes");
        // Each row must be refused and leave A,B,C unchanged. "other view" comes from a second
        // table, "no origin" from data built without any table, and the "same view" rows replace
        // the index payload with bytes that are not a usable index list for three parts, such as 5
        // past the end.
        QTest::newRow("from another table") << "other view" << QByteArray();
        QTest::newRow("while a part runs") << "running" << QByteArray();
        QTest::newRow("index past the end") << "same view" << QByteArray("[0,5]");
        QTest::newRow("negative index") << "same view" << QByteArray("[-1]");
        QTest::newRow("fraction") << "same view" << QByteArray("[1.5]");
        QTest::newRow("not a list") << "same view" << QByteArray("3");
        QTest::newRow("empty list") << "same view" << QByteArray("[]");
        QTest::newRow("no origin") << "no origin" << QByteArray();
    }

    void dropsThatChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, indexes);
        ZV_STEP(takeLoadedParts({"A", "B", "C"}));
        const QString before = titles();

        QMimeData *data = nullptr;
        TaskTableView other;
        if (kind == QStringLiteral("other view")) {
            // A second table enabled for the same types, so only where the data came from sets it
            // apart from this table's own.
            other.enableRowDragging(ZVTaskPasteboardWriter::writableTypes(), m_screen);
            data = other.dragDataForRows({0});
        } else if (kind == QStringLiteral("no origin")) {
            data = ZVTaskPasteboardWriter::mimeData({ZVTaskPasteboardWriter(parts().at(0), 0)});
        } else {
            data = m_screen->table()->dragDataForRows({0});
            if (!indexes.isEmpty())
                data->setData(ZVTaskPasteboardWriter::kIndexType, indexes);
            // Marking part 1 Running is enough for the drop to be refused.
            if (kind == QStringLiteral("running"))
                parts()[1].status = ZVTaskStatus::Running;
        }
        // Every kind is dropped in the gap above row 2.
        QVERIFY(!dragTo(data, 2));
        QCOMPARE(titles(), before);
    }

    void repeatedIndexesMoveEachPartOnce()
    {
        ZV_STEP(takeLoadedParts({"A", "B", "C", "D"}));
        QMimeData *data = m_screen->table()->dragDataForRows({0});
        // The index list repeats 2. Dropped at the end (4), A and C each move once, in list order,
        // turning A,B,C,D into B,D,A,C.
        data->setData(ZVTaskPasteboardWriter::kIndexType, "[2,0,2]");
        QVERIFY(dragTo(data, 4));
        QCOMPARE(titles(), QStringLiteral("B,D,A,C"));
    }

    void rowsShowThePartsStatus_data()
    {
        QTest::addColumn<ZVTaskStatus>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("deletable");
        // label is the status text the row shows, where empty means the status view is hidden.
        // running means the running view shows, and deletable whether the delete button is
        // enabled. Only Waiting and Running rows cannot be deleted.
        QTest::newRow("ready") << ZVTaskStatus::Ready << QString() << false << true;
        QTest::newRow("waiting") << ZVTaskStatus::Waiting << qtTrId("Task.Action.Waiting") << false
                                 << false;
        QTest::newRow("running") << ZVTaskStatus::Running << QString() << true << false;
        QTest::newRow("completed")
                << ZVTaskStatus::Completed << qtTrId("Task.Action.Completed") << false << true;
        QTest::newRow("failed") << ZVTaskStatus::Failed << qtTrId("Task.Action.Failed") << false
                                << true;
    }

    void rowsShowThePartsStatus()
    {
        QFETCH(ZVTaskStatus, status);
        QFETCH(QString, label);
        QFETCH(bool, running);
        QFETCH(bool, deletable);
        ZV_STEP(takeLoadedParts({"A", "B"}));
        parts()[1].status = status;
        // The row is updated for the new status without a reload, and the checks are repeated on a
        // rebuilt row below.
        m_screen->updateTaskRow(1, status);

        MergeVideoTableCellView *row = m_screen->mergeVideoRow(1);
        QCOMPARE(row->statusActionView()->isHidden(), label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(row->statusLabel()->text(), label);
        QCOMPARE(row->runningActionView()->isHidden(), !running);
        QVERIFY(row->startActionView()->isHidden());
        QVERIFY(!row->cancelWaitingStackView()->isVisibleTo(row));
        QVERIFY(!row->openFileStackView()->isVisibleTo(row));
        QCOMPARE(row->deleteBtn()->isEnabled(), deletable);

        // A row built afresh shows the same.
        m_screen->reloadTable();
        QCOMPARE(m_screen->mergeVideoRow(1)->deleteBtn()->isEnabled(), deletable);
        // deleteTask follows the same rule as the button: one part is left when the row was
        // deletable, and both remain otherwise.
        m_screen->deleteTask(1);
        QCOMPARE(parts().size(), deletable ? 1 : 2);
    }

    void oneFormatForEveryPart()
    {
        ZV_STEP(takeLoadedParts({"A", "B"}));
        ZVTargetFormat format = parts().at(0).format;
        format.id = QStringLiteral("edited");
        // A Modify All choice made on the merge page sets the format on every part.
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoGeneralFormatEdited,
                                                   QVariant::fromValue(format),
                                                   forMergePage());
        QCOMPARE(parts().at(0).format.id, QStringLiteral("edited"));
        QCOMPARE(parts().at(1).format.id, QStringLiteral("edited"));
        // Another page's choice is not the merge page's, nor one that names no page.
        format.id = QStringLiteral("convert page");
        // Neither a choice for the convert page nor one without a page reaches the merge parts.
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoGeneralFormatEdited,
                                                   QVariant::fromValue(format),
                                                   forPage(ZVTaskType::ConvertVideo));
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoGeneralFormatEdited,
                                                   QVariant::fromValue(format));
        QCOMPARE(parts().at(1).format.id, QStringLiteral("edited"));
        // The one-row notification is not the merge page's.
        format.id = QStringLiteral("row");
        // Part 1 keeps the merge-page format, showing that the one-row notification is ignored
        // too.
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoFormatEdited,
                                                   QVariant::fromValue(format));
        QCOMPARE(parts().at(1).format.id, QStringLiteral("edited"));
    }

    // While a merge runs, its list is what is being made: nothing is added, deleted, moved or
    // given another format, also between two parts and during the join.
    void theListIsFixedWhileMerging()
    {
        // Long enough to be still transcoding when cancelled.
        const QString longClip = zvtest::makeVideo(m_dir->filePath("long.mp4"), 8);
        // The 8 in makeVideo gives a long clip, so the merge is still transcoding when it is
        // cancelled.
        QVERIFY(!longClip.isEmpty());
        m_screen->addFiles(fileUrls({longClip}), false);
        ZV_STEP(waitForLoading());
        ZV_STEP(loadCopies({"B"}));
        const QString before = titles();
        const QString formatBefore = parts().at(1).format.id;
        // Drag data taken before the merge starts, used later to show that data made earlier is
        // refused as well.
        const std::unique_ptr<QMimeData> earlierDrag(m_screen->table()->dragDataForRows({1}));

        // A second startMerge fails while the first is still running.
        QVERIFY(m_screen->startMerge(QUrl::fromLocalFile(m_output)));
        QVERIFY(!m_screen->startMerge(QUrl::fromLocalFile(m_output)));
        // Only the first part runs, with a live session id; the second waits.
        QCOMPARE(parts().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(parts().at(1).status, ZVTaskStatus::Waiting);
        QVERIFY(parts().at(0).ffmpegSessionId > 0);
        QCOMPARE(m_screen->runningTaskCount(), 1);

        // Nothing can be added: the drop is refused, and addFiles does not start loading.
        QVERIFY(!dropFiles({m_clip}));
        m_screen->addFiles(fileUrls({m_clip}), false);
        QVERIFY(!m_screen->isLoading());
        QVERIFY(!m_screen->mergeVideoRow(0)->deleteBtn()->isEnabled());
        QVERIFY(!m_screen->mergeVideoRow(1)->deleteBtn()->isEnabled());
        m_screen->deleteTask(1);
        // While merging, the table produces no drag data at all; the format posted below is
        // checked through formatBefore at the end.
        QVERIFY(!m_screen->table()->dragDataForRows({1}));
        ZVTargetFormat other = parts().at(0).format;
        other.id = QStringLiteral("other");
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoGeneralFormatEdited,
                                                   QVariant::fromValue(other),
                                                   forMergePage());

        // Between parts and during the join no part is Running; the list stays fixed all the same.
        parts()[0].status = ZVTaskStatus::Completed;
        // With no part Running, the screen still counts one running task, so the fixed list
        // depends on the merge being under way, not on the part statuses.
        QCOMPARE(m_screen->runningTaskCount(), 1);
        QMimeData files;
        files.setUrls(fileUrls({m_clip}));
        QVERIFY(!m_screen->mergeVideoView()->performDragOperation(&files));
        QVERIFY(!m_screen->acceptDrop(earlierDrag.get(), 0, TableDropOperation::Above, true));
        m_screen->deleteTask(1);
        parts()[0].status = ZVTaskStatus::Running;

        QCOMPARE(titles(), before);
        QCOMPARE(parts().at(1).format.id, formatBefore);

        // After a cancel, every part is Ready with session id -1, the runner has no live sessions,
        // the merged folder is gone and nothing was written to the output folder.
        m_screen->cancelMerge();
        QVERIFY(!m_screen->isMerging());
        QVERIFY(engine().ffmpegRunner().liveSessionIds().isEmpty());
        for (const ZVTask &part : std::as_const(parts())) {
            QCOMPARE(part.status, ZVTaskStatus::Ready);
            QCOMPARE(part.ffmpegSessionId, -1);
        }
        QVERIFY(!QFileInfo::exists(m_mergedFolder));
        QVERIFY(QDir(m_output).isEmpty());
        QVERIFY(m_screen->mergeVideoRow(1)->deleteBtn()->isEnabled());
    }

    void aFailingPartFailsTheWholeMerge()
    {
        // Usage events are logged to events.jsonl in the case folder and read back through
        // summary() at the end.
        zvtest::UsageEventLog events(m_dir->filePath("events.jsonl"));
        ZV_STEP(loadCopies({"A", "B", "C"}));
        // The second source is damaged after it was loaded.
        QFile damaged(parts().at(1).originalUrl.toLocalFile());
        // The source is overwritten with 4096 bytes of 'x' after it loaded, so loading succeeded
        // but transcoding this part fails.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();

        QVERIFY(m_screen->startMerge(QUrl::fromLocalFile(m_output)));
        // Up to 120000 ms for the merge to stop on its own.
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));
        QTest::qWait(20); // the message is shown from the main queue

        QCOMPARE(hudTexts(m_screen->mergeVideoView()), QStringList{qtTrId("HUDMsg.MergeFailed")});
        // The delegate was told of the finish exactly once.
        QCOMPARE(m_main.finished, 1);
        // The rows keep each part's outcome (A completed, B failed, C still waiting), while the
        // tasks themselves are reset to Ready with no target and no session.
        QCOMPARE(m_screen->mergeVideoRow(0)->statusLabel()->text(),
                 qtTrId("Task.Action.Completed"));
        QCOMPARE(m_screen->mergeVideoRow(1)->statusLabel()->text(), qtTrId("Task.Action.Failed"));
        QCOMPARE(m_screen->mergeVideoRow(2)->statusLabel()->text(), qtTrId("Task.Action.Waiting"));
        for (const ZVTask &part : std::as_const(parts())) {
            QCOMPARE(part.status, ZVTaskStatus::Ready);
            QVERIFY(!part.targetUrl);
            QCOMPARE(part.ffmpegSessionId, -1);
        }
        // The engine drops its merge targets and its list of converted pieces, and leaves no
        // merged folder and no output behind.
        QVERIFY(!engine().mergeTargetFolderURL && !engine().mergedTargetURL);
        QVERIFY(engine().mergeConvertedVideoURLList.isEmpty());
        QVERIFY(!QFileInfo::exists(m_mergedFolder));
        QVERIFY(QDir(m_output).isEmpty());
        QVERIFY(events.summary().contains(QStringLiteral("Merge_Video_Result:action=failed")));
        QVERIFY(events.summary().contains(QStringLiteral("Merge_Video_Failed")));
        // The run is over: the parts can be changed again.
        QVERIFY(m_screen->mergeVideoRow(2)->deleteBtn()->isEnabled());
    }
};

ZV_TEST_MAIN(tst_MergeVideoScreen)
#include "tst_MergeVideoScreen.moc"
