#pragma once

#include "kit/FlatButton.h"
#include "kit/HUDNSView.h"
#include "platform/FileChooser.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskViewController.h"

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

// Drags the files onto a drop zone and drops them as the window system delivers a drop; whether
// the zone took them.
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

// Deletes a running task through its row's delete button while the list changes under the open
// question: a loaded task ("other") lands on top and, when finishedMeanwhile, the session ends.
// The task ("running") runs a session no runner knows into a partial output written at
// outputPath. The question is answered with its first button.
inline void deleteRunningTaskAfterListChange(TaskViewController *screen,
                                             const QString &outputPath,
                                             bool finishedMeanwhile)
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
    QTest::mouseClick(screen->rowView(0)->deleteBtn(), Qt::LeftButton);
}

} // namespace zvtest
