#pragma once

#include <QMap>
#include <QMutex>
#include <QString>

#include <optional>

// Usage events kept on this machine: one JSON object per line in a file of the application's
// data folder; nothing is sent anywhere. The application secret only unlocks recording and is
// never written or logged. Safe to use from any thread.
class UsageRecorder
{
public:
    explicit UsageRecorder(QString filePath = defaultFilePath());
    static QString defaultFilePath();

    void setUserId(const QString &userId);
    void setCountryCode(const std::optional<QString> &countryCode);
    // False, and nothing is recorded, when the secret is not in UUID form (8-4-4-4-12 hex digits).
    bool start(const QString &appSecret);
    bool isStarted() const;
    // Appends one event; false when not started or when the file cannot be written.
    bool trackEvent(const QString &name, const QMap<QString, QString> &properties = {});
    QString filePath() const { return m_filePath; }

private:
    const QString m_filePath;
    mutable QMutex m_mutex;
    QString m_userId;
    std::optional<QString> m_countryCode;
    bool m_started = false;
};
