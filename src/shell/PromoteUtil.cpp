#include "shell/PromoteUtil.h"

#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "platform/AppLauncher.h"
#include "platform/Console.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// A failure may be reported after the page is gone.
std::function<void()>
failureMessage(QWidget *messageHost, const QString &message, const QString &target)
{
    return [host = QPointer<QWidget>(messageHost), message, target] {
        Console::line(QStringLiteral("Could not be opened: "), target);
        if (!host)
            return;
        hideHUD(host);
        showHUD(host, message, true);
    };
}

} // namespace

std::optional<QString> PromoteUtil::installedAppURL(const QStringList &bundleIDs)
{
    for (const QString &id : bundleIDs) {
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
            AppLauncher::onFailure(failureMessage(
                    messageHost, qtTrId("HUDMsg.OpenAppFailed").arg(appName), desktopEntryPath)));
}

bool PromoteUtil::openStorePage(const QString &link, QWidget *messageHost)
{
    const QUrl page(link, QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https")) {
        Console::line(QStringLiteral("Store page is not an https address: "), link);
        return false;
    }
    ComUtil::openURL(page,
                     failureMessage(messageHost,
                                    qtTrId("HUDMsg.OpenPageFailed").arg(page.toDisplayString()),
                                    link));
    return true;
}
