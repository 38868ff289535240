#pragma once

#include <QLocalServer>
#include <QObject>
#include <QList>
#include <QUrl>

// One running application per user session: a later launch hands its file arguments to the
// running instance over a local socket in a private folder of the user (the runtime folder, or one
// under the cache location), then exits. A folder or socket that another user owns or can reach
// is never trusted: the launch then runs on its own.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &socketPath = defaultSocketPath(), QObject *parent = nullptr);

    static QString defaultSocketPath();
    // A real folder (no link) owned by this user that no one else may enter or change.
    static bool isPrivateFolder(const QString &path);
    // A socket (no link) owned by this user.
    static bool isOwnSocket(const QString &path);

    // Sends the files (absolute file URLs) to a running instance; true when one took them.
    bool handOver(const QList<QUrl> &files, int timeoutMs = 3000) const;
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();
    QString socketPath() const { return m_socketPath; }

signals:
    // A later launch asked for the window, with these files (possibly none).
    void filesReceived(const QList<QUrl> &files);

private:
    void readConnection(QLocalSocket *socket);
    bool inPrivateFolder() const;

    QString m_socketPath;
    QLocalServer m_server;
};
