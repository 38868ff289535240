#include "support/ActiveWindow.h"
#include "support/ColorContrast.h"
#include "support/Looks.h"
#include "support/MainWindowRows.h"
#include "support/TestMain.h"

#include "FormatTestDriver.h"

#include "engine/ZVConverterManager.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/FormatTabView.h"
#include "formats/SelectFormatVC.h"
#include "kit/BackgroundNSView.h"
#include "kit/FlatButton.h"
#include "kit/TabStops.h"
#include "kit/ZVSegmentCell.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "screens/TaskViewController.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

using namespace zvtest;

namespace {

constexpr int kRows = 6;

// The control a user opens the overlay with.
enum class Opener { FormatButton, EditButton, ModifyAll, ModifyAllEditor };

ZVTargetFormat firstPresetOf(const QStringList &groups)
{
    return ZVConverterManager::shared().formatTemplateDict.value(groups.first()).first();
}

QList<ZVTask> readyTasks(ZVTaskType type)
{
    const ZVConverterManager &engine = ZVConverterManager::shared();
    QList<ZVTask> tasks = zvtest::readyTasks(type, kRows);
    for (ZVTask &task : tasks) {
        task.media = compressSource(task.originalUrl.toLocalFile());
        task.media.ext = QStringLiteral("mp4");
        if (type == ZVTaskType::ConvertAudio) {
            task.media.video.reset();
            task.format = firstPresetOf(engine.audioFormatGroupList);
        } else if (type == ZVTaskType::CompressVideo) {
            task.format = compressFormat();
        } else {
            task.format = firstPresetOf(engine.videoFormatGroupList);
        }
    }
    return tasks;
}

// What the page behind an overlay shows: its tasks in order and the ticked ones.
struct PageState
{
    QStringList taskIds;
    QSet<QString> selected;
    bool operator==(const PageState &other) const = default;
};

} // namespace

// While the format picker or an editor is open over the main window, the keyboard and the mouse
// stay with it: Tab and Shift+Tab go round its controls, nothing behind takes a key or a click,
// Escape closes it from wherever the focus is, and closing gives the focus back to the control
// that opened it.
class tst_OverlayFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowController> m_window;
    MainViewController *m_main = nullptr;
    TaskViewController *m_screen = nullptr;

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }

    void showPage(ZVTaskType type, const QSize &size)
    {
        engine().tasks(type) = readyTasks(type);
        m_window = std::make_unique<MainWindowController>(nullptr, engine());
        QVERIFY(showActive(*m_window, size));
        m_main = m_window->mainViewController();
        m_main->selectMenuRow(MainViewController::rowOfTaskType(type));
        m_screen = dynamic_cast<TaskViewController *>(m_main->taskScreen(type));
        QVERIFY(m_screen);
        m_screen->updateEmptyViews();
        m_screen->reloadTable();
        m_main->taskListDidChange(type);
        QTRY_VERIFY(m_screen->rowView(1) && m_screen->rowView(1)->isVisible());
    }

    PageState pageState()
    {
        PageState state;
        for (const ZVTask &task : m_screen->tasks())
            state.taskIds << task.id;
        for (qsizetype row = 0; row < m_screen->tasks().size(); ++row) {
            TaskTableCellView *cell = m_screen->rowView(row);
            if (cell && cell->selectTaskBtn()->isChecked())
                state.selected << m_screen->tasks().at(row).id;
        }
        return state;
    }

    QWidget *openerControl(Opener opener)
    {
        switch (opener) {
        case Opener::FormatButton:
            return m_screen->rowView(1)->formatBtn();
        case Opener::EditButton:
            return m_screen->rowView(1)->editButton();
        case Opener::ModifyAll:
        case Opener::ModifyAllEditor:
            break;
        }
        return m_main->modifyAllBtn();
    }

    // The overlay shown over the main screen, or null.
    QWidget *shownOverlay() const
    {
        for (QWidget *child : m_main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()
                && child->findChild<BackgroundNSView *>(QStringLiteral("centerView")))
                return child;
        }
        return nullptr;
    }

    // Opens the overlay from its control with the keyboard, as a user does.
    void openWithKeys(Opener opener, QWidget *&overlay)
    {
        QWidget *control = openerControl(opener);
        QVERIFY(control && control->isVisible() && control->isEnabled());
        // Reached with the keyboard, as a user does: the window then shows the focus.
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Space);
        if (opener == Opener::ModifyAll || opener == Opener::ModifyAllEditor) {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            QWidget *menu = QApplication::activePopupWidget();
            // Select Format first, then Edit Format.
            QTest::keyClick(menu, Qt::Key_Down);
            if (opener == Opener::ModifyAllEditor)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            // The offscreen platform reports the closed menu's window active late; a window
            // manager gives the activation back to the main window.
            QTRY_VERIFY(!menu->isVisible());
            settle();
            QVERIFY(showActive(*m_window, m_window->size()));
        }
        QTRY_VERIFY(shownOverlay());
        overlay = shownOverlay();
        // The keys go to one of its controls from the start.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(overlay->isAncestorOf(focused));
        QVERIFY(TabStops::isTabStop(focused, overlay));
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
        settle();
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        zvtest::clearAllTasks();
    }

    void keysAndClicksStayWithTheOverlay_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 640), QSize(1280, 800)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("picker" + at))
                    << ZVTaskType::ConvertVideo << Opener::FormatButton << size;
            QTest::newRow(qPrintable("video editor" + at))
                    << ZVTaskType::ConvertVideo << Opener::EditButton << size;
            QTest::newRow(qPrintable("audio editor" + at))
                    << ZVTaskType::ConvertAudio << Opener::EditButton << size;
            QTest::newRow(qPrintable("compress editor" + at))
                    << ZVTaskType::CompressVideo << Opener::EditButton << size;
            QTest::newRow(qPrintable("modify all picker" + at))
                    << ZVTaskType::ConvertVideo << Opener::ModifyAll << size;
        }
    }

    void keysAndClicksStayWithTheOverlay()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(Opener, opener);
        QFETCH(QSize, size);
        ZV_STEP(showPage(type, size));
        if (opener == Opener::ModifyAll)
            m_screen->rowView(0)->selectTaskBtn()->click();
        const PageState before = pageState();
        AnnouncementRecorder heard;
        QWidget *overlay = nullptr;
        ZV_STEP(openWithKeys(opener, overlay));
        const QList<QWidget *> stops = TabStops::inReadingOrder(overlay);
        QVERIFY(stops.size() >= 3);

        // Round the overlay's controls twice each way: every one is reached in turn, nothing
        // behind is, and the round starts again after the last.
        for (const bool forward : {true, false}) {
            QList<QWidget *> reached;
            for (qsizetype step = 0; step < 2 * stops.size() + 4; ++step) {
                ZV_STEP(press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier));
                QWidget *focused = QApplication::focusWidget();
                QVERIFY2(overlay->isAncestorOf(focused),
                         qPrintable(QStringLiteral("step %1 left for %2")
                                            .arg(step)
                                            .arg(focused ? focused->metaObject()->className()
                                                         : "nothing")));
                QVERIFY(reached.isEmpty() || reached.last() != focused);
                reached << focused;
            }
            QCOMPARE(QSet<QWidget *>(reached.begin(), reached.end()).size(), stops.size());
            for (qsizetype step = stops.size(); step < reached.size(); ++step)
                QCOMPARE(reached.at(step), reached.at(step - stops.size()));
        }
        QVERIFY(shownOverlay() == overlay);

        // Clicks where the row's check box and delete button are land on the overlay.
        TaskTableCellView *row = m_screen->rowView(0);
        for (QWidget *behind : {static_cast<QWidget *>(row->selectTaskBtn()),
                                static_cast<QWidget *>(row->deleteBtn())}) {
            const QPoint at = behind->mapTo(m_window.get(), behind->rect().center());
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
            settle();
        }
        QVERIFY(shownOverlay() == overlay);
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));

        // A control behind that is handed the focus gives it straight back: Space then presses
        // nothing there.
        row->deleteBtn()->setFocus(Qt::TabFocusReason);
        settle();
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        if (!qobject_cast<QAbstractButton *>(QApplication::focusWidget())) {
            ZV_STEP(press(Qt::Key_Space));
            // Space opens a pop-up button's list there; Escape closes only the list.
            if (QWidget *list = QApplication::activePopupWidget()) {
                QTest::keyClick(list, Qt::Key_Escape);
                QTRY_VERIFY(!list->isVisible());
            }
        }
        QVERIFY(shownOverlay() == overlay);
        QCOMPARE(pageState(), before);
        QVERIFY(heard.list.isEmpty());

        // Escape closes it from every control it has, and the opener has the focus again.
        QWidget *control = openerControl(opener);
        for (qsizetype at = 0; at <= stops.size(); ++at) {
            if (!shownOverlay())
                ZV_STEP(openWithKeys(opener, overlay));
            for (qsizetype step = 0; step < at; ++step)
                ZV_STEP(press(Qt::Key_Tab));
            ZV_STEP(press(Qt::Key_Escape));
            QVERIFY2(!shownOverlay(), qPrintable(QStringLiteral("after %1 Tabs").arg(at)));
            QCOMPARE(QApplication::focusWidget(), control);
        }
        QCOMPARE(pageState(), before);
        QVERIFY(heard.list.isEmpty());

        // Confirming with Return gives the focus back as well.
        ZV_STEP(openWithKeys(opener, overlay));
        ZV_STEP(press(Qt::Key_Return));
        QVERIFY(!shownOverlay());
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(QApplication::focusWidget(), control);
    }

    // An editor, opened from a row or by Modify All, opens with the focus on its first control,
    // and every control it has shows the ring when it has the focus, the first one at once: at
    // least 2 pixels at 3:1 against the same place without the focus, in both looks. Tab comes
    // round to the first control, Shift+Tab from there goes to the last, and closing gives the
    // focus back to the opener.
    void editorsShowTheFocusFromOpening_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            for (const QSize size : {QSize(1024, 640), QSize(1280, 800)}) {
                const QString at = QStringLiteral(" %1x%2 (%3)")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(dark ? "dark" : "light");
                QTest::newRow(qPrintable("video editor" + at))
                        << ZVTaskType::ConvertVideo << Opener::EditButton << size << dark;
                QTest::newRow(qPrintable("audio editor" + at))
                        << ZVTaskType::ConvertAudio << Opener::EditButton << size << dark;
                QTest::newRow(qPrintable("compress editor" + at))
                        << ZVTaskType::CompressVideo << Opener::EditButton << size << dark;
                QTest::newRow(qPrintable("modify all video editor" + at))
                        << ZVTaskType::ConvertVideo << Opener::ModifyAllEditor << size << dark;
                QTest::newRow(qPrintable("modify all audio editor" + at))
                        << ZVTaskType::ConvertAudio << Opener::ModifyAllEditor << size << dark;
            }
        }
    }

    void editorsShowTheFocusFromOpening()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(Opener, opener);
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        zvtest::LookScope look(dark);
        ZV_STEP(showPage(type, size));
        if (opener == Opener::ModifyAllEditor)
            m_screen->rowView(0)->selectTaskBtn()->click();
        QWidget *overlay = nullptr;
        ZV_STEP(openWithKeys(opener, overlay));
        // An editor, not the picker with its preset lists.
        QVERIFY(!overlay->findChild<FormatRightMenuTable *>());
        const QList<QWidget *> stops = TabStops::inReadingOrder(overlay);
        QVERIFY(stops.size() >= 3);
        QCOMPARE(QApplication::focusWidget(), stops.first());
        if (type == ZVTaskType::CompressVideo)
            QVERIFY(qobject_cast<QSlider *>(stops.first()));

        QStringList weak;
        for (qsizetype step = 0; step < stops.size(); ++step) {
            QWidget *focused = QApplication::focusWidget();
            QCOMPARE(focused, stops.at(step));
            // A text field shows the focus by its caret and the style's frame, whether the
            // keyboard was used or not.
            if (!qobject_cast<QLineEdit *>(focused)) {
                const QRect place(focused->mapTo(m_window.get(), QPoint()), focused->size());
                const int ring = zvtest::shownRingThickness(m_window.get(), place);
                if (ring < 2)
                    weak << QStringLiteral("%1: %2 px")
                                    .arg(QString::fromLatin1(focused->metaObject()->className()))
                                    .arg(ring);
            }
            ZV_STEP(press(Qt::Key_Tab));
        }
        QVERIFY2(weak.isEmpty(), qPrintable(weak.join(QStringLiteral("; "))));
        QCOMPARE(QApplication::focusWidget(), stops.first());

        ZV_STEP(press(Qt::Key_Tab, Qt::ShiftModifier));
        QCOMPARE(QApplication::focusWidget(), stops.last());
        ZV_STEP(press(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), stops.first());
        ZV_STEP(press(Qt::Key_Escape));
        QVERIFY(!shownOverlay());
        QCOMPARE(QApplication::focusWidget(), openerControl(opener));
    }

    // The picker opens with the focus on its preset list: the arrows move through the presets at
    // once, and Return applies the one they reached to the row's task.
    void pickerPresetsTakeTheArrowsAtOnce_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::newRow("convert video") << ZVTaskType::ConvertVideo;
        QTest::newRow("convert audio") << ZVTaskType::ConvertAudio;
    }

    void pickerPresetsTakeTheArrowsAtOnce()
    {
        QFETCH(ZVTaskType, type);
        ZV_STEP(showPage(type, QSize(1024, 640)));
        QWidget *overlay = nullptr;
        ZV_STEP(openWithKeys(Opener::FormatButton, overlay));
        SelectFormatVC *picker = m_screen->rowView(1)->selectFormatVC();
        QVERIFY(picker && picker->view() == overlay);
        auto *presets = qobject_cast<FormatRightMenuTable *>(QApplication::focusWidget());
        QVERIFY(presets);
        QVERIFY(presets->isVisible());
        QVERIFY(presets->count() >= 3);
        QCOMPARE(presets->currentRow(), 0);

        ZV_STEP(press(Qt::Key_Down));
        ZV_STEP(press(Qt::Key_Down));
        QCOMPARE(presets->currentRow(), 2);
        const std::optional<ZVTargetFormat> third = presets->selectedPreset();
        QVERIFY(third);
        QVERIFY(picker->selectedFormat());
        QCOMPARE(picker->selectedFormat()->id, third->id);
        QCOMPARE(picker->selectedFormat()->group, third->group);

        ZV_STEP(press(Qt::Key_Return));
        QVERIFY(!shownOverlay());
        QCOMPARE(engine().tasks(type).at(1).format.id, third->id);
        QCOMPARE(engine().tasks(type).at(1).format.group, third->group);
        QCOMPARE(QApplication::focusWidget(), m_screen->rowView(1)->formatBtn());
    }

    void pickerTabsTakeTheKeyboard_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<int>("afterRight");
        QTest::addColumn<ZVFormatType>("shownAfterRight");
        QTest::newRow("convert video: on to audio")
                << ZVTaskType::ConvertVideo << 1 << ZVFormatType::AudioFormat;
        // Audio is the only kind an audio row can take: the arrows pass over the others.
        QTest::newRow("convert audio: stays on audio")
                << ZVTaskType::ConvertAudio << 1 << ZVFormatType::AudioFormat;
    }

    // The kinds of preset above the lists are reached with Tab and chosen with the arrows, and
    // the one chosen shows the ring.
    void pickerTabsTakeTheKeyboard()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(int, afterRight);
        QFETCH(ZVFormatType, shownAfterRight);
        ZV_STEP(showPage(type, QSize(1024, 640)));
        QWidget *overlay = nullptr;
        ZV_STEP(openWithKeys(Opener::FormatButton, overlay));
        SelectFormatVC *picker = m_screen->rowView(1)->selectFormatVC();
        QVERIFY(picker && picker->view() == overlay);
        ZVSegmentCell *kinds = picker->formatTypeSegment();
        const qsizetype stops = TabStops::inReadingOrder(overlay).size();
        for (qsizetype step = 0; step <= stops && QApplication::focusWidget() != kinds; ++step)
            ZV_STEP(press(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), kinds);
        const int first = kinds->selectedSegment();

        const QRect chosen = kinds->segmentFrame(first).toRect().translated(
                kinds->mapTo(m_window.get(), QPoint()));
        const QImage ringed = m_window->grab().toImage();
        ZV_STEP(press(Qt::Key_Tab));
        const QImage plain = m_window->grab().toImage();
        QVERIFY2(zvtest::ringThickness(ringed, plain, chosen, 3.0) >= 2,
                 "the chosen kind shows no ring");
        ZV_STEP(press(Qt::Key_Tab, Qt::ShiftModifier));
        QCOMPARE(QApplication::focusWidget(), kinds);

        ZV_STEP(press(Qt::Key_Right));
        QCOMPARE(kinds->selectedSegment(), afterRight);
        QTRY_VERIFY(picker->tabView(shownAfterRight)->isVisible());
        ZV_STEP(press(Qt::Key_Left));
        QCOMPARE(kinds->selectedSegment(), first);
        QVERIFY(shownOverlay() == overlay);
        QCOMPARE(QApplication::focusWidget(), kinds);
    }
};

ZV_TEST_MAIN(tst_OverlayFocus)
#include "tst_OverlayFocus.moc"
