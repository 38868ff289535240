/*
 * Fetches the configuration document from the API server through the HttpClient owned by the
 * shared instance, decodes it with ServerConfigure::fromJson and keeps the last result that
 * decoded. scheduleTimer starts a repeating daily QTimer and also fetches at once; each timeout
 * runs timerCallback, which calls fetchConfig with no completion. On a good document the
 * restricted-mode setting is recomputed from its version, the completion gets the document, and
 * ServerConfigDidUpdate is posted. On a failed or undecodable reply the previous document stays
 * and the completion gets the error text.
 */
#include "model/ServerConfigManager.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/VersionOrder.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace {

const QString kLogPrefix = QStringLiteral("[ServerConfigManager] ");

// Compact JSON text of any value, for the console. A scalar cannot be a document by itself, so it
// is wrapped in a one-element array and the brackets are cut off: true gives "[true]", and mid(1,
// size - 2) leaves "true".
QString jsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

ServerConfigManager &ServerConfigManager::shared()
{
    // Allocated once and given the application object as parent, so the QObject tree deletes it
    // rather than static destruction.
    static ServerConfigManager *instance = new ServerConfigManager;
    return *instance;
}

ServerConfigManager::ServerConfigManager()
    : QObject(QCoreApplication::instance())
    , m_httpClient(new HttpClient(this))
{}

ServerConfigManager::~ServerConfigManager()
{
    // Stops and deletes the timer explicitly and clears m_timer, rather than leaving it to the
    // child deletion of the QObject base.
    invalidateTimer();
}

QString ServerConfigManager::serverUrl()
{
    return ServiceSettings::apiServer() + QStringLiteral("/convert/native_config.json");
}

void ServerConfigManager::fetchConfig(Completion completion)
{
    m_httpClient->get(QUrl(serverUrl()),
                      this,
                      [this, completion = std::move(completion)](const HttpReply &reply) {
                          handleConfigResponse(reply, completion);
                      });
}

void ServerConfigManager::scheduleTimer()
{
    // Removing the old timer first keeps at most one timer alive, so repeated calls never stack
    // daily fetches.
    invalidateTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerIntervalMs);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &ServerConfigManager::timerCallback);
    m_timer->start();
    // The first fetch runs now, not a day after scheduling.
    timerCallback();
}

void ServerConfigManager::invalidateTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deleted immediately; clearing the pointer makes timer() report nothing and makes a second
    // call return early.
    delete m_timer;
    m_timer = nullptr;
}

void ServerConfigManager::handleConfigResponse(const HttpReply &reply, const Completion &completion)
{
    // A transport failure and a reply that is not JSON both end here; the stored document and the
    // restricted mode are left as they were.
    if (!reply.ok || !reply.json) {
        const QString error = reply.ok ? QStringLiteral("The reply is not JSON.") : reply.errorText;
        Console::line(kLogPrefix + QStringLiteral("Failed to load Ads from server: "), error);
        Console::line(kLogPrefix + QStringLiteral("Using local test data"));
        if (completion)
            completion(error);
        return;
    }
    Console::line(kLogPrefix + QStringLiteral("Server response: "),
                  Console::excerpt(jsonText(*reply.json)));

    const Result decoded = ServerConfigure::fromJson(*reply.json);
    if (const QString *error = std::get_if<QString>(&decoded)) {
        Console::line(*error);
        if (completion)
            completion(*error);
        return;
    }
    // The stored document is replaced only here, so a failed fetch never erases the last good one.
    m_configure = std::get<ServerConfigure>(decoded);
    // Restricted mode is on when the server's version orders before this build's: server "1.2"
    // with app "1.3" gives -1, so true; equal versions give false. Without a version the setting
    // is left unchanged.
    if (m_configure.version)
        ZVSettings::setIsIRM(VersionOrder::compare(*m_configure.version, ComUtil::appVersion())
                             < 0);
    if (completion)
        completion(m_configure);
    ZVNotificationCenter::defaultCenter().post(
            ZVNotificationName::ServerConfigDidUpdate,
            QVariantMap{{ZVNotificationName::kServerConfig, QVariant::fromValue(m_configure)}});
}
