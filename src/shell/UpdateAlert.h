#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the user sees of an update check: the launch's offer of a new version, and the answer to
// a check asked for from the menu. Both take the update checker's result. Main thread only.
class UpdateAlert
{
public:
    // Launch: offers a reported version when it is above the running one and is not the ignored
    // one. "OK" opens the download page; the second button stores the version as ignored.
    static void handleUpdateCheckResult(bool success,
                                        const std::optional<QString> &version,
                                        QWidget *parent = nullptr);
    // Menu: a failure shows the checker's message; a success opens the download page at once.
    static void showManualUpdateResult(bool success,
                                       const std::optional<QString> &text,
                                       QWidget *parent = nullptr);
    // False when the address does not make a URL or nothing could open it.
    static bool openDownloadPage();
};
