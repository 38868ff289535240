#include "support/ActiveWindow.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "screens/TaskViewController.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/ToolboxTableCellView.h"
#include "shell/ToolboxViewController.h"
#include "support/MainWindowRows.h"
#include "support/TaskScreenDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

constexpr int kRows = 8;

// A place the focus stopped at: the row, and the control's place in it.
struct Stop
{
    qsizetype row = -1;
    QRect place;
    bool operator==(const Stop &other) const = default;
};

void pressTab(bool forward)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::processEvents();
}

// The row whose widget holds the widget, or -1.
qsizetype rowHolding(TaskTableView *table, const QWidget *widget)
{
    for (qsizetype row = 0; row < table->numberOfRows(); ++row) {
        QWidget *cell = table->viewAtRow(row, false);
        if (cell && cell->isAncestorOf(widget))
            return row;
    }
    return -1;
}

// The controls of a row that take the focus from the keyboard.
QSet<QWidget *> keyboardControls(QWidget *cell)
{
    QSet<QWidget *> controls;
    for (QWidget *child : cell->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(cell) && child->isEnabled())
            controls.insert(child);
    }
    return controls;
}

} // namespace

// Tab and Shift+Tab go through the rows of a task list in the main window, one control after the
// other, and on to the bars around the list.
class tst_TaskListKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void tabGoesThroughEveryRow_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 640), QSize(1280, 800)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("convert video" + at)) << ZVTaskType::ConvertVideo << size;
            QTest::newRow(qPrintable("compress video" + at)) << ZVTaskType::CompressVideo << size;
            QTest::newRow(qPrintable("merge video" + at)) << ZVTaskType::MergeVideo << size;
            QTest::newRow(qPrintable("convert audio" + at)) << ZVTaskType::ConvertAudio << size;
        }
    }

    void tabGoesThroughEveryRow()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(QSize, size);
        ZVConverterManager &manager = ZVConverterManager::shared();
        manager.tasks(type) = zvtest::readyTasks(type, kRows);
        MainWindowController window(nullptr, manager);
        QVERIFY(zvtest::showActive(window, size));
        MainViewController *main = window.mainViewController();
        TaskViewController *screen = zvtest::showRows(main, type);
        QVERIFY(screen);
        TaskTableView *table = screen->table();
        QTRY_VERIFY(table->isVisible() && table->viewport()->height() > 0);
        // The rows do not all fit: the list has to scroll to show the focused one.
        QVERIFY(table->verticalScrollBar()->maximum() > 0);

        main->addFolderBtn()->setFocus(Qt::TabFocusReason);
        QList<Stop> forward;
        QHash<qsizetype, QSet<QWidget *>> visited;
        for (int press = 0; press < 20 * kRows; ++press) {
            ZV_STEP(pressTab(true));
            QWidget *focused = QApplication::focusWidget();
            const qsizetype row = rowHolding(table, focused);
            if (row < 0)
                break;
            QWidget *cell = table->viewAtRow(row, false);
            // The rows are visited in order, each row's controls one after the other.
            QVERIFY2(forward.isEmpty() || row == forward.last().row
                             || row == forward.last().row + 1,
                     qPrintable(QString::number(row)));
            if (forward.isEmpty() || row != forward.last().row) {
                QCheckBox *box = static_cast<TaskTableCellView *>(cell)->selectTaskBtn();
                if (box->isVisibleTo(cell))
                    QCOMPARE(focused, box);
                if (!forward.isEmpty()) {
                    auto *before = static_cast<TaskTableCellView *>(
                            table->viewAtRow(forward.last().row, false));
                    QCOMPARE(visited.value(forward.last().row), keyboardControls(before));
                }
            }
            QVERIFY2(!visited[row].contains(focused), "a control was visited twice");
            visited[row].insert(focused);
            // The focused control is in sight.
            const QRect shown(focused->mapTo(table->viewport(), QPoint()), focused->size());
            QVERIFY2(table->viewport()->rect().contains(shown),
                     qPrintable(QStringLiteral("row %1").arg(row)));
            forward << Stop{row, QRect(focused->mapTo(cell, QPoint()), focused->size())};
        }
        QVERIFY(!forward.isEmpty());
        QCOMPARE(forward.last().row, qsizetype(kRows - 1));
        auto *lastCell = static_cast<TaskTableCellView *>(table->viewAtRow(kRows - 1, false));
        QCOMPARE(visited.value(kRows - 1), keyboardControls(lastCell));
        // Past the last row, the footer bar.
        QWidget *footerFirst = nullptr;
        for (QWidget *button : {main->selectAllBtn(),
                                main->cancelAllBtn(),
                                main->modifyAllBtn(),
                                main->deleteAllBtn(),
                                main->startAllBtn()}) {
            if (!footerFirst && button->isVisible() && button->isEnabled())
                footerFirst = button;
        }
        QVERIFY(footerFirst);
        QCOMPARE(QApplication::focusWidget(), footerFirst);

        // Shift+Tab walks the same way back, and on to the header bar.
        QList<Stop> backward;
        for (int press = 0; press <= forward.size(); ++press) {
            ZV_STEP(pressTab(false));
            QWidget *focused = QApplication::focusWidget();
            const qsizetype row = rowHolding(table, focused);
            if (row < 0)
                break;
            const QRect shown(focused->mapTo(table->viewport(), QPoint()), focused->size());
            QVERIFY(table->viewport()->rect().contains(shown));
            backward.prepend(Stop{row,
                                  QRect(focused->mapTo(table->viewAtRow(row, false), QPoint()),
                                        focused->size())});
        }
        QCOMPARE(backward, forward);
        QCOMPARE(QApplication::focusWidget(), main->addFolderBtn());

        // The window's own order passes the rows by: Shift+Tab from its first stop goes round
        // to its last, not into a row.
        main->leftMenuTable()->setFocus(Qt::TabFocusReason);
        ZV_STEP(pressTab(false));
        QCOMPARE(rowHolding(table, QApplication::focusWidget()), -1);
        QVERIFY(QApplication::focusWidget() != main->leftMenuTable());

        // Space ticks the row that shows the focus, not the first one.
        if (type == ZVTaskType::MergeVideo) {
            manager.tasks(type).clear();
            return;
        }
        for (int press = 0; press < 200; ++press) {
            ZV_STEP(pressTab(true));
            if (rowHolding(table, QApplication::focusWidget()) == 3)
                break;
        }
        auto *third = static_cast<TaskTableCellView *>(table->viewAtRow(3, false));
        QCOMPARE(QApplication::focusWidget(), third->selectTaskBtn());
        QTest::keyClick(third->selectTaskBtn(), Qt::Key_Space);
        QVERIFY(third->selectTaskBtn()->isChecked());
        QCOMPARE(screen->selection(), QSet<QString>({manager.tasks(type).at(3).id}));

        manager.tasks(type).clear();
        screen->selection().clear();
    }

    // The toolbox holds no tasks, yet Tab goes through its rows as through a task list: every
    // Open button in order, each in sight, then out of the list to the left menu, whose arrow keys
    // lead to another page; Shift+Tab comes back through the rows from the last one.
    void tabGoesThroughTheToolbox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x640") << QSize(1024, 640);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void tabGoesThroughTheToolbox()
    {
        QFETCH(QSize, size);
        MainWindowController window(nullptr, ZVConverterManager::shared());
        QVERIFY(zvtest::showActive(window, size));
        MainViewController *main = window.mainViewController();
        constexpr int kToolboxRow = 5;
        main->selectMenuRow(kToolboxRow);
        auto *page = qobject_cast<ToolboxViewController *>(main->page(kToolboxRow));
        QVERIFY(page);
        TaskTableView *table = page->toolboxTable();
        QTRY_VERIFY(table->isVisible() && zvtest::rowsInSightHaveViews(table));
        const qsizetype rows = table->numberOfRows();
        QCOMPARE(rows, 8);
        QVERIFY(table->verticalScrollBar()->maximum() > 0);
        const auto openRow = [table](QWidget *focused) -> qsizetype {
            const qsizetype row = rowHolding(table, focused);
            auto *cell = static_cast<ToolboxTableCellView *>(table->viewAtRow(row, false));
            return cell && cell->clickBtn() == focused ? row : -1;
        };
        const auto inSight = [table](QWidget *focused) {
            const QRect shown(focused->mapTo(table->viewport(), QPoint()), focused->size());
            return table->viewport()->rect().contains(shown);
        };

        main->leftMenuTable()->setFocus(Qt::TabFocusReason);
        for (qsizetype row = 0; row < rows; ++row) {
            ZV_STEP(pressTab(true));
            QCOMPARE(openRow(QApplication::focusWidget()), row);
            QVERIFY2(inSight(QApplication::focusWidget()), qPrintable(QString::number(row)));
        }
        // Out of the list, round to the left menu, without another stop in the rows.
        for (int press = 0; press < 6 && QApplication::focusWidget() != main->leftMenuTable();
             ++press) {
            ZV_STEP(pressTab(true));
            QCOMPARE(rowHolding(table, QApplication::focusWidget()), -1);
        }
        QCOMPARE(QApplication::focusWidget(), main->leftMenuTable());

        // Back from the left menu: the last row first, then every row up to the first.
        QWidget *menu = main->leftMenuTable();
        for (int press = 0; press < 6 && rowHolding(table, QApplication::focusWidget()) < 0;
             ++press)
            ZV_STEP(pressTab(false));
        for (qsizetype row = rows - 1; row >= 0; --row) {
            QCOMPARE(openRow(QApplication::focusWidget()), row);
            QVERIFY2(inSight(QApplication::focusWidget()), qPrintable(QString::number(row)));
            ZV_STEP(pressTab(false));
        }
        QCOMPARE(rowHolding(table, QApplication::focusWidget()), -1);
        for (int press = 0; press < 6 && QApplication::focusWidget() != menu; ++press)
            ZV_STEP(pressTab(false));
        QCOMPARE(QApplication::focusWidget(), menu);

        // The menu leads away from the page.
        QTest::keyClick(menu, Qt::Key_Up);
        QCOMPARE(main->selectedMenuRow(), kToolboxRow - 1);
        QCOMPARE(main->mainTabView()->currentWidget(), main->page(kToolboxRow - 1));
    }

    // A row whose control has the focus keeps its widget while the list scrolls far past it: the
    // focus stays on that row's control, and Tab goes on from there, bringing the row back.
    void focusedRowKeepsItsWidgetWhileScrolledAway()
    {
        constexpr int kManyRows = 60;
        constexpr ZVTaskType type = ZVTaskType::ConvertVideo;
        ZVConverterManager &manager = ZVConverterManager::shared();
        manager.tasks(type) = zvtest::readyTasks(type, kManyRows);
        const auto clear = qScopeGuard([&manager] { manager.tasks(type).clear(); });
        MainWindowController window(nullptr, manager);
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        MainViewController *main = window.mainViewController();
        TaskViewController *screen = zvtest::showRows(main, type);
        QVERIFY(screen);
        TaskTableView *table = screen->table();
        QTRY_VERIFY(table->isVisible() && zvtest::rowsInSightHaveViews(table));

        // The focus on row 1's check box.
        main->addFolderBtn()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 40 && rowHolding(table, QApplication::focusWidget()) != 1;
             ++press)
            ZV_STEP(pressTab(true));
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(rowHolding(table, focused), 1);
        auto *cell = static_cast<TaskTableCellView *>(table->viewAtRow(1, false));
        QCOMPARE(focused, cell->selectTaskBtn());
        const QString taskOfRow = manager.tasks(type).at(1).id;
        QCOMPARE(cell->taskId(), taskOfRow);

        // Down to the end and half way back: far more rows come into sight than widgets are kept.
        QScrollBar *bar = table->verticalScrollBar();
        for (const int to :
             {bar->maximum() / 3, 2 * bar->maximum() / 3, bar->maximum(), bar->maximum() / 2}) {
            bar->setValue(to);
            QTRY_VERIFY(zvtest::rowsInSightHaveViews(table));
        }
        QVERIFY(table->rowAt(0) > 20);
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(rowHolding(table, focused), 1);
        QCOMPARE(cell->taskId(), taskOfRow);

        ZV_STEP(pressTab(true));
        QWidget *next = QApplication::focusWidget();
        QCOMPARE(rowHolding(table, next), 1);
        QVERIFY(next != focused);
        const QRect shown(next->mapTo(table->viewport(), QPoint()), next->size());
        QVERIFY(table->viewport()->rect().contains(shown));
    }
};

ZV_TEST_MAIN(tst_TaskListKeyboard)
#include "tst_TaskListKeyboard.moc"
