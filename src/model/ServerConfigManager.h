#pragma once

#include "model/ServerConfigure.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <variant>

class HttpClient;
struct HttpReply;

namespace ZVNotificationName {
// Posted after every document that decoded; its value is a map holding the document under
// kServerConfig.
inline const QString ServerConfigDidUpdate = QStringLiteral("ServerConfigDidUpdate");
inline const QString kServerConfig = QStringLiteral("kServerConfig");
} // namespace ZVNotificationName

// Fetches the configuration document at launch and then once a day, keeps the last one that
// decoded, and decides the restricted mode ("isIRM") from its version. Main thread only.
class ServerConfigManager : public QObject
{
    Q_OBJECT
public:
    using Result = std::variant<ServerConfigure, QString>; // the document or the error
    using Completion = std::function<void(const Result &)>;
    static constexpr int kTimerIntervalMs = 86400 * 1000;

    static ServerConfigManager &shared();
    ~ServerConfigManager() override;

    const ServerConfigure &configure() const { return m_configure; }
    // The configuration server's address followed by "/convert/native_config.json".
    static QString serverUrl();

    // Starts one fetch and returns at once; the completion runs on the main thread.
    void fetchConfig(Completion completion = {});
    void timerCallback() { fetchConfig(); }

    // Replaces any running timer with a new repeating daily one and fires it once at once.
    void scheduleTimer();
    void invalidateTimer();
    // The daily timer while one is scheduled, else nothing.
    const QTimer *timer() const { return m_timer; }

    void handleConfigResponse(const HttpReply &reply, const Completion &completion);

private:
    ServerConfigManager();

    ServerConfigure m_configure;
    HttpClient *m_httpClient;
    QTimer *m_timer = nullptr;
};
