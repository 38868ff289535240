/*
 * Derives this machine's outward id from the machine-id file: value() reads and trims at most 4096
 * bytes, and keyedHash() turns them into an HMAC-SHA256 digest whose first 16 bytes are shown as
 * an upper-case UUID.
 */
#include "platform/DeviceId.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QUuid>

namespace {
// Fixed for the application: the same machine always gives the same id.
const QByteArray kApplicationKey = QByteArrayLiteral("Zorvane device id 1");
} // namespace

DeviceId::DeviceId(QString machineIdPath)
    : m_machineIdPath(std::move(machineIdPath))
{}

std::optional<QString> DeviceId::value() const
{
    QFile file(m_machineIdPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray machineId = file.read(4096).trimmed();
    // An empty or all-whitespace file gives no id.
    if (machineId.isEmpty())
        return std::nullopt;
    return keyedHash(machineId);
}

QString DeviceId::keyedHash(const QByteArray &machineId)
{
    const QByteArray digest = QMessageAuthenticationCode::hash(
            machineId, kApplicationKey, QCryptographicHash::Sha256);
    return QUuid::fromRfc4122(digest.left(16)).toString(QUuid::WithoutBraces).toUpper();
}
