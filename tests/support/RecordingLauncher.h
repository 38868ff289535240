#pragma once

#include "platform/AppLauncher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace zvtest {

// Notes every page or folder the program asks to open and every application it asks to start,
// and opens and starts nothing.
class RecordingLauncher : public AppLauncher
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    bool launch(const QString &desktopEntryPath, const QStringList &localFiles = {}) override
    {
        launched.append(desktopEntryPath);
        launchedFiles.append(localFiles);
        return true;
    }
    QList<QUrl> opened;
    QStringList launched;
    QList<QStringList> launchedFiles;
};

} // namespace zvtest
