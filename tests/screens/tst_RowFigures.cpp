/*
 * Tests that the figures a row shows, and the folder the add dialog opens in, mean something to
 * the user. A track pop-up must be hidden when a file has no track to name: a video without audio,
 * or audio whose streams report no bit rate. The remaining-time label must wait until an estimate
 * is measurable, and the add dialog must start in a sensible folder. One temporary folder serves
 * the whole class, while cleanup ends sessions and empties the video and audio task lists after
 * each test. openAddDialog drives the real modal dialog by polling from a timer while the click
 * that opens it is still blocked.
 */
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/ActionBarButton.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "screens/ConvertAudioTableCellView.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoViewController.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

// What the rows and the add dialog show must mean something to the user.
class tst_RowFigures : public QObject
{
    Q_OBJECT

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }

    // Shared by every test and made once, so each test uses file names of its own.
    QTemporaryDir m_dir;
    zvtest::MainScreenStandIn m_main;

    // Whether ffprobe reports no bit rate for any audio stream of the file.
    static bool audioHasNoBitRate(const QString &path)
    {
        const QList<QJsonObject> audio = zvtest::streamsOfType(zvtest::probe(path), "audio");
        // False when the file has no audio stream at all, so a silent file never counts as one
        // without a bit rate.
        return !audio.isEmpty() && std::none_of(audio.cbegin(), audio.cend(), [](const auto &s) {
            return s.contains(QStringLiteral("bit_rate"));
        });
    }

    // Clicks the screen's add button and answers the real file dialog: notes the folder it
    // opened in, then picks the file given (or cancels).
    QString openAddDialog(TaskViewController *screen, const QString &pick = {})
    {
        // Shared so the answering closure and this function write and read the same string.
        auto opened = std::make_shared<QString>();
        std::function<void()> answer;
        answer = [opened, pick, &answer] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                // Re-arms itself every 10 ms until the file dialog is the active modal widget.
                // These timers fire inside the dialog's own event loop, which the click below
                // runs.
                QTimer::singleShot(10, qApp, answer);
                return;
            }
            *opened = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
            if (pick.isEmpty()) {
                // Escape cancels the dialog, so no file is added.
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            dialog->selectFile(pick);
            static_cast<QDialog *>(dialog)->accept();
        };
        // The timer is armed before the click because the click does not return until the dialog
        // has closed.
        QTimer::singleShot(0, qApp, answer);
        QTest::mouseClick(screen->addConvertFileBtn(), Qt::LeftButton);
        // Empty if no file dialog was ever found before the click returned.
        return *opened;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir.path())});
        ZVSettings::setDefaultTargetFolder(m_dir.path());
    }

    void cleanup()
    {
        QVERIFY(zvtest::endAllSessions());
        engine().convertVideoTasks.clear();
        engine().convertAudioTasks.clear();
    }

    // A video without sound has no track to choose: no empty pop-up.
    void videoRowOffersTracksOnlyWhenThereAreAny()
    {
        const QString silent
                = zvtest::makeVideo(m_dir.filePath("silent.mp4"), 1.0, {160, 120}, {"-an"});
        const QString sound
                = zvtest::makeVideo(m_dir.filePath("sound.mkv"), 1.0, {160, 120}, {"-c:a", "flac"});
        QVERIFY(!silent.isEmpty() && !sound.isEmpty());
        // Precondition: the silent fixture really has no audio stream.
        QVERIFY(zvtest::streamsOfType(zvtest::probe(silent), "audio").isEmpty());
        ConvertVideoViewController screen;
        zvtest::showScreen(&screen, m_main);
        ZV_STEP(zvtest::loadFiles(&screen, {silent, sound}));
        // The first file given ends up at index 1, so row 1 is the silent video and row 0 is the
        // one with sound.
        QCOMPARE(engine().convertVideoTasks.at(1).media.fullName, QStringLiteral("silent.mp4"));

        ConvertVideoTableCellView *silentRow = screen.convertVideoRow(1);
        ConvertVideoTableCellView *soundRow = screen.convertVideoRow(0);
        QVERIFY(silentRow && soundRow);
        QVERIFY(silentRow->audioPopUpButton()->isHidden());
        QVERIFY(!soundRow->audioPopUpButton()->isHidden());
        QVERIFY(soundRow->audioPopUpButton()->isEnabled());
        QVERIFY(soundRow->audioPopUpButton()->count() > 0);

        // It converts as before, and after the run there is still nothing to choose.
        QTest::mouseClick(silentRow->startBtn(), Qt::LeftButton);
        // A real conversion runs, allowed up to 60 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(
                engine().convertVideoTasks.at(1).status, ZVTaskStatus::Completed, 60000);
        const QString output = engine().convertVideoTasks.at(1).targetUrl->toLocalFile();
        QCOMPARE(zvtest::streamsOfType(zvtest::probe(output), "video").size(), 1);
        QVERIFY(silentRow->audioPopUpButton()->isHidden());
    }

    // A FLAC's stream reports no bit rate: it has no track to name.
    void audioRowOffersTracksOnlyWhenThereAreAny()
    {
        const QString flac = zvtest::makeAudio(m_dir.filePath("song.flac"));
        const QString mp3 = zvtest::makeAudio(m_dir.filePath("song.mp3"));
        QVERIFY(!flac.isEmpty() && !mp3.isEmpty());
        // Preconditions: the two fixtures really differ in whether a bit rate is reported.
        QVERIFY(audioHasNoBitRate(flac));
        QVERIFY(!audioHasNoBitRate(mp3));
        ConvertAudioViewController screen;
        zvtest::showScreen(&screen, m_main);
        ZV_STEP(zvtest::loadFiles(&screen, {flac, mp3}));
        QCOMPARE(engine().convertAudioTasks.at(1).media.fullName, QStringLiteral("song.flac"));

        QComboBox *flacTracks = screen.convertAudioRow(1)->audioPopUpButton();
        QComboBox *mp3Tracks = screen.convertAudioRow(0)->audioPopUpButton();
        QVERIFY(flacTracks->isHidden());
        QVERIFY(!mp3Tracks->isHidden());
        QCOMPARE(mp3Tracks->count(), 1);
        // The single entry is the first track name the engine holds for that task.
        QCOMPARE(mp3Tracks->currentText(),
                 engine().convertAudioTasks.at(0).media.audio->audioTracks.first());
        QVERIFY(mp3Tracks->isEnabled());
    }

    // A first report after a millisecond of a 12 s source: no hours-long promise.
    void remainingTimeWaitsUntilItCanBeMeasured()
    {
        ConvertAudioViewController screen;
        zvtest::showScreen(&screen, m_main);
        const QString flac = zvtest::makeAudio(m_dir.filePath("first report.flac"));
        ZV_STEP(zvtest::loadFiles(&screen, {flac}));
        ZVTask &task = engine().convertAudioTasks[0];
        task.status = ZVTaskStatus::Running;
        // The task is marked running under session 4242, the id given to didUpdateProgress below,
        // so those reports reach this row.
        task.ffmpegSessionId = 4242;
        screen.updateTaskRow(0, ZVTaskStatus::Running);
        QLabel *remain = screen.convertAudioRow(0)->remainTimeLabel();

        // The last figure, 12742, would read as more than three and a half hours. The label must
        // show the processing title instead of a time.
        screen.didUpdateProgress(4242, 0.00008, 12, 0.001, 12742);
        QTRY_COMPARE_WITH_TIMEOUT(remain->text(), qtTrId("Processing.Title"), 30000);
        // After a quarter of the source, with 9 given as the last figure, the label reads "00:09".
        screen.didUpdateProgress(4242, 0.25, 12, 3, 9);
        QTRY_COMPARE_WITH_TIMEOUT(
                remain->text(), qtTrId("Task.Action.Remain").arg(QStringLiteral("00:09")), 30000);
    }

    // Until the user has chosen a folder, the add dialog opens in the page's media folder of the
    // home folder, or in the home folder itself; afterwards where the user chose.
    void addDialogStartsInTheUsersFolders()
    {
        // The current folder must differ from home, so a dialog that fell back to it would fail
        // the check.
        QVERIFY(QDir::currentPath() != QDir::homePath());
        const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        QVERIFY(movies.startsWith(QDir::homePath()) && music.startsWith(QDir::homePath()));
        QVERIFY(QDir().mkpath(movies));
        // Movies exists and Music does not, so the video page opens in Movies and the audio page
        // falls back to home.
        QDir(music).removeRecursively();
        const auto canonical
                = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };

        ConvertVideoViewController video;
        zvtest::showScreen(&video, m_main);
        ConvertAudioViewController audio;
        audio.resize(1000, 700);
        audio.show();
        // The audio screen is shown on its own but reports to the same main-screen object as the
        // video screen.
        audio.setGlobalTaskDelegate(&m_main);
        QCOMPARE(openAddDialog(&video), canonical(movies));
        QCOMPARE(openAddDialog(&audio), canonical(QDir::homePath()));

        QVERIFY(QDir().mkpath(m_dir.filePath("picked")));
        const QString clip = zvtest::makeVideo(m_dir.filePath("picked/clip.mp4"));
        QVERIFY(!clip.isEmpty());
        // Picking a file still reports Movies, because the dialog opened there before the choice.
        QCOMPARE(openAddDialog(&video, clip), canonical(movies));
        QTRY_COMPARE_WITH_TIMEOUT(engine().convertVideoTasks.size(), 1, 180000);
        ZV_STEP(zvtest::waitForLoading());
        // Once a folder has been chosen, both pages open there: the choice made on the video page
        // also applies to audio.
        QCOMPARE(openAddDialog(&video), canonical(m_dir.filePath("picked")));
        QCOMPARE(openAddDialog(&audio), canonical(m_dir.filePath("picked")));
    }
};

ZV_TEST_MAIN(tst_RowFigures)
#include "tst_RowFigures.moc"
