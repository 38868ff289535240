#include "platform/SingleInstance.h"

#include "platform/Console.h"
#include "platform/LocalFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hand-over is one JSON array of absolute paths (file URLs for names that are no UTF-8);
// anything larger is not ours.
constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;

const QString kSocketName = QStringLiteral("zorvane-instance");

std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(socketPath)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            readConnection(socket);
    });
}

QString SingleInstance::defaultSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime + QLatin1Char('/') + kSocketName;
    // Never the shared temporary folder: a folder of our own that only we may enter.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                           + QStringLiteral("/instance");
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QLatin1Char('/') + kSocketName;
}

bool SingleInstance::isPrivateFolder(const QString &path)
{
    const std::optional<struct stat> status = statusOf(path);
    return status && S_ISDIR(status->st_mode) && status->st_uid == ::geteuid()
           && (status->st_mode & 077) == 0;
}

bool SingleInstance::isOwnSocket(const QString &path)
{
    const std::optional<struct stat> status = statusOf(path);
    return status && S_ISSOCK(status->st_mode) && status->st_uid == ::geteuid();
}

bool SingleInstance::inPrivateFolder() const
{
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    if (isPrivateFolder(folder))
        return true;
    Console::line(QStringLiteral("Not a private folder, no hand-over of opened files: "), folder);
    return false;
}

bool SingleInstance::handOver(const QList<QUrl> &files, int timeoutMs) const
{
    // The paths of the user's files go only to a listener of the same user.
    if (!inPrivateFolder() || !isOwnSocket(m_socketPath))
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QJsonArray array;
    for (const QUrl &file : files) {
        // A name that is no UTF-8 goes as its file URL, which keeps the bytes; a listener that
        // only takes paths leaves it out.
        array.append(LocalFileName::survivesDecoding(file) ? file.toLocalFile()
                                                           : QString::fromLatin1(file.toEncoded()));
    }
    socket.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    socket.flush();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    if (!inPrivateFolder())
        return false;
    if (m_server.listen(m_socketPath))
        return true;
    // A socket left by an instance that crashed: nobody answers on it, so it may go.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_socketPath);
    if (m_server.listen(m_socketPath))
        return true;
    Console::line(QStringLiteral("Cannot listen for opened files: "), m_server.errorString());
    return false;
}

void SingleInstance::readConnection(QLocalSocket *socket)
{
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
        buffer->append(socket->readAll());
        if (buffer->size() > kMaxMessageBytes)
            socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        socket->deleteLater();
        const QJsonDocument document = QJsonDocument::fromJson(*buffer);
        if (!document.isArray())
            return;
        QList<QUrl> files;
        for (const QJsonValue &value : document.array()) {
            const QString text = value.toString();
            if (QDir::isAbsolutePath(text))
                files << QUrl::fromLocalFile(text);
            else if (const QUrl url(text, QUrl::StrictMode); url.isLocalFile())
                files << url;
        }
        emit filesReceived(files); // an empty list still asks to show the window
    });
}
