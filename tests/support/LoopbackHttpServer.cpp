/*
 * Serves a canned HTTP reply on a loopback port chosen by the system. Each accepted socket buffers
 * incoming bytes until the header block and the Content-Length body are complete. It then records
 * the parsed request, writes the status line, headers and body set through setReply and the
 * setters, and closes. The reply uses the settings as they stand when the request completes. With
 * a drip interval, the body goes out one byte per timer tick before the close.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace zvtest {

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptConnection);
}

bool LoopbackHttpServer::listen()
{
    // Port 0 lets the system pick a free port, and port() reports it after a successful listen.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackHttpServer::setReply(int status,
                                  const QByteArray &body,
                                  const QByteArray &contentType,
                                  const QByteArray &extraHeaders)
{
    m_extraHeaders = extraHeaders;
    m_status = status;
    m_body = body;
    m_contentType = contentType;
}

void LoopbackHttpServer::acceptConnection()
{
    // Loops because several connections may be pending when the signal fires.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Shared so that the readyRead lambda keeps a partial request between calls for this
        // socket.
        auto buffer = std::make_shared<QByteArray>();
        // The socket deletes itself after either side closes, and this also deletes a drip timer
        // parented to it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            // Splitting on '\n' leaves '\r' on each line, and trimmed() strips it from names and
            // values.
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // colon > 0 skips lines with no name. A repeated header keeps its last value,
                // because QMap::insert replaces.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing or unparsable length counts as 0, so a bodiless GET completes as soon as
            // the blank line arrives.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // Example: if the headers end at offset 100 and Content-Length is 10, the request is
            // complete once 114 bytes are buffered.
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            m_requests.append(request);
            const QByteArray lengthHeader
                    = m_sendsLength
                              ? "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                              : QByteArray();
            socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                          + " Canned\r\nContent-Type: " + m_contentType + "\r\n" + lengthHeader
                          + m_extraHeaders + "Connection: close\r\n\r\n");
            if (m_dripIntervalMs <= 0) {
                socket->write(m_body);
                socket->disconnectFromHost();
                return;
            }
            auto *drip = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            // The body is copied into the lambda, so a later setReply does not alter a reply that
            // is already dripping.
            connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = m_body] {
                if (*sent >= body.size()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                // Sends one byte and advances the count. The tick after the last byte stops the
                // timer and closes the connection.
                socket->write(body.mid((*sent)++, 1));
            });
            drip->start(m_dripIntervalMs);
        });
    }
}

} // namespace zvtest
