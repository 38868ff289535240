/*
 * Drives each overlay kind through real key presses inside a bare host window. makeOverlay builds
 * the picker or one of the three editors with the settings its opener would give, showOverlay puts
 * it in the host, and keyTarget sends each key wherever the focus is, as the window would. An
 * AnnouncementRecorder made before the keys records the notifications: a cancel must leave it
 * empty, and each confirm adds one entry. init makes the host active before every test, and
 * cleanup drops the overlay, then the host, then the compress task list that the compress editor
 * filled.
 */
#include "support/TestMain.h"

#include "FormatTestDriver.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditCompressFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "formats/FormatLeftMenuTable.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/SelectFormatVC.h"
#include "formats/VideoFormatView.h"
#include "kit/TabStops.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace zvtest;

namespace {

ZVTargetFormat videoPreset()
{
    // A video preset built by hand rather than read from the catalogue, with both encoder fields
    // set and the resolution left empty.
    ZVTargetFormat format(QStringLiteral("0"),
                          QStringLiteral("Format.Name.MP4.SameAsSource"),
                          QStringLiteral("MP4"));
    format.type = ZVFormatType::VideoFormat;
    format.videoEncoder = QStringLiteral("H.264");
    format.videoRealEncoder = QStringLiteral("libx264");
    format.videoResolution = QString();
    format.audioEncoder = QStringLiteral("AAC");
    return format;
}

} // namespace

// Escape cancels and Return confirms in the format picker and the editors, through key presses
// in the window that shows them.
class tst_OverlayKeys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<ZVOverlayController> m_overlay;

    // One overlay of each kind, set up as its opener would.
    void makeOverlay(const QString &kind)
    {
        // Any kind not named here, including "compress editor", falls through to the compress
        // branch.
        if (kind == QLatin1String("picker")) {
            m_overlay = std::make_unique<SelectFormatVC>(false);
        } else if (kind == QLatin1String("video editor")) {
            auto editor = std::make_unique<EditVideoFormatVC>(false);
            editor->setVideoFormat(videoPreset());
            m_overlay = std::move(editor);
        } else if (kind == QLatin1String("audio editor")) {
            auto editor = std::make_unique<EditAudioFormatVC>(false);
            const std::optional<ZVTargetFormat> mp3
                    = ZVConverterManager::shared().findFormat("MP3", "0");
            // On failure QVERIFY returns from this helper only, so m_overlay is left as it was.
            QVERIFY(mp3);
            editor->setAudioFormat(*mp3);
            m_overlay = std::move(editor);
        } else {
            auto editor = std::make_unique<EditCompressFormatVC>();
            ZVTask task;
            task.id = QStringLiteral("compress");
            task.type = ZVTaskType::CompressVideo;
            task.media = compressSource();
            task.format = compressFormat();
            // The task is put into the shared task list before the editor is pointed at it by id.
            // cleanup empties that list again.
            ZVConverterManager::shared().compressVideoTasks = {task};
            editor->setTask(task.id, ZVTaskType::CompressVideo);
            editor->setMedia(task.media);
            editor->setCompressFormat(task.format);
            m_overlay = std::move(editor);
        }
    }

    void showOverlay()
    {
        // showOverlay needs makeOverlay first: m_overlay is used without a null check.
        m_overlay->showIn(m_host.get());
        settle();
        QVERIFY(m_overlay->isShown());
    }

    // Where the keys land: the control the user last moved to in the overlay.
    QWidget *keyTarget() const
    {
        QWidget *focused = QApplication::focusWidget();
        // Falls back to the overlay's own view when no widget has the focus, so a key click always
        // has a receiver.
        return focused ? focused : m_overlay->view();
    }

private slots:
    void init()
    {
        m_host = makeHost();
        // QApplication::focusWidget and the key clicks depend on the host being the active window.
        // Waiting here keeps the first key of a test from arriving before activation.
        QApplication::setActiveWindow(m_host.get());
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    void cleanup()
    {
        // The overlay is released before the host it was shown in.
        m_overlay.reset();
        m_host.reset();
        ZVConverterManager::shared().compressVideoTasks.clear();
    }

    void escapeCancelsAndReturnConfirms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("announced");
        // The picker is made with false and no task, and confirming it is expected to post the
        // single-task video notification.
        QTest::newRow("picker") << "picker" << ZVNotificationName::VideoFormatEdited;
        QTest::newRow("video editor") << "video editor" << ZVNotificationName::VideoFormatEdited;
        QTest::newRow("audio editor") << "audio editor" << ZVNotificationName::AudioFormatEdited;
        QTest::newRow("compress editor")
                << "compress editor" << ZVNotificationName::VideoCompressEdited;
    }

    void escapeCancelsAndReturnConfirms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, announced);
        ZV_STEP(makeOverlay(kind));
        AnnouncementRecorder heard;

        ZV_STEP(showOverlay());
        // The keys go to the overlay's first control, not to what had the focus behind it.
        QVERIFY(m_overlay->view()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(TabStops::isTabStop(QApplication::focusWidget(), m_overlay->view()));
        // Escape is expected to close the overlay without posting anything.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        settle();
        QVERIFY(!m_overlay->isShown());
        QVERIFY(heard.list.isEmpty());

        ZV_STEP(showOverlay());
        // Tab moves through the overlay's own controls; Return on a closed pop-up still confirms.
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QVERIFY(m_overlay->view()->isAncestorOf(QApplication::focusWidget()));
        // Return on a focused button presses that button, so any other control hands the focus to
        // the overlay's view first. Only a combo box keeps it, to check that Return on its closed
        // list still confirms.
        if (!qobject_cast<QComboBox *>(QApplication::focusWidget()))
            m_overlay->view()->setFocus();
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        settle();
        QVERIFY(!m_overlay->isShown());
        QCOMPARE(heard.list.size(), 1);
        QCOMPARE(heard.list.at(0).name, announced);

        ZV_STEP(showOverlay());
        // The recorder keeps its entries across showings, so this keypad Enter confirm is expected
        // to bring the count from 1 to 2.
        QTest::keyClick(keyTarget(), Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        QVERIFY(!m_overlay->isShown());
        QCOMPARE(heard.list.size(), 2);
    }

    // As in Preferences, Return in a text field only ends its editing; elsewhere it confirms what
    // was typed, and on a button it presses that button.
    void returnInATextFieldEndsOnlyItsEditing()
    {
        ZV_STEP(makeOverlay(QStringLiteral("video editor")));
        auto *editor = static_cast<EditVideoFormatVC *>(m_overlay.get());
        AnnouncementRecorder heard;
        ZV_STEP(showOverlay());
        editor->showCustomBitRateView();
        QLineEdit *field = editor->customBitRateTextField();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        QVERIFY(editor->isShown());
        // The test expects the field to read 10 after Return, not the 5 that was typed, while the
        // editor stays open and posts nothing.
        QCOMPARE(field->text(), QStringLiteral("10"));
        QVERIFY(heard.list.isEmpty());

        editor->cancelButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor->cancelButton(), Qt::Key_Return);
        settle();
        QVERIFY(!editor->isShown());
        QVERIFY(heard.list.isEmpty());

        ZV_STEP(showOverlay());
        editor->showCustomBitRateView();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("2500"));
        editor->videoFrameratePopupBtn()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor->videoFrameratePopupBtn(), Qt::Key_Return);
        settle();
        QVERIFY(!editor->isShown());
        QCOMPARE(heard.list.size(), 1);
        // The figure in the field is read in thousands: typing 2500 announces a bit rate of
        // 2500000. Return on the frame-rate pop-up confirms what was typed without leaving the
        // field first.
        QCOMPARE(heard.list.at(0).format().videoBitRate, qint64(2500000));
    }

    // An opened pop-up list takes Escape for itself: the list closes, the editor stays.
    void escapeInAnOpenedListClosesOnlyTheList()
    {
        ZV_STEP(makeOverlay(QStringLiteral("video editor")));
        auto *editor = static_cast<EditVideoFormatVC *>(m_overlay.get());
        ZV_STEP(showOverlay());
        QComboBox *rates = editor->videoFrameratePopupBtn();
        // The list is opened directly rather than with a key, and Escape is sent to its view, not
        // to the combo box.
        rates->showPopup();
        QTRY_VERIFY(rates->view()->isVisible());
        QTest::keyClick(rates->view(), Qt::Key_Escape);
        QTRY_VERIFY(!rates->view()->isVisible());
        QVERIFY(editor->isShown());
    }

    // The picker's two lists show which of them has the focus: Tab from one to the other
    // changes both, and the arrow keys move the mark with the current row.
    void pickerListsShowTheFocus()
    {
        ZV_STEP(makeOverlay(QStringLiteral("picker")));
        ZV_STEP(showOverlay());
        auto *picker = static_cast<SelectFormatVC *>(m_overlay.get());
        QListWidget *groups = picker->videoFormatView()->leftMenuTableView();
        QListWidget *presets = picker->videoFormatView()->rightMenuTableView();
        const auto painted = [](QListWidget *list) { return list->viewport()->grab().toImage(); };
        // Capped at 20 presses, so the loop ends even if the group list is never reached; the
        // QCOMPARE after it then fails.
        for (int press = 0; press < 20 && QApplication::focusWidget() != groups; ++press)
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), groups);
        QTest::keyClick(groups, Qt::Key_Down);
        QTest::keyClick(groups, Qt::Key_Down);
        settle();
        // Two Down presses from the first group, row 0, reach row 2.
        QCOMPARE(groups->currentRow(), 2);
        const QImage groupsFocused = painted(groups);
        const QImage presetsUnfocused = painted(presets);

        QTest::keyClick(groups, Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), presets);
        QCOMPARE(groups->currentRow(), 2);
        // The list images are taken before and after Tab. Each list must paint differently once
        // the focus moves, while the group list's current row stays 2.
        QVERIFY(painted(groups) != groupsFocused);
        QVERIFY(painted(presets) != presetsUnfocused);
    }
};

ZV_TEST_MAIN(tst_OverlayKeys)
#include "tst_OverlayKeys.moc"
