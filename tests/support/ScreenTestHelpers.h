#pragma once

#include "engine/ZVConverterManager.h"
#include "kit/HUDNSView.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace zvtest {

// The texts of the messages shown over a host view, oldest first.
inline QStringList hudTexts(QWidget *host)
{
    QStringList texts;
    for (HUDNSView *hud : host->findChildren<HUDNSView *>(Qt::FindDirectChildrenOnly)) {
        for (QLabel *label : hud->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts;
}

inline QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// Drops the files on a drop zone as the window system delivers a drop; true when it was taken.
inline bool dropFiles(QWidget *zone, const QStringList &paths)
{
    QMimeData data;
    data.setUrls(urls(paths));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    return drop.isAccepted();
}

// Waits until the screens' loading run has ended and the messages queued behind it are shown.
inline bool waitUntilLoaded()
{
    const bool ended
            = QTest::qWaitFor([] { return !ZVConverterManager::shared().isLoadingFile; }, 60000);
    QTest::qWait(20);
    return ended;
}

} // namespace zvtest
