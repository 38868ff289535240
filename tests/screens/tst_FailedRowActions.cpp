/*
 * Checks that a convert-video row action that cannot be carried out shows a HUD message on its
 * screen naming the folder involved. initTestCase installs a fake app launcher and a fake folder
 * chooser in ComUtil for the whole run. init generates a clip in a new temporary folder, resets
 * the fakes' recorded state, and loads the clip into a fresh screen, so every case starts with one
 * Ready task at row 0. The Show in Folder case switches the launcher's success flag, and the
 * unwritable-folder case makes the chooser answer with the same locked folder.
 */
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UnwritableFolder.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoView.h"
#include "screens/ConvertVideoViewController.h"

#include <QDir>
#include <QTemporaryDir>

// A row's action that cannot be carried out says so on its screen, naming the folder.
class tst_FailedRowActions : public QObject
{
    Q_OBJECT

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    QList<ZVTask> &tasks() { return engine().convertVideoTasks; }

    // Raw pointers created in init and deleted in cleanup. cleanup unlocks the temporary folder
    // before deleting it, so a folder made unwritable by a case does not stay locked.
    QTemporaryDir *m_dir = nullptr;
    ConvertVideoViewController *m_screen = nullptr;
    zvtest::MainScreenStandIn m_main;
    zvtest::PlayerLauncher m_launcher;
    zvtest::PickingFolderChooser m_folders;
    QString m_clip;

private slots:
    void initTestCase()
    {
        // Installed once. The fakes live as long as the test object, and init resets their
        // recorded state instead of installing them again.
        ComUtil::setAppLauncher(&m_launcher);
        ComUtil::setFolderChooser(&m_folders);
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_clip = zvtest::makeVideo(m_dir->filePath(QStringLiteral("clip.mp4")));
        QVERIFY(!m_clip.isEmpty());
        ZVSettings::setDefaultTargetFolder(QString());
        tasks().clear();
        m_launcher = zvtest::PlayerLauncher();
        m_folders.asked = 0;
        m_main = zvtest::MainScreenStandIn();
        m_screen = new ConvertVideoViewController;
        zvtest::showScreen(m_screen, m_main);
        ZV_STEP(zvtest::loadFiles(m_screen, {m_clip}));
    }

    void cleanup()
    {
        QVERIFY(zvtest::endAllSessions());
        delete m_screen;
        m_screen = nullptr;
        tasks().clear();
        zvtest::unlockFolder(m_dir->path());
        delete m_dir;
    }

    // No file manager and no folder opener answers the row's Show in Folder.
    void showInFolderThatNothingOpensSaysSo()
    {
        // The "out" folder is never created. The expected message names the file's parent folder
        // with native separators, not the file itself.
        const QString output = m_dir->filePath(QStringLiteral("out/clip.mov"));
        ZVTask &task = tasks()[0];
        task.status = ZVTaskStatus::Completed;
        task.targetUrl = QUrl::fromLocalFile(output);
        m_screen->updateTaskRow(0, ZVTaskStatus::Completed);
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QVERIFY(row && !row->openFileStackView()->isHidden());

        // With succeeds false, the fake launcher reports that nothing could reveal the file.
        m_launcher.succeeds = false;
        QTest::mouseClick(row->openFileBtn(), Qt::LeftButton);
        // The launcher was asked exactly once, and for the output file itself.
        QCOMPARE(m_launcher.revealed, QStringList{output});
        const QString message = qtTrId("HUDMsg.RevealFailed")
                                        .arg(QDir::toNativeSeparators(m_dir->filePath("out")));
        // Polls for up to 30000 ms, because the message may be shown from the event queue rather
        // than during the click.
        QTRY_COMPARE_WITH_TIMEOUT(
                zvtest::hudTexts(m_screen->convertVideoView()), QStringList{message}, 30000);

        // A reveal that worked says nothing; the fake answers at once, so the message would be
        // queued by the time the click returns.
        hideHUD(m_screen->convertVideoView());
        // The HUD must be empty before the second click, so any text seen afterwards could only
        // come from that click.
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->convertVideoView()).isEmpty(), 30000);
        m_launcher.succeeds = true;
        QTest::mouseClick(row->openFileBtn(), Qt::LeftButton);
        // Two passes of the event loop give a queued message the chance to appear; the HUD is
        // still empty afterwards, so a working reveal shows nothing.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Both clicks reached the launcher, so the silence is not from the second click being
        // ignored.
        QCOMPARE(m_launcher.revealed.size(), 2);
        QVERIFY(zvtest::hudTexts(m_screen->convertVideoView()).isEmpty());
    }

    // The output folder cannot be written, and the user picks it again when asked for another.
    void unwritableOutputFolderChosenAgainSaysSo()
    {
        // The default target and the chooser's answer are the same locked folder, so asking for
        // another folder leads nowhere.
        const QString locked = zvtest::unwritableFolder(m_dir->path());
        ZVSettings::setDefaultTargetFolder(locked);
        m_folders.answer = locked;
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        // The chooser was asked exactly once. The task stays Ready with session id -1, meaning no
        // conversion was started after the repeated choice.
        QCOMPARE(m_folders.asked, 1);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(0).ffmpegSessionId, -1);
        QTRY_COMPARE_WITH_TIMEOUT(
                zvtest::hudTexts(m_screen->convertVideoView()),
                QStringList{
                        qtTrId("HUDMsg.FolderNotWritable").arg(QDir::toNativeSeparators(locked))},
                30000);
    }
};

ZV_TEST_MAIN(tst_FailedRowActions)
#include "tst_FailedRowActions.moc"
