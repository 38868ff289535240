#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Finds, starts and offers companion applications by their desktop-entry ids.
class PromoteUtil
{
public:
    PromoteUtil() = delete;

    // The installed desktop entry of the first id that has one, in list order.
    static std::optional<QString> installedAppURL(const QStringList &bundleIDs);
    // Starts the application of an installed entry; when it cannot be started, the message host
    // (a page) says so, naming the application.
    static void
    openApplication(const QString &desktopEntryPath, const QString &appName, QWidget *messageHost);
    // Opens a store link; false, with nothing opened, when it is not an https address. When no
    // browser opens it, the message host says so, naming the address.
    static bool openStorePage(const QString &link, QWidget *messageHost);
};
