#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Finds, starts and offers companion applications by their desktop-entry ids.
class PromoteUtil
{
public:
    PromoteUtil() = delete;

    // The installed desktop entry of the first id that has one, in list order.
    static std::optional<QString> installedAppURL(const QStringList &bundleIDs);
    // Starts the application of an installed entry; failures are silent.
    static void openApplication(const QString &desktopEntryPath);
    // Opens a store link; false, with nothing opened, when it is not an https address.
    static bool openStorePage(const QString &link);
};
