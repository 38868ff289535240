#include "shell/PromoteUtil.h"

#include "model/ComUtil.h"
#include "platform/AppLauncher.h"
#include "platform/Console.h"

#include <QUrl>

std::optional<QString> PromoteUtil::installedAppURL(const QStringList &bundleIDs)
{
    for (const QString &id : bundleIDs) {
        if (std::optional<QString> entry = ComUtil::appLauncher().desktopEntryPath(id))
            return entry;
    }
    return std::nullopt;
}

void PromoteUtil::openApplication(const QString &desktopEntryPath)
{
    if (!ComUtil::appLauncher().launch(desktopEntryPath))
        Console::line(QStringLiteral("Application could not be started: "), desktopEntryPath);
}

bool PromoteUtil::openStorePage(const QString &link)
{
    const QUrl page(link, QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https")) {
        Console::line(QStringLiteral("Store page is not an https address: "), link);
        return false;
    }
    ComUtil::openURL(page);
    return true;
}
