#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace zvtest {

// A tiny HTTP/1.1 server on 127.0.0.1 that records each request and answers every one with the
// same canned reply (one request per connection).
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // extraHeaders: complete header lines, each ending in "\r\n".
    void setReply(int status,
                  const QByteArray &body,
                  const QByteArray &contentType = QByteArrayLiteral("application/json"),
                  const QByteArray &extraHeaders = {});
    // Sends the body one byte per interval instead of at once (0: at once).
    void setDripIntervalMs(int intervalMs) { m_dripIntervalMs = intervalMs; }
    // Leaves out Content-Length; the end of the body is the end of the connection.
    void setSendsLength(bool sendsLength) { m_sendsLength = sendsLength; }
    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    void acceptConnection();

    QTcpServer m_server;
    QList<Request> m_requests;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_contentType;
    QByteArray m_extraHeaders;
    int m_dripIntervalMs = 0;
    bool m_sendsLength = true;
};

} // namespace zvtest
