#pragma once

#include "model/ComUtil.h"
#include "platform/UsageRecorder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace zvtest {

// A started usage recorder writing to a file of the test's own, installed as the application's
// while the log exists.
class UsageEventLog
{
public:
    explicit UsageEventLog(const QString &filePath)
        : m_recorder(filePath)
    {
        QFile::remove(filePath);
        m_recorder.start(QStringLiteral("5d1c7a40-3e8b-4f62-9a07-c2b8e41f6d93"));
        ComUtil::setUsageRecorder(&m_recorder);
    }
    ~UsageEventLog() { ComUtil::setUsageRecorder(nullptr); }

    UsageRecorder &recorder() { return m_recorder; }

    // Every recorded event, oldest first.
    QList<QJsonObject> events() const
    {
        QList<QJsonObject> result;
        QFile file(m_recorder.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                result.append(QJsonDocument::fromJson(line).object());
        return result;
    }
    // Event names, with the one property's value after a colon when there is one.
    QStringList summary() const
    {
        QStringList result;
        for (const QJsonObject &event : events()) {
            QString line = event.value(QStringLiteral("event")).toString();
            const QJsonObject properties = event.value(QStringLiteral("properties")).toObject();
            for (auto it = properties.begin(); it != properties.end(); ++it)
                line += QLatin1Char(':') + it.key() + QLatin1Char('=') + it.value().toString();
            result.append(line);
        }
        return result;
    }

private:
    UsageRecorder m_recorder;
};

} // namespace zvtest
