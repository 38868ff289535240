#include "support/AlertAnswerer.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingScreen.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"
#include "platform/SingleInstance.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/PreferenceWindowController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

using zvtest::RecordingScreen;

class tst_OpenedFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString make(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("x");
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void openedFilesReachTheirPage_data()
    {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("irm");
        QTest::addColumn<int>("answer"); // -1: no question is expected
        QTest::addColumn<int>("row");    // -1: no page takes anything
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("refused");

        QTest::newRow("audio, in order") << QStringList{"b.mp3", "a.wav"} << false << -1 << 3
                                         << QStringList{"b.mp3", "a.wav"} << false;
        QTest::newRow("videos and audio, converted")
                << QStringList{"one.mkv", "s.mp3", "two.mp4"} << false << 0 << 0
                << QStringList{"one.mkv", "two.mp4"} << false;
        QTest::newRow("a video and audio, compressed")
                << QStringList{"s.mp3", "one.mkv", "t.wav"} << false << 1 << 1
                << QStringList{"one.mkv"} << false;
        QTest::newRow("restricted mode leaves DVD files out")
                << QStringList{"d.VOB", "one.mkv"} << true << 0 << 0 << QStringList{"one.mkv"}
                << true;
        QTest::newRow("DVD files without restricted mode")
                << QStringList{"d.vob"} << false << 1 << 1 << QStringList{"d.vob"} << false;
        QTest::newRow("a folder's own media, not its sub-folder's")
                << QStringList{"dir"} << false << -1 << 3 << QStringList{"dir/in.mp3"} << false;
        QTest::newRow("no media") << QStringList{"notes.txt"} << false << -1 << -1 << QStringList{}
                                  << false;
    }

    void openedFilesReachTheirPage()
    {
        QFETCH(QStringList, opened);
        QFETCH(bool, irm);
        QFETCH(int, answer);
        QFETCH(int, row);
        QFETCH(QStringList, added);
        QFETCH(bool, refused);
        make("dir/in.mp3");
        make("dir/sub/deep.mp3");
        make("dir/notes.txt");
        ZVSettings::setIsIRM(irm);

        MainViewController main;
        const QList<RecordingScreen *> screens = zvtest::installRecordingScreens(main);
        main.show();
        main.selectMenuRow(5);

        QList<QUrl> urls;
        for (const QString &name : opened)
            urls << QUrl::fromLocalFile(name == "dir" ? m_dir.filePath(name) : make(name));
        zvtest::AlertAnswerer answerer(std::max(answer, 0));
        main.openFiles(urls);

        if (answer < 0) {
            QVERIFY(answerer.texts.isEmpty());
        } else {
            QCOMPARE(answerer.texts, QStringList{qtTrId("Alert.Title.VideoDetected")});
            QCOMPARE(answerer.buttonTitles.first(),
                     (QStringList{qtTrId("LeftMenu.Main.Title.ConvertVideo"),
                                  qtTrId("LeftMenu.Main.Title.CompressVideo")}));
        }
        QCOMPARE(main.selectedMenuRow(), row < 0 ? 5 : row);
        for (RecordingScreen *screen : std::as_const(screens)) {
            if (MainViewController::rowOfTaskType(screen->taskType()) != row) {
                QVERIFY(screen->added.isEmpty());
                continue;
            }
            QList<QUrl> expected;
            for (const QString &name : added)
                expected << QUrl::fromLocalFile(m_dir.filePath(name));
            QCOMPARE(screen->added, QList<QList<QUrl>>{expected});
            QCOMPARE(screen->refused, QList<bool>{refused});
        }
        ZVSettings::setIsIRM(false);
    }

    void aLaterLaunchHandsItsFilesThroughTheMainWindow()
    {
        SingleInstance running(m_dir.filePath("instance"));
        QVERIFY(running.listen());
        AppDelegate delegate;
        delegate.listenForHandOvers(running);
        MainWindowController window(&delegate);
        QSignalSpy opened(&window, &MainWindowController::filesOpened);
        window.show();

        // Not media files that load: the page only has to be told.
        const QStringList paths{make("later/z.mov"), make("later/a.mp4")};
        zvtest::AlertAnswerer compress(1);
        QFuture<bool> sent = QtConcurrent::run([socket = running.socketPath(), paths] {
            return SingleInstance(socket).handOver(paths);
        });
        QVERIFY(opened.wait(30000));
        QVERIFY(sent.result());
        QCOMPARE(opened.first().first().value<QList<QUrl>>(),
                 (QList<QUrl>{QUrl::fromLocalFile(paths.at(0)), QUrl::fromLocalFile(paths.at(1))}));
        QCOMPARE(compress.texts.size(), 1);
        QCOMPARE(window.mainViewController()->selectedMenuRow(), 1);
        QCOMPARE(window.mainViewController()->currentTaskType(), ZVTaskType::CompressVideo);
        QVERIFY(QTest::qWaitFor([] { return !ZVConverterManager::shared().isLoadingAnyFile(); },
                                180000));
    }

    void ownActionsOpenSettingsSupportAndMail()
    {
        zvtest::RecordingLauncher launcher;
        ComUtil::setAppLauncher(&launcher);
        MainViewController main;
        main.show();

        QTest::mouseClick(main.settingsBtn(), Qt::LeftButton);
        QPointer<PreferenceWindowController> first = PreferenceWindowController::instance();
        QVERIFY(first && first->isVisible());
        first->hide();
        QTest::mouseClick(main.settingsBtn(), Qt::LeftButton);
        QCOMPARE(PreferenceWindowController::instance(), first.data());
        QVERIFY(first->isVisible());

        QTest::mouseClick(main.contactBtn(), Qt::LeftButton);
        QTest::mouseClick(main.feedbackBtn(), Qt::LeftButton);
        QCOMPARE(launcher.opened.size(), 2);
        QCOMPARE(launcher.opened.at(0), QUrl(ComUtil::contactPageURL()));
        QCOMPARE(launcher.opened.at(1).scheme(), QStringLiteral("mailto"));
        QCOMPARE(launcher.opened.at(1).path(), ComUtil::supportMailRecipients().first());
        ComUtil::setAppLauncher(nullptr);
        delete first;
    }
};

ZV_TEST_MAIN(tst_OpenedFiles)
#include "tst_OpenedFiles.moc"
