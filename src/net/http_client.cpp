#include "net/http_client.h"

#include "core/log_sink.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <tuple>

namespace {

const char* const kMethodNames[] = {"GET", "OPTIONS", "HEAD", "DELETE", "TRACE", "POST", "PUT"};

QByteArray methodName(int method) {
    return method >= 0 && method < int(std::size(kMethodNames)) ? kMethodNames[method] : "GET";
}

// The traffic view shows bytes one to one, whatever their encoding.
QString widened(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray headerValue(const QByteArray& headers, const QByteArray& name) {
    const QList<QByteArray> lines = headers.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Header names and values come from pages (a go's cache-control or accept-charset), from the
// device's configuration and from the user: a line break inside one would end the header early
// and let the rest of the text pass as headers of its own, so such a header is not sent.
void addHeaderLine(QList<QByteArray>& headers, const QString& name, const QString& value) {
    const auto breaksLine = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; };
    if (std::any_of(name.begin(), name.end(), breaksLine) ||
        std::any_of(value.begin(), value.end(), breaksLine)) {
        logSink().logTraffic(2, QStringLiteral("Header dropped, it holds a line break or NUL: ") +
                                    QString(name).replace(u'\r', u' ').replace(u'\n', u' '));
        return;
    }
    headers << (name + QStringLiteral(": ") + value).toUtf8();
}

}  // namespace

struct HttpClient::Running {
    Pending pending;
    quint64 number = 0;
    std::unique_ptr<HttpTransfer> transfer;
};

HttpClient::HttpClient(Notify notify) : notify_(std::move(notify)) {}

HttpClient::~HttpClient() = default;

void HttpClient::requestMain(LoadedDocument& document, const NavigationRequest& request) {
    document.method = request.method;
    document.address = request.address;
    document.requestedAddress = request.address;
    queue_.push_back({request, &document, 0});
    serveQueue();
}

void HttpClient::requestResource(LoadedDocument& document, const Url& address, bool reload,
                                 int redirections) {
    NavigationRequest request;
    request.address = address;
    request.reload = reload;
    document.method = 0;
    document.address = address;
    queue_.push_back({request, &document, redirections});
    serveQueue();
}

void HttpClient::serveQueue() {
    while (!current_ && !queue_.empty()) {
        Pending pending = std::move(queue_.front());
        queue_.pop_front();
        send(std::move(pending));
    }
}

HttpRequestSpec HttpClient::buildSpec(const Pending& pending) const {
    const NavigationRequest& request = pending.request;
    HttpRequestSpec outgoing;
    outgoing.method = methodName(request.method);
    outgoing.address = request.address.text.toUtf8();
    for (const auto& [name, value] : settings_.deviceHeaders)
        addHeaderLine(outgoing.headers, name, value);
    for (qsizetype i = 0; i < request.headerNames.size(); ++i)
        addHeaderLine(outgoing.headers, request.headerNames[i], request.headerValues.value(i));
    const HttpCredential* known =
        credentials_.find(request.address.host, request.address.path, {},
                          QDateTime::currentSecsSinceEpoch(), settings_.credentialLifetime);
    if (known && !request.headerNames.contains(QStringLiteral("Authorization")))
        outgoing.headers << "Authorization: " + basicAuthorization(known->user, known->password);
    outgoing.body = request.body;
    if (!outgoing.body.isEmpty()) {
        outgoing.headers << "Content-Type: application/x-www-form-urlencoded";
        outgoing.headers << "Content-Length: " + QByteArray::number(outgoing.body.size());
    }
    outgoing.connectTimeoutMs = settings_.connectTimeoutMs;
    outgoing.receiveTimeoutMs = settings_.receiveTimeoutMs;
    outgoing.proxy = settings_.proxy;
    outgoing.proxyUser = settings_.proxyUser;
    outgoing.proxyPassword = settings_.proxyPassword;
    outgoing.cookies = &cookies_;
    return outgoing;
}

void HttpClient::send(Pending pending) {
    LoadedDocument& document = *pending.document;
    document.state = LoadedDocument::Loading;
    document.status = 0;
    document.data.clear();
    document.contentType.clear();
    document.charset.clear();
    const NavigationRequest& request = pending.request;
    logSink().logTraffic(1, widened(methodName(request.method)) + ' ' + request.address.text);

    auto running = std::make_unique<Running>();
    running->number = ++lastTransfer_;
    HttpRequestSpec outgoing = buildSpec(pending);
    running->pending = std::move(pending);
    const quint64 number = running->number;
    Notify notify = notify_;
    running->transfer = std::make_unique<HttpTransfer>(
        std::move(outgoing), [notify, number](HttpTransfer::Event event, qint64 bytes) {
            notify(event, number, bytes);
        });
    current_ = std::move(running);
}

LoadedDocument* HttpClient::documentOf(quint64 transfer) const {
    return current_ && current_->number == transfer ? current_->pending.document : nullptr;
}

HttpClient::Completion HttpClient::finish(quint64 transfer) {
    if (!documentOf(transfer))
        return {};
    const std::unique_ptr<Running> running = std::move(current_);
    LoadedDocument& document = *running->pending.document;
    const HttpResponse& response = running->transfer->response();
    if (!response.requestHeaders.isEmpty())
        logSink().logTraffic(0, widened(withoutCredentials(response.requestHeaders).trimmed()));
    const QByteArray& body = running->pending.request.body;
    if (!body.isEmpty()) {
        logSink().logTraffic(1, QStringLiteral("Request body: %1 bytes").arg(body.size()));
        logSink().logTraffic(0, widened(body));
    }
    if (response.error != 0) {
        document.state = LoadedDocument::Failed;
        if (response.bodyTooLarge)
            logSink().logTraffic(
                2, QStringLiteral("Reply body larger than %1 bytes").arg(kMaxReplyBody));
        logFailure(document.address, response.error);
        return {&document, response.error, running->pending.redirections};
    }
    Completion done{&document, 0, running->pending.redirections};
    readReply(response, done);
    return done;
}

void HttpClient::readReply(const HttpResponse& response, Completion& done) {
    LoadedDocument& document = *done.document;
    const QByteArray& headers = response.responseHeaders;
    const qsizetype lineEnd = headers.indexOf("\r\n");
    const QByteArray statusLine = headers.left(lineEnd);
    logSink().logTraffic(1, widened(statusLine));
    const QByteArray rest = headers.mid(lineEnd + 2).trimmed();
    if (!rest.isEmpty())
        logSink().logTraffic(0, widened(rest));
    const QByteArray afterBlank = statusLine.mid(statusLine.indexOf(' ') + 1);
    qsizetype digits = 0;
    while (digits < afterBlank.size() && std::isdigit(uchar(afterBlank[digits])))
        ++digits;
    document.status = afterBlank.left(digits).toInt();

    logSink().logTraffic(1, QStringLiteral("Reply body: %1 bytes").arg(response.body.size()));
    document.data = response.body;
    document.state = LoadedDocument::Loaded;
    std::tie(document.contentType, document.charset) =
        contentTypeAndCharset(headerValue(headers, "Content-Type"));
    const QByteArray location = headerValue(headers, "Location");
    if (document.status >= 301 && document.status <= 307 && !location.isEmpty()) {
        document.requestedAddress = document.address;
        document.address = resolve(document.address, QString::fromUtf8(location));
        done.redirected = true;
    }
    if (document.status == 401 || document.status == 407) {
        const bool server = document.status == 401;
        const QByteArray challenge =
            headerValue(headers, server ? "WWW-Authenticate" : "Proxy-Authenticate");
        const bool basic = challenge.left(5).compare("basic", Qt::CaseInsensitive) == 0;
        const bool alreadySent =
            !headerValue(response.requestHeaders, server ? "Authorization" : "Proxy-Authorization")
                 .isEmpty();
        done.unsupportedChallenge = !challenge.isEmpty() && !basic;
        // A challenge that cannot be answered leaves the server's error page to be shown.
        if (!basic || alreadySent)
            document.status = 200;
        else if (server)
            done.challenge = challenge;
    }
}

void HttpClient::logFailure(const Url& address, int error) {
    logSink().logTraffic(2, address.host + QStringLiteral(": ") + widened(httpErrorText(error)));
}

void HttpClient::retryWithCredentials(LoadedDocument& document, HttpCredential credential) {
    NavigationRequest request;
    request.method = document.method;
    request.address = document.address;
    request.reload = true;
    request.headerNames << QStringLiteral("Authorization");
    request.headerValues << QString::fromLatin1(
        basicAuthorization(credential.user, credential.password));
    credentials_.add(std::move(credential));
    queue_.push_back({request, &document, 0});
    serveQueue();
}

LoadedDocument* HttpClient::stopAll() {
    queue_.clear();
    if (!current_)
        return nullptr;
    std::erase_if(stopped_, [](const auto& stopped) { return stopped->transfer->hasEnded(); });
    current_->transfer->cancel();
    LoadedDocument* document = current_->pending.document;
    stopped_.push_back(std::move(current_));
    document->state = LoadedDocument::Failed;
    logFailure(document->address, http_error::kCancelled);
    return document;
}

std::pair<QByteArray, QByteArray> contentTypeAndCharset(const QByteArray& value) {
    QByteArray cleaned = value.toLower();
    cleaned.removeIf([](char c) { return c == ' ' || c == '\t' || c == '"'; });
    const qsizetype semicolon = cleaned.indexOf(';');
    const QByteArray type = semicolon < 0 ? cleaned : cleaned.left(semicolon);
    if (semicolon < 0)
        return {type, {}};
    const qsizetype charset = cleaned.indexOf("charset=", semicolon);
    if (charset < 0)
        return {type, {}};
    const qsizetype start = charset + 8;
    const qsizetype end = cleaned.indexOf(';', start);
    return {type, cleaned.mid(start, end < 0 ? -1 : end - start)};
}
