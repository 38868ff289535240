/*
 * Turns update-checker results into alerts. The launch path drops failures, the ignored version
 * and anything that is not newer before it asks. The menu path either opens the download page or
 * shows the error text.
 */
#include "shell/UpdateAlert.h"

#include "kit/AlertHelper.h"
#include "model/ComUtil.h"
#include "model/UpdateChecker.h"
#include "model/VersionOrder.h"

#include <QUrl>

void UpdateAlert::handleUpdateCheckResult(bool success,
                                          const std::optional<QString> &version,
                                          QWidget *parent)
{
    if (!success || !version)
        return;
    if (UpdateChecker::ignoreVersion() == *version)
        return;
    // A server that offers this version or an older one has nothing new to offer.
    if (VersionOrder::compare(*version, UpdateChecker::currentAppVersion()) <= 0)
        return;
    const int answer
            = showAlert(*version + QStringLiteral(": ") + qtTrId("CheckUpdate.Msg.NewVersion"),
                        QString(),
                        QStringLiteral("OK"),
                        qtTrId("CheckUpdate.Msg.IgnoreCurrent"),
                        {},
                        AlertStyle::Informational,
                        parent,
                        AlertEscape::Dismisses);
    // Closed without a button: not now. Only the skip button ignores the version.
    const QString event = QStringLiteral("Upgrade_Action");
    // Escape or closing the alert returns neither button code, so nothing is tracked and the
    // version can be offered again on a later check.
    if (answer == kAlertFirstButtonReturn) {
        ComUtil::trackEvent(event, {{QStringLiteral("action"), QStringLiteral("upgrade")}});
        openDownloadPage();
    } else if (answer == kAlertSecondButtonReturn) {
        ComUtil::trackEvent(event, {{QStringLiteral("action"), QStringLiteral("ignore")}});
        UpdateChecker::setIgnoreVersion(*version);
    }
}

void UpdateAlert::showManualUpdateResult(bool success,
                                         const std::optional<QString> &text,
                                         QWidget *parent)
{
    if (success) {
        openDownloadPage();
        return;
    }
    // When the checker gives no text, the alert falls back to the plain word Error.
    showAlert(text.value_or(QStringLiteral("Error")),
              QString(),
              QStringLiteral("OK"),
              std::nullopt,
              {},
              AlertStyle::Informational,
              parent);
}

bool UpdateAlert::openDownloadPage()
{
    const QUrl url(UpdateChecker::downloadPageURL(), QUrl::StrictMode);
    // StrictMode rejects malformed addresses. An address without a scheme, such as a bare host and
    // path, is also refused before anything tries to open it.
    return url.isValid() && !url.scheme().isEmpty() && ComUtil::openURL(url);
}
