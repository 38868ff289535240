/*
 * Checks that keyboard focus is drawn visibly and that text and controls keep enough contrast, in
 * both the light and the dark looks. Each test builds real widgets, or the main window with
 * ready-made tasks from the shared converter manager. It then waits until every button's
 * ColorTransition children have stopped, grabs pixels and measures them with the zvtest contrast
 * helpers against a sampled background. Task lists are cleared before each test and, through a
 * scope guard, again after it, so rows do not carry over between data rows. Weak findings are
 * collected into a list and reported together, so one failure names every control that fell short.
 */
#include "support/ActiveWindow.h"
#include "support/ColorContrast.h"
#include "support/Looks.h"
#include "support/MainWindowRows.h"
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "formats/EditVideoFormatVC.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/FormatTabView.h"
#include "formats/SelectFormatVC.h"
#include "formats/VideoFormatView.h"
#include "kit/ActionBarButton.h"
#include "kit/AspectFillImageView.h"
#include "kit/ColorTransition.h"
#include "kit/FlatButton.h"
#include "kit/NamedColorView.h"
#include "kit/RowCheckBox.h"
#include "kit/ZVProgressLabel.h"
#include "kit/ZVSegmentCell.h"
#include "platform/NamedColors.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "screens/TaskViewController.h"
#include "shell/LeftMenuCellView.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/ToolboxTableCellView.h"
#include "shell/ToolboxViewController.h"
#include "shell/ZVPromoteManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Counts the positions whose exact ARGB values differ. Images of different sizes count as wholly
// different: the result is the larger pixel count, so a change of size never passes as unchanged.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// Waits until the button's colour transitions have come to rest; whether they did.
bool waitUntilResting(FlatButton *button)
{
    // Polls for up to 30000 ms until none of the button's ColorTransition children is running; a
    // button without transitions is at rest at once, because none_of is true on an empty list.
    return QTest::qWaitFor(
            [button] {
                const QList<ColorTransition *> transitions
                        = button->findChildren<ColorTransition *>();
                return std::none_of(transitions.begin(), transitions.end(), [](ColorTransition *t) {
                    return t->isRunning();
                });
            },
            30000);
}

// The button once its colour transitions have come to rest.
QImage restingImage(FlatButton *button)
{
    // A null image means the button never came to rest; callers test for it.
    return waitUntilResting(button) ? button->grab().toImage() : QImage();
}

// Waits until no button of the window changes its colours any more; whether it came to rest.
bool waitUntilAllResting(QWidget *window)
{
    const QList<FlatButton *> buttons = window->findChildren<FlatButton *>();
    // all_of stops at the first button that times out, and each wait can take up to 30 s. A window
    // without buttons counts as at rest.
    return std::all_of(buttons.begin(), buttons.end(), waitUntilResting);
}

// Where the focus shows in the window: the current row of a list, else the focused control.
QRect focusedPlace(QWidget *window, QWidget *focused)
{
    // An item view shows focus on its current row, mapped from viewport coordinates into the
    // window. With no current index, visualRect is empty, and the caller reports that nothing
    // shows the focus.
    if (auto *list = qobject_cast<QAbstractItemView *>(focused)) {
        const QRect row = list->visualRect(list->currentIndex());
        if (row.isEmpty())
            return {};
        return QRect(list->viewport()->mapTo(window, row.topLeft()), row.size());
    }
    // Any other widget: its whole rectangle in window coordinates.
    return QRect(focused->mapTo(window, QPoint()), focused->size());
}

// Builds a label for failure messages: the class name, then the object name and the quoted title
// when they exist, e.g. FlatButton "Open".
QString describe(QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char(' ') + widget->objectName();
    if (auto *button = qobject_cast<FlatButton *>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    return text;
}

} // namespace

// Keyboard focus drawn on the project's own buttons, and the progress percentage readable on a
// light row.
class tst_FocusAndContrast : public QObject
{
    Q_OBJECT
private slots:
    void buttonsShowKeyboardFocus_data()
    {
        // kind picks a case in the switch below: 0 to 2 are titled buttons, and any other value
        // builds the image-only toggle.
        QTest::addColumn<int>("kind");
        QTest::newRow("flat button with a title") << 0;
        QTest::newRow("action bar button") << 1;
        QTest::newRow("accent action bar button") << 2;
        QTest::newRow("image-only toggle") << 3;
    }

    void buttonsShowKeyboardFocus()
    {
        QFETCH(int, kind);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        // Takes the focus first, so that the tested button is then reached with Tab, as a user
        // reaches it.
        auto *before = new FlatButton(QStringLiteral("Before"), &window);
        FlatButton *button = nullptr;
        switch (kind) {
        case 0:
            button = new FlatButton(QStringLiteral("Open"), &window);
            break;
        case 1:
            button = new ActionBarButton(ActionBarButton::Style::Plain, QString(), &window);
            button->setText(QStringLiteral("Delete All"));
            break;
        case 2:
            button = new ActionBarButton(ActionBarButton::Style::Accent, QString(), &window);
            button->setText(QStringLiteral("Start All"));
            break;
        default: {
            // A 15 x 15 outline on a transparent 20 x 20 pixmap, inside a 24 x 24 button with no
            // border or fill. Almost all of the button is empty, so the ring must show on its own.
            button = new FlatButton(&window);
            QPixmap box(20, 20);
            box.fill(Qt::transparent);
            QPainter painter(&box);
            painter.drawRect(2, 2, 15, 15);
            painter.end();
            button->setImagePosition(FlatButton::ImagePosition::ImageOnly);
            button->setBorderWidth(0);
            button->setButtonColor(Qt::transparent);
            button->setImage(box);
            button->setFixedSize(24, 24);
            break;
        }
        }
        row->addWidget(before);
        row->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        // Lets the focus change be handled before the resting image is taken.
        QCoreApplication::processEvents();
        // A new button fades its colours in; what it shows at rest is what Tab must return to.
        const QImage unfocused = restingImage(button);
        QVERIFY(!unfocused.isNull());

        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), button);
        // Grabbed right after Tab with no waiting, so the ring must show at once. For example, a
        // 24 x 24 toggle needs at least 48 changed pixels.
        const QImage focused = button->grab().toImage();
        // A ring around the button: at least its perimeter's worth of pixels changed.
        QVERIFY2(differingPixels(unfocused, focused) >= button->width() + button->height(),
                 qPrintable(QString::number(differingPixels(unfocused, focused))));

        QTest::keyClick(button, Qt::Key_Tab);
        // Tabbing away must restore exactly the resting image, pixel for pixel; this is polled for
        // up to 30 s because the way back may fade.
        QTRY_COMPARE_WITH_TIMEOUT(differingPixels(unfocused, button->grab().toImage()), 0, 30000);
    }

    // Every stop of the main window's Tab order, on a page with rows, shows a ring that stands
    // out from the control and from what surrounds it: at least 2 pixels thick at 3:1 against
    // what those pixels show without the focus, on all four sides, in the light and dark looks.
    void everyTabStopShowsAStrongRing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dark");
        // Indexed by page. Entry 4 is null and is never read, because the loop below skips page 4.
        const char *const names[] = {"convert video",
                                     "compress video",
                                     "merge video",
                                     "convert audio",
                                     nullptr,
                                     "toolbox"};
        for (const bool dark : {false, true}) {
            for (const int page : {0, 1, 2, 3, 5})
                QTest::addRow("%s (%s)", names[page], dark ? "dark" : "light") << page << dark;
        }
    }

    void everyTabStopShowsAStrongRing()
    {
        QFETCH(int, page);
        QFETCH(bool, dark);
        zvtest::LookScope look(dark);
        QCOMPARE(zvtest::LookScope::isDark(), dark);
        ZVConverterManager &manager = ZVConverterManager::shared();
        // For a row with no task type, such as the toolbox, no tasks are added, and the page is
        // opened through the left menu.
        const std::optional<ZVTaskType> type = MainViewController::taskTypeOfRow(page);
        zvtest::clearAllTasks();
        if (type)
            manager.tasks(*type) = zvtest::readyTasks(*type, 6);
        const auto clear = qScopeGuard(zvtest::clearAllTasks);
        MainWindowController window(nullptr, manager);
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        MainViewController *main = window.mainViewController();
        TaskTableView *table = nullptr;
        if (type) {
            TaskViewController *screen = zvtest::showRows(main, *type);
            QVERIFY(screen);
            table = screen->table();
            // Every row selected: the bulk actions, Start All among them, take the focus too.
            if (main->selectAllBtn()->isVisible())
                QTest::mouseClick(main->selectAllBtn(), Qt::LeftButton);
        } else {
            main->selectMenuRow(page);
            table = qobject_cast<ToolboxViewController *>(main->page(page))->toolboxTable();
        }
        QVERIFY(table);
        // Waits until the table is shown and every row in sight has its view.
        QTRY_VERIFY(table->isVisible() && zvtest::rowsInSightHaveViews(table));
        // All buttons must be at rest, so that the grabs during the walk see settled colours.
        QVERIFY(waitUntilAllResting(&window));

        QWidget *menu = main->leftMenuTable();
        // The walk starts at the left menu and ends when Tab brings the focus back to it.
        menu->setFocus(Qt::TabFocusReason);
        QStringList weak;
        int inRows = 0;
        bool reachedStartAll = false;
        // At most 200 presses: a cycle that is longer, or one that never returns to the menu,
        // fails the QCOMPARE after the loop.
        for (int press = 0; press < 200; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            // On the first press the focus cannot have come round yet, so the menu still counts as
            // a stop there.
            if (focused == menu && press > 0)
                break;
            // Counts the stops that fall inside the task or toolbox table.
            inRows += table->isAncestorOf(focused) ? 1 : 0;
            reachedStartAll = reachedStartAll || focused == main->startAllBtn();
            const QRect place = focusedPlace(&window, focused);
            if (place.isEmpty()) {
                weak << describe(focused) + QStringLiteral(": nothing shows the focus");
                continue;
            }
            // The window must carry the keyboard-focus-change attribute before its ring is
            // measured.
            QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
            const int thickness = zvtest::shownRingThickness(&window, place);
            if (thickness < 2)
                weak << describe(focused) + QStringLiteral(": %1 px").arg(thickness);
        }
        QCOMPARE(QApplication::focusWidget(), menu);
        // The walk went through the rows and past them.
        QVERIFY(inRows >= 2);
        // Start All must be reached exactly when the page has a task type.
        QCOMPARE(reachedStartAll, type.has_value());
        QVERIFY2(weak.isEmpty(), qPrintable(weak.join(QStringLiteral("; "))));
    }

    // A row whose source gave no picture (an audio-only file, a video of one frame) shows its
    // play glyph on the bare card: it reads at 3:1 or more against the card in both looks, with
    // and without the focus ring around it.
    void playControlReadsWithoutAPicture_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char *look = dark ? "dark" : "light";
            QTest::addRow("convert video (%s)", look) << ZVTaskType::ConvertVideo << dark;
            QTest::addRow("compress video (%s)", look) << ZVTaskType::CompressVideo << dark;
            QTest::addRow("merge video (%s)", look) << ZVTaskType::MergeVideo << dark;
        }
    }

    void playControlReadsWithoutAPicture()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(bool, dark);
        zvtest::LookScope look(dark);
        QTemporaryDir dir;
        // Two sources that give no picture: one second of AAC-only audio and a 0.04-second video.
        const QStringList sources
                = {zvtest::makeAudio(dir.filePath(QStringLiteral("tone.m4a")),
                                     1.0,
                                     {QStringLiteral("-c:a"), QStringLiteral("aac")}),
                   zvtest::makeVideo(dir.filePath(QStringLiteral("one frame.mp4")), 0.04)};
        // Stops if either fixture came back as an empty path.
        QVERIFY(!sources.contains(QString()));
        zvtest::clearAllTasks();
        const auto clear = qScopeGuard(zvtest::clearAllTasks);
        MainWindowController window(nullptr, ZVConverterManager::shared());
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        TaskViewController *screen = zvtest::showRows(window.mainViewController(), type);
        QVERIFY(screen);
        screen->addFiles(zvtest::fileUrls(sources), false);
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(screen->tasks().size(), sources.size());
        // Row 1 is the second and last row; its view must be shown before the cells are read.
        QTRY_VERIFY(screen->rowView(1) && screen->rowView(1)->isVisible());
        QVERIFY(waitUntilAllResting(&window));

        QStringList weak;
        for (qsizetype row = 0; row < screen->tasks().size(); ++row) {
            TaskTableCellView *cell = screen->rowView(row);
            QVERIFY(cell);
            // Precondition: no thumbnail, so the glyph is measured against the bare card and not
            // against a picture.
            QVERIFY(cell->thumbnailImage()->image().isNull());
            FlatButton *play = cell->playBtn();
            QVERIFY(play->isVisible());
            const QString name = screen->tasks().at(row).originalUrl.fileName();
            for (const bool focused : {false, true}) {
                if (focused) {
                    // Reached with the keyboard, as a user does.
                    play->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(play, Qt::Key_Tab, Qt::ShiftModifier);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QCOMPARE(QApplication::focusWidget(), play);
                    QVERIFY(waitUntilResting(play));
                }
                const QImage painted = window.grab().toImage();
                // Scales logical points into the grabbed image's device pixels.
                const qreal dpr = painted.devicePixelRatio();
                const QRect place(play->mapTo(&window, QPoint()), play->size());
                // The card colour is taken at the play button's top-left corner pixel.
                const QRgb card = painted.pixel(place.topLeft() * dpr);
                // The glyph, inside the room the ring takes.
                const QRect glyph = place.adjusted(5, 5, -5, -5);
                // Takes the strongest contrast inside the glyph area against the card. A result
                // below 3.0 is recorded with the file name and, when focused, a note saying so.
                const double ratio = zvtest::strongestContrast(
                        painted, QRect(glyph.topLeft() * dpr, glyph.size() * dpr), card);
                if (ratio < 3.0)
                    weak << QStringLiteral("%1%2: %3")
                                    .arg(name, focused ? QStringLiteral(" (focused)") : QString())
                                    .arg(ratio, 0, 'f', 2);
            }
        }
        QVERIFY2(weak.isEmpty(), qPrintable(weak.join(QStringLiteral("; "))));
    }

    // In the main window with rows: the footer's select-all box stands out from the bar as the
    // rows' boxes do, and in the format picker opened from a row, the selected preset's detail
    // lines and the labels of the other tabs read as text.
    void mainWindowStaysReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<ZVTaskType>("type");
        for (const bool dark : {false, true}) {
            const char *look = dark ? "dark" : "light";
            // An audio row's picker offers only the audio tab: the other three cannot be chosen.
            QTest::addRow("video row (%s)", look) << dark << ZVTaskType::ConvertVideo;
            QTest::addRow("audio row (%s)", look) << dark << ZVTaskType::ConvertAudio;
        }
    }

    void mainWindowStaysReadable()
    {
        QFETCH(bool, dark);
        QFETCH(ZVTaskType, type);
        zvtest::LookScope look(dark);
        QCOMPARE(zvtest::LookScope::isDark(), dark);
        ZVConverterManager &manager = ZVConverterManager::shared();
        zvtest::clearAllTasks();
        // Three ready rows of the requested type.
        manager.tasks(type) = zvtest::readyTasks(type, 3);
        const auto clear = qScopeGuard(zvtest::clearAllTasks);
        MainWindowController window(nullptr, manager);
        QVERIFY(zvtest::showActive(window, QSize(1024, 640)));
        MainViewController *main = window.mainViewController();
        TaskViewController *screen = zvtest::showRows(main, type);
        QVERIFY(screen);
        TaskTableView *table = screen->table();
        QTRY_VERIFY(table->viewAtRow(0, false) && table->viewAtRow(0, false)->isVisible());
        QVERIFY(waitUntilAllResting(&window));
        QStringList weak;
        // Records a measurement that is below its threshold, rounded to two decimals, e.g. "picker
        // tab: 2.87".
        const auto expect = [&weak](const char *what, double ratio, double least) {
            if (ratio < least)
                weak << QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(ratio, 0, 'f', 2);
        };

        // The empty select-all box against the footer it sits on.
        FlatButton *selectAll = main->selectAllBtn();
        QVERIFY(selectAll->isVisible() && !selectAll->isChecked());
        {
            const QRect box(selectAll->mapTo(&window, QPoint()), selectAll->size());
            const QImage painted = window.grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            // The bar is sampled 6 px to the left of the box, at its vertical centre.
            const QRgb bar = painted.pixel(QPoint(box.left() - 6, box.center().y()) * dpr);
            expect("select-all box",
                   zvtest::strongestContrast(
                           painted, QRect(box.topLeft() * dpr, box.size() * dpr), bar),
                   3.0);
        }

        // Each left-menu title on the selection's gradient, where the title begins and where it
        // ends: the gradient changes along the row.
        {
            LeftMenuTable *menu = main->leftMenuTable();
            const int shown = menu->selectedRow();
            // Each menu row is clicked, waited on and measured; afterwards the row first shown is
            // selected again.
            for (int r = 0; r < menu->rowCount(); ++r) {
                const QRect row = menu->visualRect(menu->model()->index(r, 0));
                QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, row.center());
                QTRY_COMPARE(menu->selectedRow(), r);
                QVERIFY(waitUntilAllResting(&window));
                QLabel *title = menu->cellView(r)->menuTitle();
                const QImage painted = menu->viewport()->grab().toImage();
                const qreal dpr = painted.devicePixelRatio();
                // The width is the advance of the title text only, not the whole label, so empty
                // label space is left out.
                const QRect text(title->mapTo(menu->viewport(), QPoint()),
                                 QSize(title->fontMetrics().horizontalAdvance(title->text()),
                                       title->height()));
                // At each end of the text, the fill is sampled 2 px below the row's top, and up to
                // 12 px on either side of that end is measured, clipped to the text. For text from
                // 20 to 100: at x = 20 the part is 20 to 32, and at x = 100 it is 88 to 100.
                for (int x : {text.left(), text.right()}) {
                    const QRgb fill = painted.pixel(QPoint(x, row.top() + 2) * dpr);
                    const int from = std::max(text.left(), x - 12);
                    const QRect part(
                            from, text.top(), std::min(text.right(), x + 12) - from, text.height());
                    expect(qPrintable(QStringLiteral("left menu title %1").arg(r)),
                           zvtest::strongestContrast(
                                   painted, QRect(part.topLeft() * dpr, part.size() * dpr), fill),
                           4.5);
                }
            }
            // Going back to the first page hides the table for a while, so the test waits for row
            // 0's view and for rest again.
            const QRect back = menu->visualRect(menu->model()->index(shown, 0));
            QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, back.center());
            QTRY_COMPARE(menu->selectedRow(), shown);
            QTRY_VERIFY(table->viewAtRow(0, false) && table->viewAtRow(0, false)->isVisible());
            QVERIFY(waitUntilAllResting(&window));
        }

        // The picker, opened from the first row's format button. Its tabs that are not chosen,
        // those that cannot be chosen among them, read as text.
        auto *row = static_cast<TaskTableCellView *>(table->viewAtRow(0, false));
        QTest::mouseClick(row->formatBtn(), Qt::LeftButton);
        QTRY_VERIFY(row->selectFormatVC() && row->selectFormatVC()->view()->isVisible());
        SelectFormatVC *picker = row->selectFormatVC();
        QVERIFY(waitUntilAllResting(&window));
        // Audio rows use the audio tab's preset list; all others use the video tab's.
        QListWidget *presets
                = picker->tabView(type == ZVTaskType::ConvertAudio ? ZVFormatType::AudioFormat
                                                                   : ZVFormatType::VideoFormat)
                          ->rightMenuTableView();
        // Waits until a current preset exists and is selected.
        QTRY_VERIFY(presets->currentRow() >= 0 && presets->currentItem()->isSelected());
        {
            const QRect rect = presets->visualItemRect(presets->currentItem());
            const QImage painted = presets->viewport()->grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            // The selected row's fill is sampled 8 px in from its top-right corner.
            const QRgb fill = painted.pixel(QPoint(rect.right() - 8, rect.top() + 8) * dpr);
            // The lower half of the row, starting 2 px below its centre. For a row 60 tall at y =
            // 0: the centre is at 29, so the details span y = 31 with a height of 26.
            const QRect details(
                    rect.left(), rect.center().y() + 2, rect.width(), rect.height() / 2 - 4);
            expect("selected preset details",
                   zvtest::strongestContrast(
                           painted, QRect(details.topLeft() * dpr, details.size() * dpr), fill),
                   4.5);
        }
        {
            ZVSegmentCell *tabs = picker->formatTypeSegment();
            const QImage painted = tabs->grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            int unselected = 0;
            // Skips the chosen tab. Each other tab's frame is inset by 2 px, and its fill is
            // sampled 2 px further in from the frame's top-left.
            for (int i = 0; i < tabs->segmentCount(); ++i) {
                if (i == tabs->selectedSegment())
                    continue;
                ++unselected;
                const QRect frame = tabs->segmentFrame(i).toRect().adjusted(2, 2, -2, -2);
                const QRgb fill = painted.pixel(QPoint(frame.left() + 2, frame.top() + 2) * dpr);
                expect("picker tab",
                       zvtest::strongestContrast(
                               painted, QRect(frame.topLeft() * dpr, frame.size() * dpr), fill),
                       4.5);
            }
            // At least one tab besides the chosen one must have been measured.
            QVERIFY(unselected > 0);
        }
        QVERIFY2(weak.isEmpty(), qPrintable(weak.join(QStringLiteral("; "))));
    }

    void percentageReadsOnWhite_data()
    {
        QTest::addColumn<double>("progress");
        QTest::newRow("0%") << 0.0;
        QTest::newRow("50%") << 0.5;
        QTest::newRow("100%") << 1.0;
    }

    void percentageReadsOnWhite()
    {
        QFETCH(double, progress);
        // Every coordinate is scaled by 4: the ring is drawn into 176 x 176 pixels, and the text
        // area below covers x 40 to 135 and y 64 to 123.
        constexpr int kScale = 4;
        QImage image(44 * kScale, 44 * kScale, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ZVProgressLabel::drawRingProgress(&painter,
                                              QRectF(image.rect()),
                                              ZVProgressLabel::ResizingBehavior::AspectFit,
                                              progress);
        }
        // The middle of the ring, where only the text is drawn.
        double best = 1;
        for (int y = 16 * kScale; y < 31 * kScale; ++y) {
            for (int x = 10 * kScale; x < 34 * kScale; ++x)
                best = std::max(best, zvtest::contrast(image.pixel(x, y), qRgb(255, 255, 255)));
        }
        // The text must reach 4.5:1 against white at some pixel.
        QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    }

    // Texts that work read as text, not as disabled, and the row's check box can be found:
    // the contrast of what the widgets paint, in the light and the dark colours.
    void controlsStayReadable_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("least");
        for (const bool dark : {false, true}) {
            const char *look = dark ? " (dark)" : " (light)";
            QTest::addRow("picker cancel%s", look) << "picker cancel" << dark << 4.5;
            QTest::addRow("editor cancel%s", look) << "editor cancel" << dark << 4.5;
            QTest::addRow("preset details%s", look) << "preset details" << dark << 4.5;
            QTest::addRow("toolbox description%s", look) << "toolbox description" << dark << 4.5;
            QTest::addRow("row check box border%s", look) << "check box border" << dark << 3.0;
        }
    }

    void controlsStayReadable()
    {
        QFETCH(QString, what);
        QFETCH(bool, dark);
        QFETCH(double, least);
        zvtest::LookScope look(dark);
        // Confirms that the look scope switched the app's named colours.
        QCOMPARE(NamedColors::currentAppearance(),
                 dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);

        QWidget host;
        host.resize(1080, 720);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        double ratio = 0;
        // Both cancel rows share this path: a name starting with "picker" opens the format picker;
        // any other opens the video format editor.
        if (what.endsWith(QLatin1String("cancel"))) {
            std::unique_ptr<ZVOverlayController> overlay;
            if (what.startsWith(QLatin1String("picker")))
                overlay = std::make_unique<SelectFormatVC>(false);
            else
                overlay = std::make_unique<EditVideoFormatVC>(false);
            overlay->showIn(&host);
            // A new button fades its colours in.
            QVERIFY(waitUntilResting(overlay->cancelButton()));
            ratio = zvtest::titleContrast(overlay->cancelButton());
        } else if (what == QLatin1String("preset details")) {
            SelectFormatVC picker(false);
            picker.showIn(&host);
            QCoreApplication::processEvents();
            QListWidget *presets = picker.videoFormatView()->rightMenuTableView();
            QVERIFY(presets->count() > 1);
            // A row that is not selected: its detail lines under the bold first line.
            const QRect row = presets->visualItemRect(presets->item(1));
            QVERIFY(!presets->item(1)->isSelected());
            const QImage painted = presets->viewport()->grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            // The background is sampled 4 px right of and 2 px below the row's top-left corner.
            const QRgb background = painted.pixel(QPoint(row.left() + 4, row.top() + 2) * dpr);
            const QRect details(
                    row.left(), row.center().y() + 2, row.width(), row.height() / 2 - 4);
            ratio = zvtest::strongestContrast(
                    painted, QRect(details.topLeft() * dpr, details.size() * dpr), background);
        } else if (what == QLatin1String("toolbox description")) {
            ToolboxTableCellView cell(&host);
            // Uses the first promote content; value(0) returns a default-constructed content if
            // the list is empty, which the check on the label's text catches.
            cell.setPromoteContent(ZVPromoteManager::shared().promoteContents().value(0));
            cell.setGeometry(0, 0, 760, 120);
            cell.show();
            QCoreApplication::processEvents();
            QLabel *label = cell.descriptionLabel();
            QVERIFY(!label->text().isEmpty());
            const QImage painted = cell.grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            const QRect area(label->mapTo(&cell, QPoint()), label->size());
            // The card is sampled 4 px to the left of the label, at its vertical centre.
            const QRgb card = painted.pixel(QPoint(area.left() - 4, area.center().y()) * dpr);
            ratio = zvtest::strongestContrast(
                    painted, QRect(area.topLeft() * dpr, area.size() * dpr), card);
        } else {
            NamedColorView card(QStringLiteral("ColorTableCellBG"), &host);
            card.setGeometry(0, 0, 80, 60);
            auto *box = new RowCheckBox(&card);
            box->move(20, 20);
            box->resize(box->sizeHint());
            card.show();
            QCoreApplication::processEvents();
            const QImage painted = card.grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            // Across the box's left edge at its middle: the card, the border, the box's fill.
            const int y = box->geometry().center().y();
            QRgb border = 0;
            double edge = 1;
            // The reference is the pixel in the box's own left column.
            const QRgb outside = painted.pixel(QPoint(box->x(), y) * dpr);
            for (int x = box->x(); x < box->geometry().center().x(); ++x) {
                const QRgb pixel = painted.pixel(QPoint(x, y) * dpr);
                // Keeps the pixel with the highest contrast against the reference. edge starts at
                // 1, so border stays 0 unless some pixel differs from it.
                if (zvtest::contrast(pixel, outside) > edge) {
                    edge = zvtest::contrast(pixel, outside);
                    border = pixel;
                }
            }
            const QRgb fill = painted.pixel(box->geometry().center() * dpr);
            // The border must stand out on both sides: the result is the lesser of its contrast
            // against the reference and against the box's centre fill.
            ratio = std::min(edge, zvtest::contrast(border, fill));
        }
        QVERIFY2(ratio >= least, qPrintable(QString::number(ratio)));
    }
};

ZV_TEST_MAIN(tst_FocusAndContrast)
#include "tst_FocusAndContrast.moc"
