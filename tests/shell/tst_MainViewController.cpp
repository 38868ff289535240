/*
 * Checks how MainViewController ties its six-row left menu, its stacked pages and its header and
 * footer bars to the task screens placed on the first four rows. Main builds a shown controller
 * with a FakeScreen on each task row. FakeScreen::load and select change its counts and then
 * report through globalTaskDelegate, and the controller answers by reading those counts back.
 * Main::bars turns the visibility and enabled state of every bar control into one short string, so
 * a test can check the whole bar state in one comparison. Tests drive the controller by mouse
 * clicks on rows and buttons, by loading and finish notifications, and by setPage. The selected
 * row is kept in ZVSettings between cases.
 */
#include "support/TestMain.h"

#include "kit/FlatButton.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/NamedColors.h"
#include "screens/TaskScreen.h"
#include "shell/LeftMenuCellView.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainFooterActionView.h"
#include "shell/MainHeaderActionView.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"

#include <QLabel>
#include <QStackedWidget>

using Type = std::optional<ZVTaskType>;
// Registers std::optional<ZVTaskType> with Qt's meta-type system under the alias used for the
// per-row expected types.
Q_DECLARE_METATYPE(Type)

namespace {

// A task page with a list of its own: task i is selected when its bit is set.
class FakeScreen : public QWidget, public TaskScreen
{
public:
    // The type fixed here is what taskType returns; pagesAreReplacedAndScreensCheckedByType shows
    // that setPage gives a delegate only when it matches the row's type.
    explicit FakeScreen(ZVTaskType type)
        : m_type(type)
    {}

    ZVTaskType taskType() const override { return m_type; }
    // Each call is kept as a (files, folders) pair, so a test can tell which add button asked for
    // which panel.
    void showOpenPanel(bool files, bool folders) override { panels.append({files, folders}); }
    void addFiles(const QList<QUrl> &urls, bool) override { added += urls; }
    void updateEmptyViews() override {}
    qsizetype taskCount() const override { return tasks; }
    qsizetype selectedTaskCount() const override { return selected; }
    qsizetype runningTaskCount() const override { return running; }
    // Select-all sets the selection to the current task count and deselect sets it to zero; clicks
    // on the footer's select-all box end here.
    void setAllTasksSelected(bool on) override { selected = on ? tasks : 0; }

    // The screen's own changes, reported as a screen does.
    void load(qsizetype count)
    {
        // The count changes before the report because the controller reads it back through
        // taskCount while it handles the report.
        tasks = count;
        globalTaskDelegate()->taskListDidChange(m_type);
    }
    void select(qsizetype count)
    {
        // As in load, the new selection count is in place before the controller is told.
        selected = count;
        globalTaskDelegate()->selectionDidChange(m_type);
    }

    // These counts are public so a test can set them without a report; a later report or row
    // switch is what makes the bars read them.
    qsizetype tasks = 0;
    qsizetype selected = 0;
    qsizetype running = 0;
    QList<QPair<bool, bool>> panels;
    QList<QUrl> added;

private:
    ZVTaskType m_type;
};

// Records each bulk action as one word in a list owned by the test, so the order in which the bar
// buttons reach it can be compared.
class FakeActions : public BulkTaskActions
{
public:
    explicit FakeActions(QStringList *calls)
        : m_calls(calls)
    {}
    void startAllTasks() override { m_calls->append(QStringLiteral("start")); }
    void cancelAllTasks() override { m_calls->append(QStringLiteral("cancel")); }
    void deleteAllTasks() override { m_calls->append(QStringLiteral("delete")); }
    void showModifyAllMenu(QWidget *) override { m_calls->append(QStringLiteral("modify")); }
    void taskDidFinish(ZVTaskType type) override
    {
        // The type goes in as its integer value: a ConvertAudio finish is recorded as "finished 2"
        // in buttonsReachTheScreenAndTheBulkActions.
        m_calls->append(QStringLiteral("finished %1").arg(int(type)));
    }

private:
    // Not owned; the list belongs to the calling test.
    QStringList *m_calls;
};

// A shown main screen with a fake screen on each of the four task rows.
struct Main
{
    MainViewController view;
    // Non-owning pointers, indexed by menu row; Main never deletes them.
    FakeScreen *screens[4] = {};

    // The row goes into settings before show(), which is when a controller takes its stored row (a
    // new one reports row -1 until shown).
    explicit Main(int startRow = 0)
    {
        ZVSettings::setSelectedMenuItem(startRow);
        const ZVTaskType types[] = {ZVTaskType::ConvertVideo,
                                    ZVTaskType::CompressVideo,
                                    ZVTaskType::MergeVideo,
                                    ZVTaskType::ConvertAudio};
        // The types must follow the controller's own row order, because screen(type) finds a
        // screen through rowOfTaskType.
        for (int row = 0; row < 4; ++row) {
            screens[row] = new FakeScreen(types[row]);
            view.setPage(row, screens[row], screens[row]);
        }
        view.resize(1080, 720);
        view.show();
        // Clicks, grabs and layout checks need a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    FakeScreen &screen(ZVTaskType type)
    {
        return *screens[MainViewController::rowOfTaskType(type)];
    }

    void clickRow(int row)
    {
        // The click lands in the centre of the row's rectangle in viewport coordinates, so it goes
        // through the table's own selection handling as a user's click would.
        LeftMenuTable *menu = view.leftMenuTable();
        QTest::mouseClick(menu->viewport(),
                          Qt::LeftButton,
                          {},
                          menu->visualItemRect(menu->item(row, 0)).center());
    }

    // What the bars show, as one line: each control's letter when it shows, upper case when it is
    // also enabled. S select-all box and counter, A Start All, C Cancel All, M Modify All,
    // D Delete All, F/G add file/add folder; "-" for a hidden bar.
    QString bars() const
    {
        // A hidden control adds nothing to the string. For example "FG|Samd" means both add
        // buttons are enabled, the box is enabled, Start, Modify and Delete All show but are
        // disabled, and Cancel All is hidden.
        auto mark = [](QWidget *w, QChar letter) {
            if (w->isHidden())
                return QString();
            return QString(w->isEnabled() ? letter.toUpper() : letter.toLower());
        };
        // A hidden bar yields "-" without its controls being looked at.
        QString header = view.headerActionView()->isHidden()
                                 ? QStringLiteral("-")
                                 : mark(view.addFileBtn(), u'f') + mark(view.addFolderBtn(), u'g');
        QString footer = view.footerActionView()->isHidden()
                                 ? QStringLiteral("-")
                                 : mark(view.selectAllBtn(), u's') + mark(view.startAllBtn(), u'a')
                                           + mark(view.cancelAllBtn(), u'c')
                                           + mark(view.modifyAllBtn(), u'm')
                                           + mark(view.deleteAllBtn(), u'd');
        return header + QLatin1Char('|') + footer;
    }
};

// Looks up the translated text by id, so the checks follow whatever translation is loaded.
QString text(const char *key)
{
    return qtTrId(key);
}

} // namespace

class tst_MainViewController : public QObject
{
    Q_OBJECT
private slots:
    // Each row is clicked once in a mixed order, so every switch starts from a different row; rows
    // 4 and 5 have no task type.
    void menuRowsShowTheirPagesAndAreRemembered()
    {
        Main main;
        LeftMenuTable *menu = main.view.leftMenuTable();
        QCOMPARE(menu->width(), 200);
        // A fixed 200-pixel-wide menu with six rows, each 50 pixels high.
        QCOMPARE(menu->rowCount(), 6);
        const Type types[] = {ZVTaskType::ConvertVideo,
                              ZVTaskType::CompressVideo,
                              ZVTaskType::MergeVideo,
                              ZVTaskType::ConvertAudio,
                              std::nullopt,
                              std::nullopt};
        // The order ends on row 0, which the pixel check and the click below the rows both expect
        // to be selected.
        for (int row : {3, 5, 1, 4, 2, 0}) {
            main.clickRow(row);
            QCOMPARE(main.view.selectedMenuRow(), row);
            QCOMPARE(main.view.mainTabView()->currentWidget(), main.view.page(row));
            QCOMPARE(main.view.currentTaskType(), types[row]);
            QCOMPARE(ZVSettings::selectedMenuItem(), row);
            QCOMPARE(menu->rowHeight(row), 50);
            QCOMPARE(menu->cellView(row)->menuTitle()->text(), leftMenuTitles()[row]);
            QVERIFY(menu->cellView(row)->isSelected());
            // Only rows with a task type are checked against the page title label.
            if (types[row])
                QCOMPARE(main.view.pageTitleLabel()->text(), leftMenuTitles()[row]);
        }
        // The selected row is painted with the gradient's start on its left, the others with the
        // menu's background.
        const QImage painted = menu->viewport()->grab().toImage();
        // A summed channel difference under 12 allows small rendering differences.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
                   < 12;
        };
        // Pixel (1, 25) is at the left edge, halfway down row 0, the selected row.
        QVERIFY(near(painted.pixelColor(1, 25),
                     *NamedColors::color(QStringLiteral("ColorMenuGradientStart"))));
        // y = 3 * 50 + 25 = 175 is the middle of row 3, which is not selected.
        QVERIFY(near(painted.pixelColor(1, 3 * 50 + 25),
                     *NamedColors::color(QStringLiteral("ColorMenuBG"))));

        // A click beside the rows keeps the page.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, QPoint(100, 6 * 50 + 40));
        // y = 6 * 50 + 40 = 340 lies below the last row, which ends at 300.
        QCOMPARE(main.view.selectedMenuRow(), 0);
    }

    // Only an integer from 0 to 5 is kept; 7, -1 and the string "3" all fall back to row 0, even
    // though that string would convert to a number.
    void newMainScreenOpensOnTheStoredRow_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("row");
        QTest::newRow("merge") << QVariant(2) << 2;
        QTest::newRow("toolbox") << QVariant(5) << 5;
        QTest::newRow("beyond the menu") << QVariant(7) << 0;
        QTest::newRow("negative") << QVariant(-1) << 0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("3")) << 0;
    }

    void newMainScreenOpensOnTheStoredRow()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, row);
        // The raw value goes through ZVDefaults rather than the typed ZVSettings setter, so values
        // of the wrong kind or out of range can be stored.
        ZVDefaults::writeValue(stored, SettingsKey::SelectedMenuItem);
        MainWindowController window;
        MainViewController *view = window.mainViewController();
        QCOMPARE(window.centralWidget(), view);
        // The stored row is not applied before the window is shown.
        QCOMPARE(view->selectedMenuRow(), -1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(view->selectedMenuRow(), row);
        QCOMPARE(view->mainTabView()->currentIndex(), row);
        // The corrected row is written back, so 7 stored reads back as 0.
        QCOMPARE(ZVSettings::selectedMenuItem(), row);
    }

    void barsFollowTheListAndTheSelection()
    {
        Main main(0);
        FakeScreen &video = main.screen(ZVTaskType::ConvertVideo);
        // A fresh page: both bars, no box, no Start All, no Modify All, Delete All disabled.
        QCOMPARE(main.bars(), QStringLiteral("FG|d"));
        // These heights are the 80 and 60 that pagesDifferInTheirBars subtracts from the page
        // height.
        QCOMPARE(main.view.headerActionView()->height(), 80);
        QCOMPARE(main.view.footerActionView()->height(), 60);

        // Five tasks with none selected: the box appears enabled, and Start, Modify and Delete All
        // show but stay disabled.
        video.load(5);
        QCOMPARE(main.bars(), QStringLiteral("FG|Samd"));
        QCOMPARE(main.view.selectLabel()->text(), text("MainUI.SelectAllLabel.Title"));
        QCOMPARE(main.view.startAllBtn()->text(), text("MainUI.Action.StartAll"));
        QCOMPARE(main.view.modifyAllBtn()->text(), text("MainUI.Action.ModifyAll"));
        QVERIFY(!main.view.selectAllBtn()->isOn());

        // Two of five selected: the actions are enabled, the counter reads "2 / 5" and the box is
        // on with its partial image.
        video.select(2);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        QCOMPARE(main.view.selectLabel()->text(), QStringLiteral("2 / 5"));
        QVERIFY(main.view.selectAllBtn()->isOn());
        QCOMPARE(main.view.footerActionView()->selectAllImageName(),
                 QStringLiteral("checkbox_checked_part"));

        // The partial look is the on state: a click switches it off and empties the selection.
        QTest::mouseClick(main.view.selectAllBtn(), Qt::LeftButton);
        // setAllTasksSelected(false) emptied the screen's selection.
        QCOMPARE(video.selected, 0);
        QVERIFY(!main.view.selectAllBtn()->isOn());
        QCOMPARE(main.view.selectLabel()->text(), text("MainUI.SelectAllLabel.Title"));
        QCOMPARE(main.bars(), QStringLiteral("FG|Samd"));

        // From off, a click selects all: setAllTasksSelected(true) sets the selection to the task
        // count of 5.
        QTest::mouseClick(main.view.selectAllBtn(), Qt::LeftButton);
        QCOMPARE(video.selected, 5);
        QVERIFY(main.view.selectAllBtn()->isOn());
        QCOMPARE(main.view.footerActionView()->selectAllImageName(),
                 QStringLiteral("checkbox_checked"));
        QCOMPARE(main.view.selectLabel()->text(), QStringLiteral("5 / 5"));
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));

        // A selection larger than the list changes nothing.
        video.select(6);
        QCOMPARE(main.view.selectLabel()->text(), QStringLiteral("5 / 5"));

        // The last task deleted: box and counter go, Delete All stays, disabled.
        video.selected = 0;
        video.load(0);
        QCOMPARE(main.bars(), QStringLiteral("FG|d"));
    }

    void pagesDifferInTheirBars()
    {
        Main main(0);
        // Counts are set with no report; each row click below reads them again from that row's
        // screen.
        for (FakeScreen *screen : main.screens) {
            screen->tasks = 3;
            screen->selected = 1;
        }
        main.clickRow(1);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAD")); // compress: no Modify All

        main.clickRow(3);
        // The audio row shows the full footer, Modify All included.
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));

        // Merge: every task counts as selected, no box; Start and Modify in their short form.
        main.clickRow(2);
        QCOMPARE(main.bars(), QStringLiteral("FG|AMD"));
        QCOMPARE(main.view.startAllBtn()->text(), text("MainUI.Action.Start"));
        QCOMPARE(main.view.modifyAllBtn()->text(), text("MainUI.Action.Modify"));
        FakeScreen &merge = main.screen(ZVTaskType::MergeVideo);
        // One task makes no difference on the merge page.
        merge.load(1);
        QCOMPARE(main.bars(), QStringLiteral("FG|AMD"));

        // A running merge shows Cancel All and locks the add buttons, also after a page switch.
        merge.running = 1;
        // The load report is what makes the controller read the running count of 1.
        merge.load(1);
        QCOMPARE(main.bars(), QStringLiteral("fg|CMD"));
        // Switching away and back works the bars out again from each screen's counts, and running
        // is still 1 on the merge screen.
        main.clickRow(0);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        main.clickRow(2);
        QCOMPARE(main.bars(), QStringLiteral("fg|CMD"));
        // running must be 0 before taskDidFinish, which reads it again to bring back Start All and
        // the add buttons.
        merge.running = 0;
        main.view.taskDidFinish(ZVTaskType::MergeVideo);
        QCOMPARE(main.bars(), QStringLiteral("FG|AMD"));

        // The pages without a list have no bars, and the page takes their room.
        for (int row : {4, 5}) {
            main.clickRow(row);
            QCOMPARE(main.bars(), QStringLiteral("-|-"));
            QCOMPARE(main.view.currentTaskType(), Type());
            // QTRY_COMPARE waits for the layout pass that follows hiding the bars.
            QTRY_COMPARE(main.view.mainTabView()->height(), main.view.height());
        }
        main.clickRow(0);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        // 80 and 60 are the header and footer heights checked in barsFollowTheListAndTheSelection.
        QTRY_COMPARE(main.view.mainTabView()->height(), main.view.height() - 80 - 60);
    }

    void loadingLocksTheControlsUntilItEnds()
    {
        Main main(0);
        FakeScreen &video = main.screen(ZVTaskType::ConvertVideo);
        video.load(4);
        video.select(2);
        // While the page loads, every bar control is disabled and the menu too.
        main.view.loadingStateDidChange(ZVTaskType::ConvertVideo, true);
        QCOMPARE(main.bars(), QStringLiteral("fg|samd"));
        QVERIFY(!main.view.leftMenuTable()->isEnabled());
        // Reports during the run keep the lock.
        video.load(5);
        video.select(3);
        QCOMPARE(main.bars(), QStringLiteral("fg|samd"));

        // Ending the loading enables the controls again, and the counter shows the counts that
        // arrived meanwhile, 3 of 5.
        main.view.loadingStateDidChange(ZVTaskType::ConvertVideo, false);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        QVERIFY(main.view.leftMenuTable()->isEnabled());
        QCOMPARE(main.view.selectLabel()->text(), QStringLiteral("3 / 5"));
    }

    // Each page is locked by its own loading only: the end of one page's loading does not unlock
    // another page that still loads, whichever page is shown meanwhile.
    void eachPageIsLockedByItsOwnLoading()
    {
        // Starts on row 2, the merge page, which has no select-all box.
        Main main(2);
        main.screen(ZVTaskType::ConvertVideo).load(1);
        main.screen(ZVTaskType::ConvertVideo).select(1);
        main.screen(ZVTaskType::MergeVideo).load(2);
        main.view.loadingStateDidChange(ZVTaskType::MergeVideo, true);
        QCOMPARE(main.bars(), QStringLiteral("fg|amd"));
        QVERIFY(!main.view.leftMenuTable()->isEnabled());

        // Files opened with the application show their page, which loads and settles; the menu
        // waits for the merge page too.
        main.view.selectMenuRow(0);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        main.view.loadingStateDidChange(ZVTaskType::ConvertVideo, true);
        QCOMPARE(main.bars(), QStringLiteral("fg|samd"));
        main.view.loadingStateDidChange(ZVTaskType::ConvertVideo, false);
        QCOMPARE(main.bars(), QStringLiteral("FG|SAMD"));
        // The convert page is free again, but the menu stays disabled because the merge page still
        // loads.
        QVERIFY(!main.view.leftMenuTable()->isEnabled());

        main.view.selectMenuRow(2);
        QCOMPARE(main.view.currentTaskType(), ZVTaskType::MergeVideo);
        QCOMPARE(main.bars(), QStringLiteral("fg|amd"));
        QVERIFY(!main.view.leftMenuTable()->isEnabled());
        main.view.loadingStateDidChange(ZVTaskType::MergeVideo, false);
        QCOMPARE(main.bars(), QStringLiteral("FG|AMD"));
        // With no page loading, the menu is enabled again.
        QVERIFY(main.view.leftMenuTable()->isEnabled());
    }

    void reportsAboutAnotherPageLeaveTheBars()
    {
        Main main(0);
        FakeScreen &audio = main.screen(ZVTaskType::ConvertAudio);
        audio.load(4);
        audio.select(4);
        // Row 0 is shown, so its own empty state stays on the bars.
        QCOMPARE(main.bars(), QStringLiteral("FG|d"));
        QCOMPARE(main.view.selectLabel()->text(), text("MainUI.SelectAllLabel.Title"));
        // Switching to the audio row picks up the counts it reported while hidden.
        main.clickRow(3);
        QCOMPARE(main.view.selectLabel()->text(), QStringLiteral("4 / 4"));
    }

    void buttonsReachTheScreenAndTheBulkActions()
    {
        Main main(2);
        QStringList calls;
        // The controller takes ownership of the actions through the unique_ptr.
        main.view.setBulkTaskActions(std::make_unique<FakeActions>(&calls));
        FakeScreen &merge = main.screen(ZVTaskType::MergeVideo);
        // On the merge page every task counts as selected, so two tasks enable the bulk buttons
        // without any selection step.
        merge.load(2);

        QTest::mouseClick(main.view.addFileBtn(), Qt::LeftButton);
        QTest::mouseClick(main.view.addFolderBtn(), Qt::LeftButton);
        // The add file button asks for files only and the add folder button for folders only.
        QCOMPARE(merge.panels, (QList<QPair<bool, bool>>{{true, false}, {false, true}}));

        QTest::mouseClick(main.view.startAllBtn(), Qt::LeftButton);
        QTest::mouseClick(main.view.modifyAllBtn(), Qt::LeftButton);
        QTest::mouseClick(main.view.deleteAllBtn(), Qt::LeftButton);
        // A reported running task shows Cancel All, which was hidden until then.
        merge.running = 1;
        merge.load(2);
        QTest::mouseClick(main.view.cancelAllBtn(), Qt::LeftButton);
        // Finish notifications are passed on for any type, not only the shown page's.
        main.view.taskDidFinish(ZVTaskType::ConvertAudio);
        // The calls arrive in click order, with the finish last.
        QCOMPARE(calls, QStringList({"start", "modify", "delete", "cancel", "finished 2"}));

        // On a page without a list the bulk actions are never asked.
        calls.clear();
        main.clickRow(5);
        // Row 5 hides the footer, and the click on its Start All reaches no action.
        QTest::mouseClick(main.view.startAllBtn(), Qt::LeftButton);
        QVERIFY(calls.isEmpty());
    }

    void pagesAreReplacedAndScreensCheckedByType()
    {
        // Never shown; the controller has a page on every row from construction.
        MainViewController view;
        QPointer<QWidget> empty = view.page(1);
        QVERIFY(empty);

        auto *audio = new FakeScreen(ZVTaskType::ConvertAudio);
        view.setPage(1, audio, audio); // not the compress row's type
        // Replacing a page deletes the page that was there, which clears the QPointer.
        QVERIFY(!empty);
        QCOMPARE(view.page(1), audio);
        QCOMPARE(view.mainTabView()->widget(1), audio);
        // With a type that does not match the row, the widget becomes the page but is neither
        // registered as the row's screen nor given a delegate.
        QCOMPARE(view.taskScreen(ZVTaskType::CompressVideo), nullptr);
        QCOMPARE(audio->globalTaskDelegate(), nullptr);

        auto *compress = new FakeScreen(ZVTaskType::CompressVideo);
        view.setPage(1, compress, compress);
        QCOMPARE(view.taskScreen(ZVTaskType::CompressVideo), compress);
        // With the matching type the screen is registered and reports to the view.
        QCOMPARE(compress->globalTaskDelegate(), &view);

        auto *toolbox = new QWidget;
        // The one-argument form places a page with no screen, as rows 4 and 5 use.
        view.setPage(5, toolbox);
        QCOMPARE(view.mainTabView()->widget(5), toolbox);
        // Replacing keeps one page per row, so the count stays at 6.
        QCOMPARE(view.mainTabView()->count(), 6);

        // A page deleted from outside takes its screen with it.
        delete compress;
        // The controller notices the screen's destruction and drops it from the lookup.
        QCOMPARE(view.taskScreen(ZVTaskType::CompressVideo), nullptr);
        auto *again = new FakeScreen(ZVTaskType::CompressVideo);
        view.setPage(1, again, again);
        QCOMPARE(view.mainTabView()->widget(1), again);
        // Refilling row 1 leaves the page on row 5 as it was.
        QCOMPARE(view.mainTabView()->widget(5), toolbox);

        // A screen apart from its page goes when it is deleted, while the page stays.
        auto *frame = new QWidget;
        auto *inner = new FakeScreen(ZVTaskType::CompressVideo);
        inner->setParent(frame);
        // Page and screen are different objects here: the frame is shown and the inner widget is
        // registered.
        view.setPage(1, frame, inner);
        QCOMPARE(view.taskScreen(ZVTaskType::CompressVideo), inner);
        delete inner;
        QCOMPARE(view.taskScreen(ZVTaskType::CompressVideo), nullptr);
        // The frame is placed again with no screen; the count still stays at 6.
        view.setPage(1, frame);
        QCOMPARE(view.page(1), frame);
        QCOMPARE(view.mainTabView()->count(), 6);
    }
};

ZV_TEST_MAIN(tst_MainViewController)
#include "tst_MainViewController.moc"
