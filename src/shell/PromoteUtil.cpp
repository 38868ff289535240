/*
 * Finds companion applications through the shared app launcher and opens either an installed entry
 * or a store page. Each launch gets a callback that shows a failure message on the given host
 * widget.
 */
#include "shell/PromoteUtil.h"

#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "platform/AppLauncher.h"
#include "platform/Console.h"

#include <QUrl>
#include <QWidget>

std::optional<QString> PromoteUtil::installedAppURL(const QStringList &bundleIDs)
{
    for (const QString &id : bundleIDs) {
        // The first id that has an entry wins, so earlier ids take precedence.
        if (std::optional<QString> entry = ComUtil::appLauncher().desktopEntryPath(id))
            return entry;
    }
    return std::nullopt;
}

void PromoteUtil::openApplication(const QString &desktopEntryPath,
                                  const QString &appName,
                                  QWidget *messageHost)
{
    ComUtil::appLauncher().launch(
            desktopEntryPath,
            {},
            AppLauncher::onFailure(openingFailureMessage(
                    messageHost, qtTrId("HUDMsg.OpenAppFailed").arg(appName), desktopEntryPath)));
}

bool PromoteUtil::openStorePage(const QString &link, QWidget *messageHost)
{
    const QUrl page(link, QUrl::StrictMode);
    // Only a strictly parsed https address is opened; anything else is logged and refused. The
    // false result lets callers skip follow-up work such as tracking.
    if (!page.isValid() || page.scheme() != QLatin1String("https")) {
        Console::line(QStringLiteral("Store page is not an https address: "), link);
        return false;
    }
    ComUtil::openURL(
            page,
            openingFailureMessage(messageHost,
                                  qtTrId("HUDMsg.OpenPageFailed").arg(page.toDisplayString()),
                                  link));
    return true;
}
