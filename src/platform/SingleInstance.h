#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// One running application per user session: a later launch hands its file arguments to the
// running instance over a local socket in the user's private runtime folder, then exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &socketPath = defaultSocketPath(), QObject *parent = nullptr);

    static QString defaultSocketPath();

    // Sends the paths to a running instance; true when one took them.
    bool handOver(const QStringList &paths, int timeoutMs = 3000) const;
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();
    QString socketPath() const { return m_socketPath; }

signals:
    // A later launch asked for the window, with these files (possibly none).
    void filesReceived(const QStringList &paths);

private:
    void readConnection(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer m_server;
};
