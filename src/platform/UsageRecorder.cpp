/*
 * Appends usage events as JSON lines to a local file. start only checks that the secret matches
 * the UUID pattern and then sets a flag. The setters store the user id and an optional country
 * code. trackEvent builds one compact object from them, the UTC time and the properties, and
 * appends it. One mutex covers the state and each file write, so lines written through one
 * recorder from several threads do not interleave.
 */
#include "platform/UsageRecorder.h"

#include "platform/Console.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

UsageRecorder::UsageRecorder(QString filePath)
    : m_filePath(std::move(filePath))
{}

QString UsageRecorder::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/UsageEvents.jsonl");
}

void UsageRecorder::setUserId(const QString &userId)
{
    QMutexLocker lock(&m_mutex);
    m_userId = userId;
}

void UsageRecorder::setCountryCode(const std::optional<QString> &countryCode)
{
    QMutexLocker lock(&m_mutex);
    m_countryCode = countryCode;
}

bool UsageRecorder::start(const QString &appSecret)
{
    static const QRegularExpression uuidForm(QStringLiteral(
            "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!uuidForm.match(appSecret).hasMatch()) {
        Console::line(QStringLiteral("Usage recorder not started: the application secret is not "
                                     "in UUID form"));
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_started = true;
    return true;
}

bool UsageRecorder::isStarted() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

bool UsageRecorder::trackEvent(const QString &name, const QMap<QString, QString> &properties)
{
    QMutexLocker lock(&m_mutex);
    // Empty names are refused, as is any event before start has succeeded.
    if (!m_started || name.isEmpty())
        return false;
    QJsonObject propertyObject;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        propertyObject.insert(it.key(), it.value());
    QJsonObject event{
            {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
            {QStringLiteral("event"), name},
            {QStringLiteral("userId"), m_userId},
            {QStringLiteral("properties"), propertyObject},
    };
    if (m_countryCode)
        event.insert(QStringLiteral("countryCode"), *m_countryCode);

    // The folder is made again for each event; if that fails, the open below fails too.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QFile file(m_filePath);
    // This is checked before open, because opening in Append mode creates the file.
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Only a file this call created gets owner-only rights; an existing file keeps the rights it
    // has.
    if (isNew)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    // The result is true only when the whole line was written.
    return file.write(line) == line.size();
}
