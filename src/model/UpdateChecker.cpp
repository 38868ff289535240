/*
 * Asks the API server's version endpoint, with the store id and this build's version as query
 * fields, whether a newer version exists, and turns the reply into a single completion call. Every
 * failure path gives false with a localized message. Only a reply whose code is 0 gives true,
 * carrying the latest version only when it is a short dotted number. The ignored-version setting
 * is read and written through ZVDefaults.
 */
#include "model/UpdateChecker.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/VersionOrder.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace {

const QString kFailedLine = QStringLiteral("Failed to check update: ");

} // namespace

UpdateChecker &UpdateChecker::shared()
{
    static UpdateChecker *instance = new UpdateChecker;
    return *instance;
}

UpdateChecker::UpdateChecker()
    : QObject(QCoreApplication::instance())
    , m_httpClient(new HttpClient(this))
{}

QString UpdateChecker::apiURL()
{
    return ServiceSettings::apiServer();
}

QString UpdateChecker::appId()
{
    return ServiceSettings::appStoreId();
}

QString UpdateChecker::currentAppVersion()
{
    return ComUtil::appVersion();
}

QString UpdateChecker::downloadPageURL()
{
    return ServiceSettings::website()
           + QStringLiteral("/homePageServiceResource/download/Zorvane.dmg");
}

std::optional<QString> UpdateChecker::ignoreVersion()
{
    return ZVDefaults::readString(SettingsKey::IgnoreVersion);
}

void UpdateChecker::setIgnoreVersion(const std::optional<QString> &version)
{
    if (version)
        ZVDefaults::writeString(*version, SettingsKey::IgnoreVersion);
}

void UpdateChecker::requestLatestVersion(Completion completion)
{
    // An empty completion is replaced by a no-op, so handleVersionResponse can call it without
    // checking.
    if (!completion)
        completion = [](bool, const std::optional<QString> &) {};
    const HttpFields query{{QStringLiteral("appid"), appId()},
                           {QStringLiteral("version"), currentAppVersion()}};
    m_httpClient->get(QUrl(apiURL() + QStringLiteral("/homepage/version")),
                      query,
                      this,
                      [completion = std::move(completion)](const HttpReply &reply) {
                          // handleVersionResponse is static and the lambda captures only the
                          // completion, not this.
                          handleVersionResponse(reply, completion);
                      });
}

void UpdateChecker::handleVersionResponse(const HttpReply &reply, const Completion &completion)
{
    // Transport errors and non-JSON replies both give the network-error message; only the console
    // line tells them apart.
    if (!reply.ok || !reply.json) {
        Console::line(kFailedLine,
                      reply.ok ? QStringLiteral("the reply is not JSON") : reply.errorText);
        completion(false, qtTrId("CheckUpdate.Msg.NetworkError"));
        return;
    }
    if (!reply.json->isObject()) {
        Console::line(kFailedLine + QStringLiteral("empty data"));
        completion(false, qtTrId("CheckUpdate.Msg.NetworkError"));
        return;
    }
    const QJsonObject object = reply.json->toObject();
    const std::optional<qint64> code
            = HttpClient::integralNumber(object.value(QStringLiteral("code")));
    // When integralNumber yields nothing for "code", the reply is treated like a network failure.
    if (!code) {
        completion(false, qtTrId("CheckUpdate.Msg.NetworkError"));
        return;
    }
    // Any nonzero code is read as "already latest", not as an error, so the user is told that no
    // update exists.
    if (*code != 0) {
        completion(false, qtTrId("CheckUpdate.Msg.AlreadyLatest"));
        return;
    }
    // The key is read exactly as spelled here. A missing data object or key gives an empty text,
    // which fails the version check and yields success with no version.
    const QJsonValue latest = object.value(QStringLiteral("data"))
                                      .toObject()
                                      .value(QStringLiteral("lastest_version"));
    // Anything but a short dotted number is no version: it would be shown and stored as one.
    const QString text = latest.toString();
    completion(true,
               VersionOrder::isShortDottedVersion(text) ? std::optional<QString>(text)
                                                        : std::nullopt);
}
