#pragma once

#include "engine/ZVConverterManager.h"
#include "kit/HUDNSView.h"
#include "model/ComUtil.h"
#include "platform/AppLauncher.h"
#include "platform/FileChooser.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskViewController.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

// What the task screen tests put in place of the desktop: the companion player, the open panel,
// and a look at the messages a screen shows.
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
    void loadingStateDidChange(bool isLoading) override { loading << isLoading; }
    void taskDidFinish(ZVTaskType type) override
    {
        ++finished;
        finishedTypes << type;
        if (!runsQueue || !screen)
            return;
        if (const std::optional<qsizetype> waiting
            = ComUtil::firstWaitingTaskIndex(screen->tasks())) {
            if (TaskTableCellView *row = screen->rowView(*waiting))
                row->startConvertTask();
        }
        mostRunning = std::max(mostRunning,
                               ComUtil::runningVideoTaskCount(ZVConverterManager::shared()));
    }
};

// Cancels every session still running and waits until the runner is idle.
inline bool endAllSessions()
{
    FFmpegRunner &runner = ZVConverterManager::shared().ffmpegRunner();
    for (const qint64 id : runner.liveSessionIds())
        runner.cancel(id);
    return runner.waitUntilIdle(30000);
}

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
    bool launch(const QString &, const QStringList &files) override
    {
        launched << files;
        return true;
    }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    bool revealFile(const QString &path) override
    {
        revealed << path;
        return true;
    }
};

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

// The texts of the messages shown on a host view, oldest first.
inline QStringList hudTexts(QWidget *host)
{
    QStringList texts;
    for (HUDNSView *hud : host->findChildren<HUDNSView *>(Qt::FindDirectChildrenOnly)) {
        for (QLabel *label : hud->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts;
}

inline QList<QUrl> fileUrls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// Drops files on a drop zone as the window system delivers a drop; whether it was taken.
inline bool dropFiles(QWidget *zone, const QStringList &paths)
{
    QMimeData data;
    data.setUrls(fileUrls(paths));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &event);
    return event.isAccepted();
}

} // namespace zvtest
