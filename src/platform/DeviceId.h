#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A stable id of this machine for our servers: the machine id through a keyed hash, so that the
// raw id never leaves the machine and cannot be matched with other programs' reports.
class DeviceId
{
public:
    explicit DeviceId(QString machineIdPath = QStringLiteral("/etc/machine-id"));

    // Upper-case UUID form of the keyed hash; nothing when the machine id cannot be read.
    std::optional<QString> value() const;
    static QString keyedHash(const QByteArray &machineId);

private:
    QString m_machineIdPath;
};
