#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// One answer of the server. A reply counts only when the transfer succeeded with a 2xx status.
struct HttpReply
{
    bool ok = false;
    int statusCode = 0; // 0 when no HTTP status arrived
    QByteArray body;
    std::optional<QJsonValue> json; // the body as JSON, top-level fragments allowed
    QString errorText;              // empty when ok
};

// Ordered name/value pairs of a query or a form.
using HttpFields = QList<QPair<QString, QString>>;

// Requests to our servers: https only (plain http only for loopback addresses, for tests), with
// certificate checks on, 30 seconds for the whole request, at most 1 MB of reply and no caching.
// An address on the reserved domain "zorvane.example" means the server is not configured: no
// request and no name look-up is made. Lives on the main thread; every completion runs there,
// after the call has returned, also when the request was refused.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const HttpReply &)>;
    static constexpr int kTransferTimeoutMs = 30000;
    static constexpr int kRequestTimeoutMs = 30000;
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    explicit HttpClient(QObject *parent = nullptr);

    // How long a silent server is waited for; 30 seconds unless a test needs less.
    void setTransferTimeoutMs(int timeoutMs) { m_transferTimeoutMs = timeoutMs; }
    // How long a request may take in all, however steadily the server sends.
    void setRequestTimeoutMs(int timeoutMs) { m_requestTimeoutMs = timeoutMs; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    // The completion is dropped when context is destroyed first (nullptr: the client).
    void get(const QUrl &url, const QObject *context, Completion completion);
    void
    get(const QUrl &url, const HttpFields &query, const QObject *context, Completion completion);
    // application/x-www-form-urlencoded body, no other headers.
    void postForm(const QUrl &url,
                  const HttpFields &fields,
                  const QObject *context,
                  Completion completion);

    static bool isAllowedUrl(const QUrl &url);
    // On the reserved domain of the built-in defaults.
    static bool isUnconfiguredUrl(const QUrl &url);
    // "name=value&..." with every byte outside the unreserved set percent-encoded ("+" as %2B).
    static QByteArray encodeFields(const HttpFields &fields);
    static QUrl withQuery(const QUrl &url, const HttpFields &query);
    static std::optional<QJsonValue> parseJson(const QByteArray &body);
    // A JSON number with an integral value; anything else (text, 0.5, absent) gives nothing.
    static std::optional<qint64> integralNumber(const QJsonValue &value);

private:
    void send(QNetworkRequest request,
              const QByteArray &method,
              const QByteArray &body,
              const QObject *context,
              Completion completion);

    QNetworkAccessManager *m_manager;
    int m_transferTimeoutMs = kTransferTimeoutMs;
    int m_requestTimeoutMs = kRequestTimeoutMs;
    qint64 m_maxReplyBytes = kMaxReplyBytes;
};
