#include "platform/AppLauncher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

std::optional<QString> AppLauncher::desktopEntryPath(const QString &desktopEntryId) const
{
    if (desktopEntryId.isEmpty() || desktopEntryId.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                desktopEntryId + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool AppLauncher::launch(const QString &desktopEntryPath, const QStringList &localFiles)
{
    QStringList arguments{QStringLiteral("launch"), desktopEntryPath};
    if (!localFiles.isEmpty()) {
        // Absolute paths after "--": a name that starts with a dash stays a file.
        arguments << QStringLiteral("--");
        for (const QString &file : localFiles)
            arguments << QFileInfo(file).absoluteFilePath();
    }
    return QProcess::startDetached(QStringLiteral("gio"), arguments);
}

bool AppLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool AppLauncher::revealFile(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty())
        return false;
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage show
                = QDBusMessage::createMethodCall(service,
                                                 QStringLiteral("/org/freedesktop/FileManager1"),
                                                 service,
                                                 QStringLiteral("ShowItems"));
        show << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        if (bus.call(show, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return openUrl(QUrl::fromLocalFile(file.absolutePath()));
}
