#pragma once

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "platform/AppLauncher.h"
#include "platform/FileChooser.h"
#include "platform/FolderChooser.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "screens/TaskViewController.h"
#include "support/CheckedStep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace zvtest {

// The main screen as far as the task screen tests need it: it notes the reports and, when asked,
// applies the queue rule by starting the screen's first waiting task through its row.
class MainScreenStandIn : public GlobalTaskOperationViewDelegate
{
public:
    TaskViewController *screen = nullptr;
    bool runsQueue = false;
    int finished = 0;
    QList<ZVTaskType> finishedTypes;
    QList<bool> loading;
    int listChanges = 0;
    qsizetype mostRunning = 0;

    void taskListDidChange(std::optional<ZVTaskType>) override { ++listChanges; }
    void selectionDidChange(ZVTaskType) override {}
    void loadingStateDidChange(ZVTaskType, bool isLoading) override { loading << isLoading; }
    void taskDidFinish(ZVTaskType type) override
    {
        ++finished;
        finishedTypes << type;
        if (!runsQueue || !screen)
            return;
        for (qsizetype index = 0; index < screen->tasks().size(); ++index) {
            if (screen->tasks().at(index).status != ZVTaskStatus::Waiting)
                continue;
            if (TaskTableCellView *row = screen->rowView(index))
                row->startConvertTask();
            break;
        }
        mostRunning = std::max(mostRunning, screen->runningTaskCount());
    }
};

// The companion player is installed (unless told otherwise); launches, reveals and opened pages
// are noted, nothing is opened.
class PlayerLauncher : public AppLauncher
{
public:
    bool installed = true;
    QList<QStringList> launched;
    QStringList revealed;
    QList<QUrl> opened;

    std::optional<QString> desktopEntryPath(const QString &id) const override
    {
        if (!installed)
            return std::nullopt;
        return QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    }
    // False: the file manager or player is there but reports that it could not open the item.
    bool succeeds = true;

    bool launch(const QString &, const QStringList &files, const Outcome &outcome = {}) override
    {
        launched << files;
        return answer(outcome);
    }
    bool openUrl(const QUrl &url, const Outcome &outcome = {}) override
    {
        opened << url;
        return answer(outcome);
    }
    bool revealFile(const QString &path, const Outcome &outcome = {}) override
    {
        revealed << path;
        return answer(outcome);
    }

private:
    bool answer(const Outcome &outcome) const
    {
        if (outcome)
            outcome(succeeds);
        return true;
    }
};

// Shows a screen under test the size of a page, reporting to the main-screen stand-in.
inline void showScreen(TaskViewController *screen, MainScreenStandIn &main)
{
    screen->resize(1000, 700);
    screen->show();
    screen->setGlobalTaskDelegate(&main);
    main.screen = screen;
}

// Cancels every session still running and waits until the runner is idle.
inline bool endAllSessions()
{
    FFmpegRunner &runner = ZVConverterManager::shared().ffmpegRunner();
    for (const qint64 id : runner.liveSessionIds())
        runner.cancel(id);
    return runner.waitUntilIdle(60000);
}

// Answers the open panel with prepared choices, in order; nothing left means Cancel.
class AnsweringChooser : public FileChooser
{
public:
    QList<std::optional<QList<QUrl>>> answers;
    QList<FileChooserRequest> requests;

    std::optional<QList<QUrl>> chooseFiles(const FileChooserRequest &request) override
    {
        requests << request;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

// The user turns down every folder the start paths propose; what was asked is noted.
class DecliningFolderChooser : public FolderChooser
{
public:
    QList<FolderChooserRequest> asked;

    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override
    {
        asked << request;
        return std::nullopt;
    }
};

// The user picks the same folder every time a folder is asked for.
class PickingFolderChooser : public FolderChooser
{
public:
    QString answer;
    int asked = 0;

    std::optional<QString> chooseFolder(const FolderChooserRequest &) override
    {
        ++asked;
        return answer;
    }
};

// Whether every row in sight has its row widget (the table makes them a few per turn of the loop).
inline bool rowsInSightHaveViews(TaskTableView *table)
{
    const int last = table->rowAt(table->viewport()->height() - 1);
    for (int row = table->rowAt(0); row >= 0 && row <= last; ++row) {
        if (!table->viewAtRow(row, false))
            return false;
    }
    return last >= 0;
}

inline QList<QUrl> fileUrls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// The texts of the messages shown on a host view.
inline QStringList hudTexts(QWidget *host)
{
    QStringList texts;
    for (HUDNSView *hud : host->findChildren<HUDNSView *>(Qt::FindDirectChildrenOnly)) {
        for (QLabel *label : hud->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts;
}

// Waits until no screen loads files any more and the message steps queued behind the runs have run.
// Every file is probed and given a thumbnail by the real tools, which a loaded machine makes slow.
inline void waitForLoading()
{
    QVERIFY(QTest::qWaitFor([] { return !ZVConverterManager::shared().isLoadingAnyFile(); },
                            180000));
    QTest::qWait(20);
}

// Loads the files into the screen and waits until they are its rows.
inline void loadFiles(TaskViewController *screen, const QStringList &paths)
{
    screen->addFiles(fileUrls(paths), false);
    ZV_STEP(waitForLoading());
    QCOMPARE(screen->table()->numberOfRows(), screen->tasks().size());
}

// The two halves of a drop as the window system delivers them: the drag enters the zone, then
// what it carries is dropped there; whether the zone took each.
inline bool dragOver(QWidget *zone, const QMimeData &data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    return enter.isAccepted();
}
inline bool dropDragged(QWidget *zone, const QMimeData &data)
{
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &event);
    return event.isAccepted();
}

// Drags the files onto a drop zone and drops them; whether the zone took them.
inline bool dropFiles(QWidget *zone, const QStringList &paths)
{
    QMimeData data;
    data.setUrls(fileUrls(paths));
    dragOver(zone, data);
    return dropDragged(zone, data);
}

// Deletes a running task through its row's delete button while the list changes under the open
// question: a loaded task ("other") lands on top and, when finishedMeanwhile, the session ends.
// The task ("running") runs a session no runner knows into a partial output written at
// outputPath. The question is answered with its first button.
// Deletes a running task whose row is answered only after another task was inserted above it
// (and, when asked, after the task finished meanwhile), then checks that the delete found the
// right task by id and cancelled only a run that was still going.
// finishReports counts the screen's taskDidFinish reports.
inline void deleteRunningTaskAfterListChange(TaskViewController *screen,
                                             const QString &outputPath,
                                             bool finishedMeanwhile,
                                             const int &finishReports)
{
    QFile file(outputPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("partial");
    file.close();
    ZVTask running;
    running.id = QStringLiteral("running");
    running.type = screen->taskType();
    running.originalUrl = running.media.url = QUrl::fromLocalFile(outputPath + ".source");
    running.status = ZVTaskStatus::Running;
    running.ffmpegSessionId = 999999;
    running.targetUrl = QUrl::fromLocalFile(outputPath);
    ZVTask other = running;
    other.id = QStringLiteral("other");
    other.status = ZVTaskStatus::Ready;
    other.ffmpegSessionId = -1;
    other.targetUrl.reset();
    QList<ZVTask> &tasks = screen->tasks();
    tasks << running;
    screen->reloadTable();

    QTimer::singleShot(0, screen, [&] {
        tasks.insert(0, other);
        if (finishedMeanwhile) {
            tasks[1].status = ZVTaskStatus::Completed;
            tasks[1].ffmpegSessionId = -1;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->buttons().first()->click();
    });
    const int reportsBefore = finishReports;
    QTest::mouseClick(screen->rowView(0)->deleteBtn(), Qt::LeftButton);

    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.at(0).id, QStringLiteral("other"));
    QCOMPARE(screen->table()->numberOfRows(), 1);
    // The screen deletes no file itself: a cancelled run's session takes its own partial output
    // away once its process has ended, and this file was never written by one.
    QVERIFY(QFile::exists(outputPath));
    QCOMPARE(finishReports - reportsBefore, finishedMeanwhile ? 0 : 1);
}

} // namespace zvtest
