#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// Desktop notifications through the freedesktop notification service on the session bus.
// Posting is allowed only while that service is on the bus.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const QString &error)>;

    explicit DesktopNotifier(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                             QObject *parent = nullptr);

    bool isAllowed() const;
    // Shows one notification. Title and body are plain text: where the service would read the
    // body as markup, it is escaped. Returns at once; a failure arrives at onError on this
    // object's thread.
    void notify(const QString &title, const QString &body, ErrorHandler onError = {});

private:
    void send(const QString &title, const QString &body, const ErrorHandler &onError);

    QDBusConnection m_bus;
};
