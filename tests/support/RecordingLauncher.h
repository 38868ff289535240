#pragma once

#include "platform/AppLauncher.h"

#include <QList>
#include <QUrl>

namespace zvtest {

// Notes every page or folder the program asks to open, and opens nothing.
class RecordingLauncher : public AppLauncher
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace zvtest
