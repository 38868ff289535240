#include "support/AlertAnswerer.h"
#include "support/MediaFixtures.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingScreen.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/LocalFileName.h"
#include "platform/SingleInstance.h"
#include "screens/TaskDropView.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/PreferenceWindowController.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using zvtest::RecordingScreen;

class tst_OpenedFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path under m_dir and creates any missing parent folders. A new file gets one
    // byte. An existing file is left as it is, so data rows can ask for the same name again. A
    // failed open still returns the path.
    QString make(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("x");
        return path;
    }

    // A folder holding a clip whose name ends in the bytes 0xFF 0xFE, which are no UTF-8 (an old
    // camera's or another system's name), and another clip named as Qt decodes the first name:
    // with two replacement characters.
    struct LookAlikes
    {
        // Holds both clips. Its encoded form is the prefix of rawName.
        QString folder;
        QByteArray rawName; // the first clip, byte for byte
        QString lookAlike;  // the second clip
        // Read right after setup so checkUntouched can tell whether either clip was changed, moved
        // or emptied.
        QByteArray rawContents;
        QByteArray lookAlikeContents;
    };
    QList<QByteArray> m_rawNames; // QDir cannot remove a name whose bytes it cannot make again

    // Returns nullopt whenever the setup cannot prove its premise, so the caller's QVERIFY fails
    // before anything is tested.
    std::optional<LookAlikes> makeLookAlikes(const QString &folder)
    {
        if (!QDir().mkpath(folder))
            return std::nullopt;
        LookAlikes made;
        made.folder = folder;
        // The name is built as bytes because a QString cannot carry bytes that are not UTF-8.
        made.rawName = QFile::encodeName(folder) + "/bad\xff\xfename.mp4";
        made.lookAlike = folder + QStringLiteral("/bad\uFFFD\uFFFDname.mp4");
        const QString first = zvtest::makeVideo(folder + QStringLiteral("/first.mp4"));
        // The look-alike is made directly under its decoded name. The extra argument goes with the
        // contents check below, which rejects the setup if both clips came out identical.
        const QString second = zvtest::makeVideo(made.lookAlike, 1.5);
        // std::rename works on bytes, so it can give first.mp4 the raw name that QFile could not
        // spell.
        if (first.isEmpty() || second.isEmpty()
            || std::rename(QFile::encodeName(first).constData(), made.rawName.constData()) != 0)
            return std::nullopt;
        // Recorded as soon as the raw file exists, so cleanupTestCase removes it even if a later
        // check here fails.
        m_rawNames << made.rawName;
        made.rawContents = rawContents(made.rawName);
        made.lookAlikeContents = zvtest::fileContents(made.lookAlike);
        // The premise of both tests: Qt decodes the raw name to exactly the look-alike's name,
        // both clips are readable, and they differ. Only then can a mix-up be detected.
        if (QFile::decodeName(made.rawName) != made.lookAlike || made.rawContents.isEmpty()
            || made.lookAlikeContents.isEmpty() || made.rawContents == made.lookAlikeContents)
            return std::nullopt;
        return made;
    }
    // A file read by its bytes, whatever QFile would make of the name.
    static QByteArray rawContents(const QByteArray &path)
    {
        QFile file;
        // POSIX open takes the bytes as they are. Opening through QFile by name would go through a
        // QString and could reach the look-alike instead.
        const int descriptor = ::open(path.constData(), O_RDONLY);
        if (descriptor < 0)
            return {};
        QByteArray contents;
        // AutoCloseHandle gives the descriptor to QFile, which closes it when it goes out of
        // scope.
        if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            contents = file.readAll();
        return contents;
    }
    // Both clips where they were, as they were, and nothing in the Trash.
    static void checkUntouched(const LookAlikes &made)
    {
        QCOMPARE(zvtest::fileContents(made.lookAlike), made.lookAlikeContents);
        QCOMPARE(rawContents(made.rawName), made.rawContents);
        // The Trash path under the generic data location. Any entry there means a source was
        // thrown away.
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              + QStringLiteral("/Trash/files");
        QCOMPARE(QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
    // Starts every row that has a view, then waits up to 180000 ms (three minutes) until no task
    // is Running or Waiting. Tasks that end in any other state count as done.
    static void startEveryRow(TaskViewController *screen)
    {
        for (qsizetype row = 0; row < screen->tasks().size(); ++row) {
            if (TaskTableCellView *view = screen->rowView(row))
                view->startConvertTask();
        }
        QVERIFY(QTest::qWaitFor(
                [screen] {
                    return std::none_of(screen->tasks().cbegin(),
                                        screen->tasks().cend(),
                                        [](const ZVTask &task) {
                                            return task.status == ZVTaskStatus::Running
                                                   || task.status == ZVTaskStatus::Waiting;
                                        });
                },
                180000));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanupTestCase()
    {
        // Unlinked by bytes for the reason given at m_rawNames. The look-alike and the rest of
        // m_dir go with the QTemporaryDir.
        for (const QByteArray &name : std::as_const(m_rawNames))
            ::unlink(name.constData());
    }

    void openedFilesReachTheirPage_data()
    {
        // Names relative to m_dir. "dir" names the folder made by the test, and any other name is
        // created as a file.
        QTest::addColumn<QStringList>("opened");
        // Passed to ZVSettings::setIsIRM before the view is built.
        QTest::addColumn<bool>("irm");
        QTest::addColumn<int>("answer"); // -1: no question is expected
        QTest::addColumn<int>("row");    // -1: no page takes anything
        QTest::addColumn<QStringList>("added");
        // The refused flag the receiving page is given along with its files.
        QTest::addColumn<bool>("refused");

        // Audio only: no alert, and row 3 gets both files in the order opened.
        QTest::newRow("audio, in order") << QStringList{"b.mp3", "a.wav"} << false << -1 << 3
                                         << QStringList{"b.mp3", "a.wav"} << false;
        // Answer 0 picks the first alert button (convert), so row 0 gets the videos. The audio
        // file is dropped because a video is present.
        QTest::newRow("videos and audio, converted")
                << QStringList{"one.mkv", "s.mp3", "two.mp4"} << false << 0 << 0
                << QStringList{"one.mkv", "two.mp4"} << false;
        // Answer 1 picks compress, on row 1. Only the video is passed on, even though it sits
        // between two audio files.
        QTest::newRow("a video and audio, compressed")
                << QStringList{"s.mp3", "one.mkv", "t.wav"} << false << 1 << 1
                << QStringList{"one.mkv"} << false;
        // The extension differs in case from the next row's. With IRM on, the DVD file is left out
        // and the page is told it was refused.
        QTest::newRow("restricted mode leaves DVD files out")
                << QStringList{"d.VOB", "one.mkv"} << true << 0 << 0 << QStringList{"one.mkv"}
                << true;
        QTest::newRow("DVD files without restricted mode")
                << QStringList{"d.vob"} << false << 1 << 1 << QStringList{"d.vob"} << false;
        // Only dir/in.mp3 counts. dir/sub/deep.mp3 is in a sub-folder and dir/notes.txt is not
        // media.
        QTest::newRow("a folder's own media, not its sub-folder's")
                << QStringList{"dir"} << false << -1 << 3 << QStringList{"dir/in.mp3"} << false;
        // Nothing is taken, so the menu stays on row 5, the row selected before opening.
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
        // Made on every row so the "dir" case always finds its contents.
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
        // A negative answer is clamped to button 0. The row then checks that no alert was shown at
        // all.
        zvtest::AlertAnswerer answerer(std::max(answer, 0));
        main.openFiles(urls);

        if (answer < 0) {
            QVERIFY(answerer.texts.isEmpty());
        } else {
            QCOMPARE(answerer.texts, QStringList{qtTrId("Alert.Title.VideoDetected")});
            // The button order is the order the answer indices refer to: 0 converts, 1 compresses.
            QCOMPARE(answerer.buttonTitles.first(),
                     (QStringList{qtTrId("LeftMenu.Main.Title.ConvertVideo"),
                                  qtTrId("LeftMenu.Main.Title.CompressVideo")}));
        }
        // With no taker, the row stays at 5 as selected above.
        QCOMPARE(main.selectedMenuRow(), row < 0 ? 5 : row);
        for (RecordingScreen *screen : std::as_const(screens)) {
            // Each page not on the expected row must receive nothing. The page on it must receive
            // exactly one batch.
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
        // Resets IRM so later tests start without restricted mode.
        ZVSettings::setIsIRM(false);
    }

    void aLaterLaunchHandsItsFilesThroughTheMainWindow()
    {
        // The socket file lives in m_dir, so each run uses its own path.
        SingleInstance running(m_dir.filePath("instance"));
        QVERIFY(running.listen());
        AppDelegate delegate;
        // Connects the delegate to the instance, so incoming hand-overs go to the main window.
        delegate.listenForHandOvers(running);
        MainWindowController window(&delegate);
        QSignalSpy opened(&window, &MainWindowController::filesOpened);
        window.show();

        // Not media files that load: the page only has to be told.
        const QList<QUrl> files{QUrl::fromLocalFile(make("later/z.mov")),
                                QUrl::fromLocalFile(make("later/a.mp4"))};
        zvtest::AlertAnswerer compress(1);
        // handOver runs on a worker thread while this thread waits on the spy, which keeps the
        // main event loop free to accept the connection.
        QFuture<bool> sent = QtConcurrent::run([socket = running.socketPath(), files] {
            return SingleInstance(socket).handOver(files);
        });
        QVERIFY(opened.wait(30000));
        // Read only after the signal, once the running side has taken the files.
        QVERIFY(sent.result());
        // The URLs arrive unchanged and in the order sent, not sorted by name.
        QCOMPARE(opened.first().first().value<QList<QUrl>>(), files);
        QCOMPARE(compress.texts.size(), 1);
        QCOMPARE(window.mainViewController()->selectedMenuRow(), 1);
        QCOMPARE(window.mainViewController()->currentTaskType(), ZVTaskType::CompressVideo);
        // Waits until the engine stops loading the placeholder files, so nothing is still loading
        // when the test ends.
        QVERIFY(QTest::qWaitFor([] { return !ZVConverterManager::shared().isLoadingAnyFile(); },
                                180000));
    }

    // A later launch of the application, given the clip's name byte for byte by the desktop,
    // hands it to the running one: the name is refused, and the look-alike is never loaded (nor,
    // with the Trash on, converted and thrown away) in its place.
    void aNameThatIsNoUtf8IsRefusedNotTakenForItsLookAlike()
    {
        const QString folder = m_dir.filePath(QStringLiteral("launched"));
        const std::optional<LookAlikes> made = makeLookAlikes(folder);
        QVERIFY(made);
        // The runtime folder is limited to its owner, and the later process is given it as
        // XDG_RUNTIME_DIR. The test relies on the launched binary finding the instance that
        // listens under that folder.
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(
                runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // With this on, a conversion that ran would move its source to the Trash. checkUntouched
        // would then see it. The guard turns the setting off again even if a check fails.
        ZVDefaults::writeBool(true, SettingsKey::DeleteConvertOriginalFile);
        const auto trashOff = qScopeGuard(
                [] { ZVDefaults::writeBool(false, SettingsKey::DeleteConvertOriginalFile); });

        SingleInstance running(runtime + QStringLiteral("/zorvane-instance"));
        QVERIFY(running.listen());
        AppDelegate delegate;
        delegate.listenForHandOvers(running);
        MainWindowController window(&delegate);
        QSignalSpy opened(&window, &MainWindowController::filesOpened);
        window.show();
        // Answers the video alert with button 0 (convert), so the page that would run is
        // ConvertVideo.
        zvtest::AlertAnswerer convert(0);

        // The real application, its argument's bytes made by printf as a desktop would pass them.
        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        later.setProcessEnvironment(environment);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        // printf turns the octal escapes \377\376 into the same two bytes as the raw name. $1 is
        // the binary and $2 the folder, with "sh" filling $0. exec makes the shell's exit status
        // the application's.
        later.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral(R"sh(exec "$1" "$(printf '%s/bad\377\376name.mp4' "$2")")sh"),
                     QStringLiteral("sh"),
                     QStringLiteral(ZV_BINARY_DIR "/zorvane"),
                     folder});
        // The later launch must end by itself within 60 s with exit code 0. Handing over is all it
        // does here.
        QVERIFY(QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 30000);
        const QList<QUrl> urls = opened.first().first().value<QList<QUrl>>();
        QCOMPARE(urls.size(), 1);
        // The URL carries the raw bytes, not the look-alike's decoded name.
        QCOMPARE(LocalFileName::bytes(urls.first()), made->rawName);
        ZV_STEP(zvtest::waitForLoading());

        auto *screen = dynamic_cast<TaskViewController *>(
                window.mainViewController()->taskScreen(ZVTaskType::ConvertVideo));
        QVERIFY(screen);
        // Whatever the page shows would run now, and send its source to the Trash.
        ZV_STEP(startEveryRow(screen));
        ZV_STEP(checkUntouched(*made));
        QCOMPARE(convert.texts, QStringList{qtTrId("Alert.Title.VideoDetected")});
        // Refusal means no row at all. The HUD names the file by its decoded form, which is the
        // look-alike's name.
        QCOMPARE(screen->tasks().size(), 0);
        QCOMPARE(zvtest::hudTexts(screen->dropView()),
                 QStringList{qtTrId("HUDMsg.FileNameUnusable").arg(made->lookAlike)});
    }

    // A dropped folder is listed byte for byte: its entry whose name is no UTF-8 is refused, and
    // the look-alike beside it gets its own row, once.
    void aFolderEntryThatIsNoUtf8IsRefusedNotTakenForItsLookAlike()
    {
        const QString folder = m_dir.filePath(QStringLiteral("dropped"));
        const std::optional<LookAlikes> made = makeLookAlikes(folder);
        QVERIFY(made);
        MainWindowController window;
        window.show();
        // Row 0 puts the ConvertVideo page on screen, so the drop goes to a visible view.
        window.mainViewController()->selectMenuRow(0);
        auto *screen = dynamic_cast<TaskViewController *>(
                window.mainViewController()->taskScreen(ZVTaskType::ConvertVideo));
        QVERIFY(screen);

        QVERIFY(zvtest::dropFiles(screen->dropView(), {folder}));
        ZV_STEP(zvtest::waitForLoading());
        QList<QUrl> rows;
        // Only rows from the dropped folder are counted, since earlier tests may have left other
        // tasks.
        for (const ZVTask &task : screen->tasks()) {
            if (task.originalUrl.toLocalFile().startsWith(folder + '/'))
                rows << task.originalUrl;
        }
        // Exactly one row, for the look-alike. A second row would mean the raw entry had also been
        // loaded under the decoded name.
        QCOMPARE(rows, QList<QUrl>{QUrl::fromLocalFile(made->lookAlike)});
        QCOMPARE(zvtest::hudTexts(screen->dropView()),
                 QStringList{qtTrId("HUDMsg.FileNameUnusable").arg(made->lookAlike)});
        ZV_STEP(checkUntouched(*made));
    }

    void ownActionsOpenSettingsSupportAndMail()
    {
        zvtest::RecordingLauncher launcher;
        // Every URL the view asks to open is recorded instead of launched.
        ComUtil::setAppLauncher(&launcher);
        MainViewController main;
        main.show();

        QTest::mouseClick(main.settingsBtn(), Qt::LeftButton);
        // QPointer turns null if the window is deleted, so the checks below catch a destroyed
        // instance.
        QPointer<PreferenceWindowController> first = PreferenceWindowController::instance();
        QVERIFY(first && first->isVisible());
        first->hide();
        // A second click reuses the same window and shows it again instead of making another.
        QTest::mouseClick(main.settingsBtn(), Qt::LeftButton);
        QCOMPARE(PreferenceWindowController::instance(), first.data());
        QVERIFY(first->isVisible());

        QTest::mouseClick(main.contactBtn(), Qt::LeftButton);
        QTest::mouseClick(main.feedbackBtn(), Qt::LeftButton);
        QCOMPARE(launcher.opened.size(), 2);
        QCOMPARE(launcher.opened.at(0), QUrl(ComUtil::contactPageURL()));
        // The feedback button builds a mailto URL whose path is the first support recipient.
        QCOMPARE(launcher.opened.at(1).scheme(), QStringLiteral("mailto"));
        QCOMPARE(launcher.opened.at(1).path(), ComUtil::supportMailRecipients().first());
        // The launcher is unset before this test's stack object goes away. The shared preference
        // window is deleted so later tests start without one.
        ComUtil::setAppLauncher(nullptr);
        delete first;
    }
};

ZV_TEST_MAIN(tst_OpenedFiles)
#include "tst_OpenedFiles.moc"
