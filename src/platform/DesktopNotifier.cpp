/*
 * Posts desktop notifications over D-Bus in two asynchronous steps: notify() asks the service for
 * its capabilities, and that reply's handler calls send() with the body escaped when the service
 * reads markup. isAllowed() instead asks the bus synchronously. Each call's watcher is owned by
 * this object and deleted once its reply is handled.
 */
#include "platform/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{}

bool DesktopNotifier::isAllowed() const
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    QDBusConnectionInterface *bus = m_bus.interface();
    // Both are blocking bus calls; a service that is not running but can be started on demand also
    // counts as allowed.
    return bus->isServiceRegistered(kService).value()
           || bus->activatableServiceNames().value().contains(kService);
}

void DesktopNotifier::notify(const QString &title, const QString &body, ErrorHandler onError)
{
    // The capabilities say whether the body is read as markup; only then must it be escaped.
    const QDBusMessage ask = QDBusMessage::createMethodCall(
            kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    // The watcher is parented to this object and the handler uses it as context, so no reply is
    // handled after the notifier is gone.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher,
            &QDBusPendingCallWatcher::finished,
            this,
            [this, title, body, onError](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> capabilities = *call;
                // Without an answer assume markup: an escaped body is safe everywhere.
                const bool readsMarkup
                        = capabilities.isError()
                          || capabilities.value().contains(QStringLiteral("body-markup"));
                send(title, readsMarkup ? body.toHtmlEscaped() : body, onError);
            });
}

void DesktopNotifier::send(const QString &title, const QString &body, const ErrorHandler &onError)
{
    // Notify takes, in order, the application name, the id to replace (0 for a new one), an icon
    // name, summary, body, actions, hints and a timeout, where -1 leaves the expiry to the server.
    QDBusMessage message
            = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    const QString desktopEntry = QGuiApplication::desktopFileName();
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    // The summary is plain text by the protocol; it is never read as markup.
    message << QCoreApplication::applicationName() << uint(0) << QString() << title << body
            << QStringList() << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher,
            &QDBusPendingCallWatcher::finished,
            this,
            [onError](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                // A successful reply carries the new notification's id, which is not kept; only
                // errors reach the handler, and only when one was given.
                if (reply.isError() && onError)
                    onError(reply.error().message());
            });
}
