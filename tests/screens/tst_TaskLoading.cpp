#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/ActionBarButton.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/LoadingView.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"
#include "platform/RunCanceller.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoView.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/TaskLoadingRun.h"
#include "screens/TaskTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <csignal>
#include <thread>

namespace {

// An ffprobe that probes like the real one, except for files named for a test's purpose:
// "held..." waits until a file "<name>.go" appears beside it and then fails; "wait..." waits the
// same way and then probes; "hang..." never ends. They write their process id to "<name>.started"
// first.
const char kProbeScript[] = R"sh(#!/bin/sh
for last; do :; done
case "$(basename "$last")" in
hang*) echo $$ > "$last.started"; exec sleep 600 ;;
held*) echo $$ > "$last.started"
       while [ ! -e "$last.go" ]; do sleep 0.05; done
       exit 1 ;;
wait*) echo $$ > "$last.started"
       while [ ! -e "$last.go" ]; do sleep 0.05; done ;;
esac
exec ffprobe "$@"
)sh";

// A runner whose probes of "stuck..." files block until the test lets them go, whatever happens
// to the run meanwhile, and those of "slow..." files until their run is stopped, after which
// they take a moment to end; everything else goes to the real programs.
class StuckProbeRunner : public ProcessFFmpegRunner
{
public:
    QSemaphore entered;
    QSemaphore release;
    std::atomic_bool returned = false;

    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        const QString name = QFileInfo(arguments.last()).fileName();
        if (name.startsWith(QStringLiteral("slow"))) {
            entered.release();
            const RunCanceller *canceller = RunCanceller::current();
            while (canceller && !canceller->isCancelled())
                QThread::msleep(5);
            QThread::msleep(200);
            returned = true;
            return std::nullopt;
        }
        if (!name.startsWith(QStringLiteral("stuck")))
            return ProcessFFmpegRunner::probe(arguments);
        entered.release();
        release.acquire();
        returned = true;
        return std::nullopt;
    }
};

bool processAlive(const QString &pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    return pid > 0 && ::kill(pid, 0) == 0;
}

QStringList thumbnailsInTempFolder()
{
    return QDir(AppTempFolder::path().value()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
}

} // namespace

// Loading runs several files at once and still shows them in the order they were given, stops
// at the first bad file in that order, makes rows only for what is in sight, and never holds up
// quitting.
class tst_TaskLoading : public QObject
{
    Q_OBJECT

private:
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    QList<ZVTask> &tasks() { return engine().convertVideoTasks; }

    // A two-second clip (long enough for a thumbnail) copied under each name.
    QStringList clips(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            paths << m_dir->filePath(name);
            if (!QFile::copy(m_clip, paths.last()))
                return {};
        }
        return paths;
    }

    // A file ffprobe cannot read.
    QString garbage(const QString &name)
    {
        QFile file(m_dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray(4096, '\x5a'));
        return file.fileName();
    }

    void useProbeScript()
    {
        const QString script = m_dir->filePath("ffprobe");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kProbeScript);
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        runner->setFFprobePath(script);
        engine().setFFmpegRunner(runner);
    }

    // Lets a "wait..." file's probe go on.
    static void release(const QString &path)
    {
        QFile go(path + QStringLiteral(".go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
    }

    // The row widget that shows the task of this title now; null when no row shows it.
    ConvertVideoTableCellView *rowShowing(const QString &title) const
    {
        TaskTableView *table = m_screen->table();
        for (const qsizetype row : table->rowsWithViews()) {
            auto *cell = qobject_cast<ConvertVideoTableCellView *>(table->viewAtRow(row, false));
            if (cell && cell->isVisible() && cell->videoName()->fullText() == title)
                return cell;
        }
        return nullptr;
    }

    QStringList titles()
    {
        QStringList list;
        for (const ZVTask &task : std::as_const(tasks()))
            list << task.media.title;
        return list;
    }

    // No worker of a loading run is left on the pool the runs use.
    static bool workersGone() { return TaskLoadingRun::workerPool().activeThreadCount() == 0; }

    QTemporaryDir m_shared;
    QString m_clip;
    QTemporaryDir *m_dir = nullptr;
    ConvertVideoViewController *m_screen = nullptr;
    zvtest::MainScreenStandIn m_main;

private slots:
    void initTestCase()
    {
        m_clip = zvtest::makeVideo(m_shared.filePath("clip.mp4"), 2);
        QVERIFY(!m_clip.isEmpty());
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        ZVSettings::setDefaultTargetFolder(m_dir->path());
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        AppTempFolder::empty();
        tasks().clear();
        engine().selectedConvertVideoTasks.clear();
        m_main = zvtest::MainScreenStandIn();
        m_screen = new ConvertVideoViewController;
        zvtest::showScreen(m_screen, m_main);
    }

    void cleanup()
    {
        QVERIFY(zvtest::endAllSessions());
        delete m_screen;
        m_screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(workersGone(), 60000);
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        tasks().clear();
        delete m_dir;
    }

    void laterFilesFinishFirstButComeInOrderUpToTheBadOne()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("needs two cores to load two files at once");
        useProbeScript();
        const QStringList good = clips({"good 0.mp4", "good 2.mp4"});
        const QString held = garbage("held 1.mp4");
        const QString hang = m_dir->filePath("hang 3.mp4");
        QVERIFY(good.size() == 2 && !held.isEmpty() && QFile::copy(m_clip, hang));

        m_screen->addFiles(zvtest::fileUrls({good.at(0), held, good.at(1), hang}), false);
        // The bad file holds its place while the files after it are worked on: one is done with
        // its thumbnail, the next is being probed, and none of them is in the list.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(held + ".started"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(hang + ".started"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(thumbnailsInTempFolder().size(), 2, 60000);
        QVERIFY(processAlive(hang + ".started"));
        QVERIFY(m_screen->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(tasks().size(), 1, 60000);

        QFile go(held + ".go");
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        zvtest::waitForLoading();

        QCOMPARE(tasks().size(), 1);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("good 0.mp4"));
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId("HUDMsg.LoadingFailed").arg("held 1.mp4")});
        // The work after the bad file was stopped and what it made is gone.
        QVERIFY(!processAlive(hang + ".started"));
        const std::optional<QUrl> kept = tasks().at(0).media.video->thumbnail;
        QVERIFY(kept);
        QCOMPARE(thumbnailsInTempFolder(), QStringList{kept->fileName()});
        QCOMPARE(m_main.loading, (QList<bool>{true, false}));
    }

    void manyFilesComeInOrderWithRowsOnlyInSight()
    {
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("clip %1.mp4").arg(i, 2, 10, QLatin1Char('0'));
        const QStringList paths = clips(names);
        QCOMPARE(paths.size(), names.size());
        zvtest::loadFiles(m_screen, paths);

        QCOMPARE(tasks().size(), 20);
        for (qsizetype row = 0; row < tasks().size(); ++row)
            QCOMPARE(tasks().at(row).media.fullName, names.at(names.size() - 1 - row));
        TaskTableView *table = m_screen->table();
        QVERIFY(table->rowsWithViews().size() < tasks().size());

        // Rows scrolled into view are made for their own tasks, thumbnails included.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::rowsInSightHaveViews(table), 60000);
        const int first = table->rowAt(0);
        const int last = table->rowAt(table->viewport()->height() - 1);
        QVERIFY(first > 0 && last == 19);
        for (int row = first; row <= last; ++row) {
            ConvertVideoTableCellView *cell
                    = qobject_cast<ConvertVideoTableCellView *>(table->viewAtRow(row, false));
            QVERIFY(cell);
            QCOMPARE(cell->index(), qsizetype(row));
            QCOMPARE(cell->videoName()->fullText(), tasks().at(row).media.title);
            QCOMPARE(cell->thumbnailImage()->image().deviceIndependentSize(), QSizeF(160, 90));
            QVERIFY(cell->isVisible());
        }
        QVERIFY(table->rowsWithViews().size() < tasks().size());

        // The row controls act on their own task: the check box selects it, Start starts it.
        ConvertVideoTableCellView *bottom = m_screen->convertVideoRow(19);
        QTest::mouseClick(bottom->selectTaskBtn(), Qt::LeftButton);
        QCOMPARE(engine().selectedConvertVideoTasks, QSet<QString>{tasks().at(19).id});
        QTest::mouseClick(bottom->startBtn(), Qt::LeftButton);
        QVERIFY(tasks().at(19).status != ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(18).status, ZVTaskStatus::Ready);

        // A selection made while rows are out of sight shows on the rows that come into view,
        // which take the widgets of rows long out of sight.
        m_screen->setAllTasksSelected(true);
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::rowsInSightHaveViews(table), 60000);
        const int middle = table->rowAt(table->viewport()->height() / 2);
        QVERIFY(middle > 0 && middle < 19);
        ConvertVideoTableCellView *shown = m_screen->convertVideoRow(middle);
        QCOMPARE(shown->index(), qsizetype(middle));
        QCOMPARE(shown->videoName()->fullText(),
                 QStringLiteral("clip %1").arg(19 - middle, 2, 10, QLatin1Char('0')));
        QVERIFY(shown->selectTaskBtn()->isChecked());
        QCOMPARE(shown->startBtn()->isEnabled(), true);
        QVERIFY(table->rowsWithViews().size() < tasks().size());
    }

    // Files opened with the application while a drop loads make a second run that outlasts the
    // first: the screen stays locked until the last one ends, and its rows never act on a task
    // that another one shows.
    void rowsActOnTheirOwnTasksWhenLoadingRunsOverlap()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("needs two cores to load two files at once");
        useProbeScript();
        ZV_STEP(zvtest::loadFiles(m_screen, clips({"a.mp4", "b.mp4"})));
        m_main.loading.clear();
        const QStringList dropped = clips({"wait c.mp4"});
        const QStringList opened = clips({"wait d.mp4", "wait e.mp4"});
        QCOMPARE(dropped.size() + opened.size(), 3);

        QVERIFY(zvtest::dropFiles(m_screen->convertVideoView(), dropped));
        m_screen->addFiles(zvtest::fileUrls(opened), false);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened.at(0) + ".started"), 60000);
        ZV_STEP(release(dropped.at(0)));
        // The dropped file's run ends and its task gets its row; the opened files still load.
        QTRY_COMPARE_WITH_TIMEOUT(m_screen->table()->numberOfRows(), 3, 60000);
        ZV_STEP(release(opened.at(0)));
        QTRY_COMPARE_WITH_TIMEOUT(tasks().size(), 4, 60000);
        QCOMPARE(titles(), (QStringList{"wait d", "wait c", "b", "a"}));
        QVERIFY(m_screen->isLoading());
        QVERIFY(m_screen->loadingView()->isVisible());
        QVERIFY(!m_screen->addConvertFileBtn()->isEnabled());
        QCOMPARE(m_main.loading, QList<bool>{true});

        // The row that shows "b" acts on "b" or not at all.
        ConvertVideoTableCellView *b = rowShowing("b");
        QVERIFY(b);
        const QString bId = tasks().at(2).id;
        QTest::mouseClick(b->selectTaskBtn(), Qt::LeftButton);
        QVERIFY(engine().selectedConvertVideoTasks.isEmpty()
                || engine().selectedConvertVideoTasks == QSet<QString>{bId});
        QTest::mouseClick(b->deleteBtn(), Qt::LeftButton);
        QVERIFY(titles().contains("wait c"));

        ZV_STEP(release(opened.at(1)));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(m_main.loading, (QList<bool>{true, false}));
        QVERIFY(!m_screen->loadingView()->isVisible());
        QVERIFY(m_screen->addConvertFileBtn()->isEnabled());
        QCOMPARE(m_screen->table()->numberOfRows(), tasks().size());

        // Settled, every row acts on the task it shows.
        engine().selectedConvertVideoTasks.clear();
        for (const QString title : {"wait e", "wait d", "a"}) {
            QTRY_VERIFY_WITH_TIMEOUT(rowShowing(title), 30000);
            ConvertVideoTableCellView *row = rowShowing(title);
            const QString id = tasks().at(titles().indexOf(title)).id;
            QTest::mouseClick(row->selectTaskBtn(), Qt::LeftButton);
            QVERIFY(engine().selectedConvertVideoTasks.contains(id));
        }
        QCOMPARE(engine().selectedConvertVideoTasks.size(), 3);
        QTest::mouseClick(rowShowing("wait d")->deleteBtn(), Qt::LeftButton);
        QVERIFY(!titles().contains("wait d"));
        QVERIFY(titles().contains("wait c") && titles().contains("wait e"));
    }

    // A row's button that has the keyboard focus takes no key while files load.
    void keysReachNoRowWhileFilesLoad()
    {
        useProbeScript();
        ZV_STEP(zvtest::loadFiles(m_screen, clips({"a.mp4", "b.mp4"})));
        m_screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_screen));
        ConvertVideoTableCellView *b = rowShowing("b");
        QVERIFY(b);
        b->deleteBtn()->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), b->deleteBtn());

        const QStringList dropped = clips({"c.mp4", "wait d.mp4"});
        QCOMPARE(dropped.size(), 2);
        QVERIFY(zvtest::dropFiles(m_screen->convertVideoView(), dropped));
        QTRY_COMPARE_WITH_TIMEOUT(tasks().size(), 3, 60000);
        QVERIFY(m_screen->loadingView()->isVisible());
        if (QWidget *focused = QApplication::focusWidget())
            QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(titles(), (QStringList{"c", "b", "a"}));

        ZV_STEP(release(dropped.at(1)));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(titles(), (QStringList{"wait d", "c", "b", "a"}));
    }

    void quittingStopsALoadStuckOnAFile()
    {
        useProbeScript();
        const QString hang = m_dir->filePath("hang.mp4");
        QVERIFY(QFile::copy(m_clip, hang));
        m_screen->addFiles(zvtest::fileUrls({hang}), false);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(hang + ".started"), 60000);
        QVERIFY(processAlive(hang + ".started"));

        delete m_screen;
        m_screen = nullptr;
        // Quitting waited for the worker, which ends only once its probe has been reaped.
        QVERIFY(!processAlive(hang + ".started"));
        QTRY_VERIFY_WITH_TIMEOUT(workersGone(), 30000);
        QVERIFY(tasks().isEmpty());
    }

    void quittingWaitsForALoaderThatIsEnding()
    {
        auto runner = std::make_shared<StuckProbeRunner>();
        engine().setFFmpegRunner(runner);
        const QStringList slow = clips({"slow.mp4"});
        QCOMPARE(slow.size(), 1);
        m_screen->addFiles(zvtest::fileUrls(slow), false);
        QVERIFY(runner->entered.tryAcquire(1, 60000));

        delete m_screen;
        m_screen = nullptr;
        // The stopped probe ended while quitting waited for it, not after.
        QVERIFY(runner->returned);
        QTRY_VERIFY_WITH_TIMEOUT(workersGone(), 30000);
        QCoreApplication::processEvents();
        QVERIFY(tasks().isEmpty());
    }

    void quittingLeavesBehindALoaderThatCannotBeStopped()
    {
        auto runner = std::make_shared<StuckProbeRunner>();
        engine().setFFmpegRunner(runner);
        const QStringList stuck = clips({"stuck.mp4"});
        QCOMPARE(stuck.size(), 1);
        m_screen->addFiles(zvtest::fileUrls(stuck), false);
        QVERIFY(runner->entered.tryAcquire(1, 60000));

        // Should the screen wait for the probe, the probe is let go only much later.
        QSemaphore quit;
        std::thread unblock([&runner, &quit] {
            if (!quit.tryAcquire(1, 60000))
                runner->release.release();
        });
        QElapsedTimer quitting;
        quitting.start();
        delete m_screen;
        m_screen = nullptr;
        const qint64 quitMs = quitting.elapsed();
        // The loader is still on its pool, stuck in its probe.
        const bool leftBehind = !workersGone();
        quit.release();
        unblock.join();
        if (!runner->returned)
            runner->release.release();
        QVERIFY2(quitMs < 30000, qPrintable(QString::number(quitMs)));
        QVERIFY(leftBehind);

        // The loader ends later, handing nothing to the screen that is gone.
        QTRY_VERIFY_WITH_TIMEOUT(runner->returned.load(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(workersGone(), 30000);
        QCoreApplication::processEvents();
        QVERIFY(tasks().isEmpty());
    }
};

ZV_TEST_MAIN(tst_TaskLoading)
#include "tst_TaskLoading.moc"
