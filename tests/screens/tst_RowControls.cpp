/*
 * Tests how a task row's own controls look and take input, on a shown screen driven through its
 * real widgets. The selection box is judged from the row's painted image: there must be a frame
 * around its indicator that stands out from the card colour. Wheel events sent to a closed audio
 * or subtitle pop-up must scroll the table and leave the track choice unchanged. At the smallest
 * page size, each pop-up title must fit its field or be cut with an ellipsis and shown whole as
 * the tool tip. Before each test, init makes a fresh folder and empties the shared engine's task
 * lists, so the test's own file is always row 0.
 */
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/PopUpButton.h"
#include "kit/RowCheckBox.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/NamedColors.h"
#include "screens/CompressVideoTableCellView.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertAudioTableCellView.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/TaskTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace {

ZVConverterManager &engine()
{
    // Every helper and test reads and writes this one shared manager, so its lists carry state
    // from test to test unless they are cleared.
    return ZVConverterManager::shared();
}

void clearTasks()
{
    // The selection lists are cleared along with the task lists, so no earlier row or selection
    // carries into the next test.
    engine().convertVideoTasks.clear();
    engine().convertAudioTasks.clear();
    engine().compressVideoTasks.clear();
    engine().selectedConvertVideoTasks.clear();
    engine().selectedConvertAudioTasks.clear();
    engine().selectedCompressVideoTasks.clear();
}

int colorDistance(QRgb a, QRgb b)
{
    // Sums the absolute differences of the three channels and ignores alpha. For example,
    // (255,255,255) against (240,240,240) gives 45, which is exactly at the threshold below and so
    // does not count as standing out.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
           + std::abs(qBlue(a) - qBlue(b));
}

// Whether the check box's indicator, as painted in its row, has a frame that stands out from the
// card it sits on: on each of its four sides a line, near the edge, drawn over most of its length.
bool hasVisibleFrame(QCheckBox *box, QWidget *row)
{
    auto *rowBox = qobject_cast<RowCheckBox *>(box);
    // Only a RowCheckBox exposes the indicator rectangle, so any other check box fails the check.
    if (!rowBox)
        return false;
    const QRect indicator = rowBox->boxRect();
    // The whole row is grabbed so the indicator is judged as it actually looks over the card
    // beneath it.
    const QImage painted = row->grab().toImage();
    // boxRect is in the check box's own coordinates, so its corner is mapped into the row's
    // coordinates before sampling the row image.
    const QRect r(box->mapTo(row, indicator.topLeft()), indicator.size());
    const QRgb card = NamedColors::color(QStringLiteral("ColorTableCellBG"))->rgb();
    // The grabbed image is in device pixels, so each logical point is scaled. At a ratio of 2,
    // point (10,5) samples pixel (20,10).
    const qreal dpr = painted.devicePixelRatio();
    const auto standsOut = [&](int x, int y) {
        return colorDistance(painted.pixel(QPoint(x, y) * dpr), card) > 45;
    };
    // Lines from the edge inwards, each checked over the middle of its side.
    const auto side = [&](bool vertical, int first, int step) {
        // Up to three lines are tried, at first, first+step and first+2·step, so a frame drawn one
        // or two pixels inside the edge still counts. A side passes as soon as one line qualifies.
        for (int line = 0; line < 3; ++line) {
            const int at = first + step * line;
            int drawn = 0;
            int length = 0;
            // Three pixels are skipped at each end so rounded corners do not count. With top 10
            // and bottom 25, the samples run from 13 to 22: a length of 10, of which 7 must stand
            // out.
            const int from = (vertical ? r.top() : r.left()) + 3;
            const int to = (vertical ? r.bottom() : r.right()) - 3;
            for (int along = from; along <= to; ++along) {
                ++length;
                if (vertical ? standsOut(at, along) : standsOut(along, at))
                    ++drawn;
            }
            // The length > 0 check matters for an indicator too small to leave any samples after
            // the trim. In that case the side fails instead of passing on 0 >= 0.
            if (length > 0 && drawn >= length * 0.7)
                return true;
        }
        return false;
    };
    // All four sides must pass. The right and bottom edges use a step of -1 so their lines also
    // move inward.
    return side(true, r.left(), 1) && side(true, r.right(), -1) && side(false, r.top(), 1)
           && side(false, r.bottom(), -1);
}

} // namespace

// What a row's own controls show and how they take the mouse: the selection box, the pop-ups
// under the wheel, and pop-up titles at the window's smallest size.
class tst_RowControls : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so init can make a new folder for each test and cleanup can delete it with
    // reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced with a fresh object in init, so nothing it recorded in one test is seen by the
    // next.
    zvtest::MainScreenStandIn m_main;

    // Width of a page at the main window's minimum size, without the left menu.
    static constexpr int kSmallestPageWidth = 960 - 200;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString output = m_dir->filePath("out");
        QDir().mkpath(output);
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        // Output goes to a subfolder of the bookmarked temporary folder, so results never land
        // beside the sources.
        ZVSettings::setDefaultTargetFolder(output);
        ZVSettings::setIsIRM(false);
        clearTasks();
        m_main = zvtest::MainScreenStandIn();
    }

    void cleanup()
    {
        // Sessions are ended before the task lists are cleared, and the test fails if any session
        // cannot be ended.
        QVERIFY(zvtest::endAllSessions());
        clearTasks();
        m_dir.reset();
    }

    void rowCheckBoxShowsItsBoxInBothStates_data()
    {
        // The page type is stored as an int and cast back in the test, with one data row for each
        // page.
        QTest::addColumn<int>("page");
        QTest::newRow("convert video") << int(ZVTaskType::ConvertVideo);
        QTest::newRow("convert audio") << int(ZVTaskType::ConvertAudio);
        QTest::newRow("compress video") << int(ZVTaskType::CompressVideo);
    }

    void rowCheckBoxShowsItsBoxInBothStates()
    {
        QFETCH(int, page);
        std::unique_ptr<TaskViewController> screen;
        std::function<TaskTableCellView *()> row;
        QString source;
        switch (ZVTaskType(page)) {
        case ZVTaskType::ConvertVideo: {
            auto *video = new ConvertVideoViewController;
            screen.reset(video);
            // Rows exist only after loadFiles, so each row is fetched through this closure at the
            // time it is needed.
            row = [video] { return video->convertVideoRow(0); };
            source = zvtest::makeVideo(m_dir->filePath("clip.mp4"));
            break;
        }
        case ZVTaskType::ConvertAudio: {
            auto *audio = new ConvertAudioViewController;
            screen.reset(audio);
            row = [audio] { return audio->convertAudioRow(0); };
            source = zvtest::makeAudio(m_dir->filePath("tone.wav"));
            break;
        }
        default: {
            auto *compress = new CompressVideoViewController;
            screen.reset(compress);
            row = [compress] { return compress->compressVideoRow(0); };
            source = zvtest::makeVideo(m_dir->filePath("clip.mp4"));
            break;
        }
        }
        // An empty path means the media file could not be made, so the test stops before loading
        // anything.
        QVERIFY(!source.isEmpty());
        zvtest::showScreen(screen.get(), m_main);
        ZV_STEP(zvtest::loadFiles(screen.get(), {source}));
        QCheckBox *box = row()->selectTaskBtn();
        QVERIFY(box->isVisible());

        // Both states are checked because the checked and unchecked indicators are painted
        // differently.
        box->setChecked(false);
        // The row is grabbed again after each toggle so the image shows the new state.
        QVERIFY(hasVisibleFrame(box, row()));
        box->setChecked(true);
        QVERIFY(hasVisibleFrame(box, row()));
    }

    void wheelOverAClosedPopUpScrollsTheList()
    {
        auto screen = std::make_unique<ConvertVideoViewController>();
        zvtest::showScreen(screen.get(), m_main);
        screen->resize(900, 420); // room for two rows of four
        // Answers any file request the screen makes. Its request list proves at the end that
        // scrolling never opened a subtitle-file choice.
        auto chooser = std::make_shared<zvtest::AnsweringChooser>();
        screen->setFileChooser(chooser);
        QStringList sources;
        for (int i = 0; i < 4; ++i)
            sources << zvtest::makeVideo(m_dir->filePath(QStringLiteral("clip%1.mkv").arg(i)), 0.5);
        QVERIFY(!sources.contains(QString()));
        ZV_STEP(zvtest::loadFiles(screen.get(), sources));
        QScrollBar *scroll = screen->table()->verticalScrollBar();
        // Precondition: the table must be able to scroll, or a wheel that scrolls could not be
        // told apart from one that does nothing.
        QVERIFY(scroll->maximum() > 0);

        ConvertVideoTableCellView *row = screen->convertVideoRow(0);
        // A copy of task 0 is taken so its track choices can be compared after the wheel events.
        const ZVTask before = engine().convertVideoTasks.at(0);
        for (QComboBox *popUp : {row->audioPopUpButton(), row->subtitlePopUpButton()}) {
            QVERIFY(popUp->isEnabled());
            const int index = popUp->currentIndex();
            const int scrolled = scroll->value();
            for (int turn = 0; turn < 3; ++turn) {
                // Three notches of -120 each, which is one standard step downward, are sent to the
                // centre of the closed pop-up.
                const QPointF at(popUp->width() / 2.0, popUp->height() / 2.0);
                QWheelEvent wheel(at,
                                  popUp->mapToGlobal(at),
                                  QPoint(),
                                  QPoint(0, -120),
                                  Qt::NoButton,
                                  Qt::NoModifier,
                                  Qt::NoScrollPhase,
                                  false);
                QApplication::sendEvent(popUp, &wheel);
            }
            QCOMPARE(popUp->currentIndex(), index);
            // The pop-up's object name is the failure message, so it shows which of the two
            // pop-ups did not pass the wheel on.
            QVERIFY2(scroll->value() > scrolled, popUp->objectName().toUtf8());
            // The scroll position is reset so the second pop-up is tested from the top, with room
            // to scroll down again.
            scroll->setValue(0);
        }
        const ZVVideo &video = *engine().convertVideoTasks.at(0).media.video;
        QCOMPARE(video.selectedAudioTrack, before.media.video->selectedAudioTrack);
        QCOMPARE(video.selectedSubtitleTrack, before.media.video->selectedSubtitleTrack);
        QVERIFY(chooser->requests.isEmpty()); // no subtitle file was asked for
    }

    // At the main window's smallest size every title of the audio and subtitle pop-ups is either
    // painted whole or cut with an ellipsis and shown whole as the tool tip.
    void popUpTitlesFitOrShowWhole()
    {
        auto screen = std::make_unique<ConvertVideoViewController>();
        zvtest::showScreen(screen.get(), m_main);
        screen->resize(kSmallestPageWidth, 640 - 140);
        ZV_STEP(zvtest::loadFiles(screen.get(), {zvtest::makeVideo(m_dir->filePath("clip.mp4"))}));
        ConvertVideoTableCellView *row = screen->convertVideoRow(0);
        for (QComboBox *box : {row->audioPopUpButton(), row->subtitlePopUpButton()}) {
            auto *popUp = qobject_cast<PopUpButton *>(box);
            QVERIFY(popUp);
            const int selected = popUp->currentIndex();
            // Each item is selected in turn, because shownTitle reflects only the current item.
            for (int i = 0; i < popUp->count(); ++i) {
                const QString title = popUp->itemText(i);
                if (title.isEmpty())
                    continue; // a separator
                popUp->setCurrentIndex(i);
                const QString shown = popUp->shownTitle();
                // The edit-field rectangle is computed the way the style lays out a combo box, so
                // the fit check uses the same space that the title is painted into.
                QStyleOptionComboBox option;
                option.initFrom(popUp);
                option.currentText = shown;
                const QRect field = popUp->style()->subControlRect(
                        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popUp);
                QVERIFY2(popUp->fontMetrics().horizontalAdvance(shown) <= field.width(),
                         qPrintable(shown));
                if (shown != title) {
                    // A shortened title must end in U+2026, the ellipsis, and the full text must
                    // be in the tool tip.
                    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
                    QCOMPARE(popUp->effectiveToolTip(), title);
                }
            }
            // The first selection is restored so the check below sees the choices the row opened
            // with.
            popUp->setCurrentIndex(selected);
        }
        // In a window of 1280 the choices a new row opens with read whole.
        screen->resize(1280 - 200, 800 - 140);
        // Lets the resize and any new eliding run before the shown titles are read.
        QCoreApplication::processEvents();
        QCOMPARE(static_cast<PopUpButton *>(row->audioPopUpButton())->shownTitle(),
                 row->audioPopUpButton()->currentText());
        QCOMPARE(static_cast<PopUpButton *>(row->subtitlePopUpButton())->shownTitle(),
                 row->subtitlePopUpButton()->currentText());
    }
};

ZV_TEST_MAIN(tst_RowControls)
#include "tst_RowControls.moc"
