/*
 * Sends GET and form POST requests through one QNetworkAccessManager and turns each finished reply
 * into an HttpReply. Before any network use, send refuses URLs that are not https (outside
 * loopback) and URLs on the unconfigured domain. It then arms a whole-request deadline, a size cap
 * and a redirect check, each of which aborts the reply and stores its reason as a property.
 * replyOf chooses the error text from status, network error, abort reason and refused redirect,
 * each later one overriding the earlier. Completions run only while their context object lives.
 */
#include "platform/HttpClient.h"

#include "platform/Console.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// Names of reply properties that record why this client cut a reply short; replyOf reads them.
const char *const kRefusedRedirect = "zvRefusedRedirect";
const char *const kAbortReason = "zvAbortReason";

// Only the name "localhost" or a literal loopback address counts; any other name gives a null
// QHostAddress, so no name look-up happens.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

HttpReply replyOf(QNetworkReply *reply)
{
    HttpReply result;
    result.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The partial body of a reply aborted here is dropped, so a body over the size limit never
    // reaches the caller.
    result.body = reply->isOpen() && reply->property(kAbortReason).isNull() ? reply->readAll()
                                                                            : QByteArray();
    result.json = HttpClient::parseJson(result.body);
    const bool success = result.statusCode >= 200 && result.statusCode < 300;
    // A non-2xx status wins over the network error text, for example 404 gives "HTTP status 404".
    // A 2xx reply that carries a network error still gets the error string and so is not ok.
    if (!success && result.statusCode != 0)
        result.errorText = QStringLiteral("HTTP status %1").arg(result.statusCode);
    else if (!success || reply->error() != QNetworkReply::NoError)
        result.errorText = reply->errorString();
    const QString abortReason = reply->property(kAbortReason).toString();
    if (!abortReason.isEmpty())
        result.errorText = abortReason;
    const QString refusedRedirect = reply->property(kRefusedRedirect).toString();
    if (!refusedRedirect.isEmpty())
        result.errorText = QStringLiteral("Refused a redirect to an address that is not https: %1")
                                   .arg(refusedRedirect);
    // ok is derived from the text being empty, so a failed reply must always get some text.
    if (!success && result.errorText.isEmpty())
        result.errorText = QStringLiteral("No reply");
    result.ok = result.errorText.isEmpty();
    return result;
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    m_manager->setCache(nullptr);
    // Under this policy a redirect is followed only after redirectAllowed is emitted, which the
    // handler in send does for allowed targets.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void HttpClient::get(const QUrl &url, const QObject *context, Completion completion)
{
    send(QNetworkRequest(url), "GET", {}, context, std::move(completion));
}

void HttpClient::get(const QUrl &url,
                     const HttpFields &query,
                     const QObject *context,
                     Completion completion)
{
    get(withQuery(url, query), context, std::move(completion));
}

void HttpClient::postForm(const QUrl &url,
                          const HttpFields &fields,
                          const QObject *context,
                          Completion completion)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    send(request, "POST", encodeFields(fields), context, std::move(completion));
}

void HttpClient::send(QNetworkRequest request,
                      const QByteArray &method,
                      const QByteArray &body,
                      const QObject *context,
                      Completion completion)
{
    // The QPointer turns null when the context is destroyed, and the completion is then skipped.
    QPointer<const QObject> target = context ? context : this;
    QString refusal;
    if (!isAllowedUrl(request.url())) {
        refusal = QStringLiteral("Refused to contact a server that is not https: %1")
                          .arg(request.url().toDisplayString());
    } else if (isUnconfiguredUrl(request.url())) {
        refusal = QStringLiteral("No server is configured for %1").arg(request.url().host());
        // The static flag makes the console notice appear once per process, however many requests
        // are refused.
        static bool told = false;
        if (!std::exchange(told, true))
            Console::line(
                    QStringLiteral("Online features are off: no server address is configured"));
    }
    if (!refusal.isEmpty()) {
        HttpReply refused;
        refused.errorText = refusal;
        // Even a refusal completes through the event loop, so a completion never runs inside the
        // call.
        QTimer::singleShot(0, this, [target, refused, completion = std::move(completion)] {
            if (target)
                completion(refused);
        });
        return;
    }
    request.setTransferTimeout(m_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply
            = method == "POST" ? m_manager->post(request, body) : m_manager->get(request);
    // Only the first reason is kept and abort runs once. Abort makes the reply finish, so the
    // completion reports that reason.
    auto abortWith = [reply](const QString &reason) {
        if (reply->property(kAbortReason).isNull()) {
            reply->setProperty(kAbortReason, reason);
            reply->abort();
        }
    };
    // The transfer limit counts only silence; a server that drips forever is stopped here.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [abortWith, timeoutMs = m_requestTimeoutMs] {
        abortWith(QStringLiteral("The server took longer than %1 ms").arg(timeoutMs));
    });
    deadline->start(m_requestTimeoutMs);
    connect(reply,
            &QNetworkReply::downloadProgress,
            reply,
            [abortWith, maxBytes = m_maxReplyBytes](qint64 received, qint64 total) {
                // total is -1 while the size is unknown; checking it stops a reply whose announced
                // size is already too large.
                if (received > maxBytes || total > maxBytes)
                    abortWith(QStringLiteral("The reply is larger than %1 bytes").arg(maxBytes));
            });
    // A redirect may not leave https (or loopback) behind.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &to) {
        // An unconfigured target is refused like one that is not https. The refused address is
        // stored for replyOf.
        if (isAllowedUrl(to) && !isUnconfiguredUrl(to))
            emit reply->redirectAllowed();
        else {
            reply->setProperty(kRefusedRedirect, to.toDisplayString());
            reply->abort();
        }
    });
    connect(reply,
            &QNetworkReply::finished,
            this,
            [reply, target, completion = std::move(completion)] {
                // deleteLater waits for the event loop, so replyOf can still read the reply below.
                reply->deleteLater();
                if (target)
                    completion(replyOf(reply));
            });
}

bool HttpClient::isUnconfiguredUrl(const QUrl &url)
{
    const QString host = url.host().toLower();
    // Matches the domain itself or any subdomain; a host that merely ends in the same letters
    // without the dot does not match.
    return host == QLatin1String("zorvane.example")
           || host.endsWith(QLatin1String(".zorvane.example"));
}

bool HttpClient::isAllowedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https")
           || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

QByteArray HttpClient::encodeFields(const HttpFields &fields)
{
    QByteArrayList parts;
    for (const auto &[name, value] : fields)
        parts.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return parts.join('&');
}

QUrl HttpClient::withQuery(const QUrl &url, const HttpFields &query)
{
    if (query.isEmpty())
        return url;
    QUrl result(url);
    // The existing query keeps its encoded form and the new fields follow an "&": "x=1" with ("y",
    // "2") becomes "x=1&y=2". StrictMode takes the text as already encoded.
    QString text = url.query(QUrl::FullyEncoded);
    if (!text.isEmpty())
        text += QLatin1Char('&');
    text += QString::fromLatin1(encodeFields(query));
    result.setQuery(text, QUrl::StrictMode);
    return result;
}

std::optional<QJsonValue> HttpClient::parseJson(const QByteArray &body)
{
    // Wrapping the body in an array lets a bare number or text parse as well.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    // An empty body gives "[]" and a body "1,2" gives two elements; both are rejected.
    if (error.error != QJsonParseError::NoError || !document.isArray()
        || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

std::optional<qint64> HttpClient::integralNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 9e15 lies below 2^53, so every accepted value is an exact integer in a double and converts
    // without loss; 0.5 fails the trunc test.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}
