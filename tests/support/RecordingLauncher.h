#pragma once

#include "platform/AppLauncher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace zvtest {

// Notes every page or folder the program asks to open and every application it asks to start,
// and opens and starts nothing. With succeeds false, every opener is found but reports that it
// could not open the item, as one does with no browser or file manager to hand it to.
class RecordingLauncher : public AppLauncher
{
public:
    bool openUrl(const QUrl &url, const Outcome &outcome = {}) override
    {
        opened.append(url);
        if (outcome)
            outcome(succeeds);
        return true;
    }
    bool launch(const QString &desktopEntryPath,
                const QStringList &localFiles = {},
                const Outcome &outcome = {}) override
    {
        launched.append(desktopEntryPath);
        launchedFiles.append(localFiles);
        if (outcome)
            outcome(succeeds);
        return true;
    }
    QList<QUrl> opened;
    QStringList launched;
    QList<QStringList> launchedFiles;
    bool succeeds = true;
};

} // namespace zvtest
