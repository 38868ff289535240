#include "support/ActiveWindow.h"
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "kit/ActionBarButton.h"
#include "kit/FlatButton.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"
#include "platform/ProcessFFmpegRunner.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "screens/TaskViewController.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "support/MainWindowRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWaitMs = 60000;

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key pressed and released on the control that has the focus, as the window delivers it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// Tab until the control has the focus.
void tabTo(QWidget *control)
{
    for (int presses = 0; presses < 80 && focused() != control; ++presses) {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Tab);
    }
    QCOMPARE(focused(), control);
}

QList<QSize> windowSizes()
{
    return {QSize(1024, 640), QSize(1280, 800)};
}

QString sizeName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// One row of test data per window size.
void addSizeRows()
{
    QTest::addColumn<QSize>("size");
    for (const QSize &size : windowSizes())
        QTest::newRow(qPrintable(sizeName(size))) << size;
}

// The real ffmpeg behind a gate: a run whose output is a file waits until the gate of that
// file's name (or the gate "all") exists in the gates folder, having made "<name>.waiting".
// Other runs (the encoder list) pass at once.
std::shared_ptr<ProcessFFmpegRunner> gatedRunner(const QString &folder, const QString &gates)
{
    const QByteArray at = zvtest::shellWord(gates);
    QByteArray body = "out=\"${@: -1}\"\n";
    body += "if [ \"${out:0:1}\" = / ]; then\n";
    body += "  gate=" + at + "/\"$(basename \"$out\")\"\n";
    body += "  : > \"$gate.waiting\"\n";
    body += "  while [ ! -e \"$gate\" ] && [ ! -e " + at + "/all ]; do sleep 0.02; done\n";
    body += "fi\n";
    body += "exec ffmpeg \"$@\"\n";
    const QString program = zvtest::writeStandIn(folder, QStringLiteral("ffmpeg-gated"), body);
    if (program.isEmpty())
        return nullptr;
    auto runner = std::make_shared<ProcessFFmpegRunner>();
    runner->setFFmpegPath(program);
    return runner;
}

// Answers the next file dialog from the keyboard, as a user does: types the path and presses
// Return, or presses Escape when the path is empty. Counts the dialogs answered.
class FileDialogTyper : public QObject
{
public:
    explicit FileDialogTyper(const QString &path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (QApplication::activeWindow() != dialog) {
                QApplication::setActiveWindow(dialog);
                return;
            }
            if (!QApplication::focusWidget())
                return;
            m_timer.stop();
            ++answered;
            QWidget *field = QApplication::focusWidget();
            if (path.isEmpty()) {
                QTest::keyClick(field, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(field, path);
            // The name completer's list closes first, as it does for a user who typed the name
            // through.
            if (QWidget *completions = QApplication::activePopupWidget())
                QTest::keyClick(completions, Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        m_timer.start(10);
    }

    int answered = 0;

private:
    QTimer m_timer;
};

} // namespace

// What a key does to a row, the footer or the add dialog leaves the focus on the control the
// user acts on: the control that takes a pressed button's place, the button that opened the
// dialog, the row that was moved.
class tst_FocusFollowsActions : public QObject
{
    Q_OBJECT

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }

    QTemporaryDir *m_dir = nullptr;
    QString m_gates;
    zvtest::PlayerLauncher m_launcher;
    std::unique_ptr<MainWindowController> m_window;
    MainViewController *m_main = nullptr;
    qint64 m_videoPool = 0;
    qint64 m_audioPool = 0;

    // The window at the size, on the page of the type.
    void showPage(const QSize &size, ZVTaskType type)
    {
        m_window = std::make_unique<MainWindowController>(nullptr, engine());
        QVERIFY(zvtest::showActive(*m_window, size));
        m_main = m_window->mainViewController();
        m_main->selectMenuRow(MainViewController::rowOfTaskType(type));
        QCOMPARE(m_main->currentTaskType(), type);
    }

    TaskViewController *screen(ZVTaskType type) const
    {
        return dynamic_cast<TaskViewController *>(m_main->taskScreen(type));
    }

    // The files as rows of the page, loaded by the real tools; then the runs go through the gates.
    void loadRows(ZVTaskType type, const QStringList &paths)
    {
        for (const QString &path : paths)
            QVERIFY(!path.isEmpty());
        TaskViewController *page = screen(type);
        QVERIFY(page);
        ZV_STEP(zvtest::loadFiles(page, paths));
        std::shared_ptr<ProcessFFmpegRunner> runner = gatedRunner(m_dir->path(), m_gates);
        QVERIFY(runner);
        engine().setFFmpegRunner(runner);
    }

    // The run that writes the task's output waits at its gate; the gate opens.
    void waitAtGate(const ZVTask &task)
    {
        QVERIFY(task.targetUrl);
        const QString name = QFileInfo(task.targetUrl->toLocalFile()).fileName();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_gates + "/" + name + ".waiting"), kWaitMs);
    }
    void openGate(const QString &name) { QFile(m_gates + "/" + name).open(QIODevice::WriteOnly); }

    // Where the focus is, for a failure message.
    QString focusName() const
    {
        QWidget *widget = focused();
        if (widget == m_main->selectAllBtn())
            return QStringLiteral("the focus is on Select All");
        if (widget == m_main->settingsBtn())
            return QStringLiteral("the focus is on Settings");
        if (m_main->currentTaskType()) {
            TaskTableView *table = screen(*m_main->currentTaskType())->table();
            for (const qsizetype row : table->rowsWithViews()) {
                if (table->viewAtRow(row, false)->isAncestorOf(widget))
                    return QStringLiteral("the focus is on a %1 of row %2")
                            .arg(QString::fromLatin1(widget->metaObject()->className()))
                            .arg(row);
            }
        }
        return QStringLiteral("the focus is on ")
               + (widget ? widget->metaObject()->className() : "nothing");
    }

    // The focus is where expected, and has not ticked Select All on its way: nothing is
    // selected.
    void focusStaysOn(QWidget *control, TaskViewController *page)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(focused() == control, qPrintable(focusName()), 5000);
        if (page->taskType() != ZVTaskType::MergeVideo) {
            QVERIFY(!m_main->selectAllBtn()->isOn());
            QVERIFY(page->selection().isEmpty());
        }
    }

private slots:
    void initTestCase()
    {
        ComUtil::setAppLauncher(&m_launcher);
        m_videoPool = ZVSettings::defaultMaximumRunningVideoTasks();
        m_audioPool = ZVSettings::defaultMaximumRunningAudioTasks();
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_gates = m_dir->filePath("gates");
        QVERIFY(QDir().mkpath(m_gates));
        const QString output = m_dir->filePath("output");
        QVERIFY(QDir().mkpath(output));
        ZVSettings::setDefaultTargetFolder(output);
        zvtest::clearAllTasks();
        m_launcher.revealed.clear();
    }

    void cleanup()
    {
        openGate(QStringLiteral("all"));
        if (m_main) {
            if (auto *merge = dynamic_cast<MergeVideoViewController *>(
                        m_main->taskScreen(ZVTaskType::MergeVideo));
                merge && merge->isMerging())
                merge->cancelMerge();
        }
        QVERIFY(zvtest::endAllSessions());
        QTest::qWait(20);
        m_window.reset();
        m_main = nullptr;
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        zvtest::clearAllTasks();
        engine().resetMergeState();
        ZVSettings::setDefaultMaximumRunningVideoTasks(m_videoPool);
        ZVSettings::setDefaultMaximumRunningAudioTasks(m_audioPool);
        delete m_dir;
        m_dir = nullptr;
    }

    // Start on a row gives the focus to the control that took its place on that row (Cancel
    // while it runs, Cancel of the wait while the pool is full), and its cancel back to Start;
    // the queue starting a waiting task moves the focus from one cancel to the other. Nothing
    // gets selected on the way: the focus lost from the last row went on to Select All.
    void rowStartAndCancelKeepTheFocusOnTheRow_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : windowSizes()) {
            QTest::newRow(qPrintable("convert video " + sizeName(size)))
                    << ZVTaskType::ConvertVideo << size;
            QTest::newRow(qPrintable("convert audio " + sizeName(size)))
                    << ZVTaskType::ConvertAudio << size;
        }
    }

    void rowStartAndCancelKeepTheFocusOnTheRow()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(QSize, size);
        const bool audio = type == ZVTaskType::ConvertAudio;
        if (audio)
            ZVSettings::setDefaultMaximumRunningAudioTasks(1);
        else
            ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        ZV_STEP(showPage(size, type));
        QStringList clips;
        for (const char *name : {"first", "second"}) {
            const QString path = m_dir->filePath(QString::fromLatin1(name))
                                 + (audio ? QStringLiteral(".m4a") : QStringLiteral(".mp4"));
            clips << (audio ? zvtest::makeAudio(path) : zvtest::makeVideo(path));
        }
        ZV_STEP(loadRows(type, clips));
        TaskViewController *page = screen(type);
        QList<ZVTask> &tasks = page->tasks();
        QCOMPARE(tasks.size(), 2);
        // The last row runs (its lost focus went on to Select All), the first one waits (its
        // lost focus went on to the next row).
        TaskTableCellView *running = page->rowView(1);
        TaskTableCellView *waiting = page->rowView(0);

        m_main->addFolderBtn()->setFocus(Qt::TabFocusReason);
        ZV_STEP(tabTo(running->startBtn()));
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(tasks.at(1).status, ZVTaskStatus::Running);
        ZV_STEP(focusStaysOn(running->cancelBtn(), page));
        ZV_STEP(waitAtGate(tasks.at(1)));

        // Cancelled from the keyboard: Start again, and Start runs it anew.
        ZV_STEP(press(Qt::Key_Space));
        QTRY_COMPARE_WITH_TIMEOUT(tasks.at(1).status, ZVTaskStatus::Ready, kWaitMs);
        ZV_STEP(focusStaysOn(running->startBtn(), page));
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(tasks.at(1).status, ZVTaskStatus::Running);
        ZV_STEP(focusStaysOn(running->cancelBtn(), page));
        ZV_STEP(waitAtGate(tasks.at(1)));
        const QString runOutput = QFileInfo(tasks.at(1).targetUrl->toLocalFile()).fileName();

        // The pool is full: the first row waits, and its wait can be cancelled and started again.
        ZV_STEP(tabTo(waiting->startBtn()));
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(tasks.at(0).status, ZVTaskStatus::Waiting);
        ZV_STEP(focusStaysOn(waiting->cancelWaitingBtn(), page));
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(tasks.at(0).status, ZVTaskStatus::Ready);
        ZV_STEP(focusStaysOn(waiting->startBtn(), page));
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(tasks.at(0).status, ZVTaskStatus::Waiting);
        ZV_STEP(focusStaysOn(waiting->cancelWaitingBtn(), page));

        // The run ends; the queue starts the waiting task, whose row keeps the focus.
        openGate(runOutput);
        QTRY_COMPARE_WITH_TIMEOUT(tasks.at(1).status, ZVTaskStatus::Completed, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(tasks.at(0).status, ZVTaskStatus::Running, kWaitMs);
        ZV_STEP(focusStaysOn(waiting->cancelBtn(), page));
        ZV_STEP(waitAtGate(tasks.at(0)));
        ZV_STEP(press(Qt::Key_Space));
        QTRY_COMPARE_WITH_TIMEOUT(tasks.at(0).status, ZVTaskStatus::Ready, kWaitMs);
        ZV_STEP(focusStaysOn(waiting->startBtn(), page));
    }

    // The merge page's footer: Start gives the focus to Cancel, which gives it back to Start,
    // also when the merge ends by itself.
    void mergeStartAndCancelHandTheFocusOver_data() { addSizeRows(); }

    void mergeStartAndCancelHandTheFocusOver()
    {
        QFETCH(QSize, size);
        ZV_STEP(showPage(size, ZVTaskType::MergeVideo));
        ZV_STEP(loadRows(ZVTaskType::MergeVideo,
                         {zvtest::makeVideo(m_dir->filePath("one.mp4")),
                          zvtest::makeVideo(m_dir->filePath("two.mp4"))}));
        auto *merge = dynamic_cast<MergeVideoViewController *>(screen(ZVTaskType::MergeVideo));
        QVERIFY(merge);
        FlatButton *start = m_main->startAllBtn();
        FlatButton *cancel = m_main->cancelAllBtn();

        m_main->addFolderBtn()->setFocus(Qt::TabFocusReason);
        ZV_STEP(tabTo(start));
        ZV_STEP(press(Qt::Key_Space));
        QVERIFY(merge->isMerging());
        ZV_STEP(focusStaysOn(cancel, merge));
        ZV_STEP(press(Qt::Key_Space));
        QVERIFY(!merge->isMerging());
        ZV_STEP(focusStaysOn(start, merge));
        ZV_STEP(press(Qt::Key_Space));
        QVERIFY(merge->isMerging());
        ZV_STEP(focusStaysOn(cancel, merge));

        // While the merge runs its order is fixed: Alt+Up on the last row changes nothing.
        TaskTableView *table = merge->table();
        for (int presses = 0; presses < 10 && !table->isAncestorOf(focused()); ++presses)
            ZV_STEP(press(Qt::Key_Tab, Qt::ShiftModifier));
        TaskTableCellView *lastRow = merge->rowView(1);
        QCOMPARE(focused(), lastRow->playBtn());
        const QStringList order{merge->tasks().at(0).id, merge->tasks().at(1).id};
        ZV_STEP(press(Qt::Key_Up, Qt::AltModifier));
        QCOMPARE(merge->tasks().at(0).id, order.at(0));
        QCOMPARE(merge->tasks().at(1).id, order.at(1));
        QCOMPARE(lastRow->taskId(), order.at(1));
        QCOMPARE(focused(), lastRow->playBtn());
        ZV_STEP(tabTo(cancel));

        openGate(QStringLiteral("all"));
        QTRY_VERIFY_WITH_TIMEOUT(!merge->isMerging(), kWaitMs);
        QCOMPARE(m_launcher.revealed.size(), 1);
        ZV_STEP(focusStaysOn(start, merge));
    }

    // The add dialog, closed with files added or cancelled, gives the focus back to the button
    // that opened it: the header's add buttons, or the empty page's; once files have come, the
    // list takes that one's place. The real dialog is answered from the keyboard.
    void addDialogGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("adds");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : windowSizes()) {
            for (const char *opener : {"add file", "add folder", "empty page"}) {
                for (const bool adds : {true, false}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                     .arg(QString::fromLatin1(opener),
                                                          adds ? "added" : "cancelled",
                                                          sizeName(size))))
                            << QString::fromLatin1(opener) << adds << size;
                }
            }
        }
    }

    void addDialogGivesTheFocusBack()
    {
        QFETCH(QString, opener);
        QFETCH(bool, adds);
        QFETCH(QSize, size);
        const QString folder = m_dir->filePath("clips");
        QVERIFY(QDir().mkpath(folder));
        const QString clip = zvtest::makeVideo(folder + QStringLiteral("/clip.mp4"));
        QVERIFY(!clip.isEmpty());
        ZV_STEP(showPage(size, ZVTaskType::ConvertVideo));
        TaskViewController *page = screen(ZVTaskType::ConvertVideo);
        QVERIFY(page);
        QTRY_VERIFY(page->addConvertFileBtn()->isVisible());
        FlatButton *button = opener == QLatin1String("add file")     ? m_main->addFileBtn()
                             : opener == QLatin1String("add folder") ? m_main->addFolderBtn()
                                                                     : page->addConvertFileBtn();

        m_main->leftMenuTable()->setFocus(Qt::TabFocusReason);
        ZV_STEP(tabTo(button));
        FileDialogTyper typer(adds ? (opener == QLatin1String("add folder") ? folder : clip)
                                   : QString());
        ZV_STEP(press(Qt::Key_Space));
        QCOMPARE(typer.answered, 1);
        if (adds) {
            QTRY_VERIFY_WITH_TIMEOUT(!page->tasks().isEmpty() && !page->isLoading(), 180000);
            QCOMPARE(page->tasks().size(), 1);
            QVERIFY(!page->addConvertFileBtn()->isVisible());
        } else {
            QCOMPARE(page->tasks().size(), 0);
        }
        // The empty page's button has gone with the page: the list took its place.
        QWidget *expected = button->isVisible() ? static_cast<QWidget *>(button)
                                                : page->rowView(0)->selectTaskBtn();
        QTRY_VERIFY2_WITH_TIMEOUT(focused() == expected, qPrintable(focusName()), 5000);
    }

    // Alt+Up and Alt+Down move a merge row as a drag does: the engine's list and the rows change
    // alike, the moved row is selected, and the focus stays on the same control of the moved row,
    // in sight. Past the first or last row the keys do nothing.
    void altArrowsMoveAMergeRow_data() { addSizeRows(); }

    void altArrowsMoveAMergeRow()
    {
        QFETCH(QSize, size);
        constexpr int kRows = 8;
        QList<ZVTask> &tasks = engine().mergeVideoTasks;
        tasks = zvtest::readyTasks(ZVTaskType::MergeVideo, kRows);
        ZV_STEP(showPage(size, ZVTaskType::MergeVideo));
        TaskViewController *page = zvtest::showRows(m_main, ZVTaskType::MergeVideo);
        QVERIFY(page);
        TaskTableView *table = page->table();
        QTRY_VERIFY(table->isVisible() && zvtest::rowsInSightHaveViews(table));
        QVERIFY(table->verticalScrollBar()->maximum() > 0);
        const auto ids = [&tasks] {
            QStringList list;
            for (const ZVTask &task : std::as_const(tasks))
                list << task.id;
            return list;
        };
        QStringList order = ids();
        const QString moving = order.first();
        // The row that shows the moved task, its control with the focus, in sight; every row
        // shows its task of the list.
        const auto verifyMoved = [&](qsizetype row,
                                     FlatButton *(TaskTableCellView::*control)() const) {
            QCOMPARE(ids(), order);
            auto *cell = static_cast<TaskTableCellView *>(table->viewAtRow(row, false));
            QVERIFY(cell);
            QCOMPARE(cell->taskId(), moving);
            QCOMPARE(focused(), (cell->*control)());
            const QRect shown(focused()->mapTo(table->viewport(), QPoint()), focused()->size());
            QVERIFY(table->viewport()->rect().contains(shown));
            QCOMPARE(table->selectedRows(), QList<qsizetype>{row});
            for (const qsizetype other : table->rowsWithViews())
                QCOMPARE(static_cast<TaskTableCellView *>(table->viewAtRow(other, false))->taskId(),
                         tasks.at(other).id);
        };

        m_main->addFolderBtn()->setFocus(Qt::TabFocusReason);
        FlatButton *firstDelete = page->rowView(0)->deleteBtn();
        ZV_STEP(tabTo(firstDelete));
        ZV_STEP(press(Qt::Key_Up, Qt::AltModifier));
        QCOMPARE(ids(), order);
        QCOMPARE(focused(), firstDelete);
        QVERIFY(table->selectedRows().isEmpty());
        for (qsizetype row = 1; row < kRows; ++row) {
            ZV_STEP(press(Qt::Key_Down, Qt::AltModifier));
            order.move(row - 1, row);
            ZV_STEP(verifyMoved(row, &TaskTableCellView::deleteBtn));
        }
        ZV_STEP(press(Qt::Key_Down, Qt::AltModifier));
        ZV_STEP(verifyMoved(kRows - 1, &TaskTableCellView::deleteBtn));

        ZV_STEP(press(Qt::Key_Tab, Qt::ShiftModifier));
        for (qsizetype row = kRows - 2; row >= 0; --row) {
            ZV_STEP(press(Qt::Key_Up, Qt::AltModifier));
            order.move(row + 1, row);
            ZV_STEP(verifyMoved(row, &TaskTableCellView::playBtn));
        }
        ZV_STEP(press(Qt::Key_Up, Qt::AltModifier));
        ZV_STEP(verifyMoved(0, &TaskTableCellView::playBtn));
    }
};

ZV_TEST_MAIN(tst_FocusFollowsActions)
#include "tst_FocusFollowsActions.moc"
