/*
 * Runs page and resource loads for documents, one transfer at a time. Requests wait in a queue;
 * send() either answers from the in-memory HttpCache or hands a built HttpRequestPlan to the
 * worker. Worker reports come back through report(), which only logs them. The owner then calls
 * finish() with the transfer number to fill the LoadedDocument and learn of redirections,
 * challenges and certificate failures. Credentials, proxy credentials, trusted fingerprints and
 * cookies stay in the client and go into later requests.
 */
#include "net/http_client.h"

#include "core/log_sink.h"
#include "net/http_headers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Indexed by the request's method number; methodName turns any number outside this list into GET.
const char* const kMethodNames[] = {"GET", "OPTIONS", "HEAD", "DELETE", "TRACE", "POST", "PUT"};

QByteArray methodName(int method) {
    return method >= 0 && method < int(std::size(kMethodNames)) ? kMethodNames[method] : "GET";
}

// The traffic view shows bytes one to one, whatever their encoding.
QString widened(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// An address may hold line breaks (a WML variable can put them there); shown as they are they
// would forge a line of the traffic view.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

qint64 now() {
    // Whole seconds since the epoch, the unit of the cache's freshness and of the credential
    // times.
    return QDateTime::currentSecsSinceEpoch();
}

QString serverOf(const Url& address) {
    // Keys trusted certificates and names the server in credential questions, e.g. "host:443".
    return address.host + ':' + QString::number(address.port);
}

bool sameOrigin(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// Header names and values come from pages (a go's cache-control or accept-charset), from the
// device's configuration and from the user: a line break inside one would end the header early
// and let the rest of the text pass as headers of its own, so such a header is not sent.
void addHeaderLine(QList<QByteArray>& headers, const QString& name, const QString& value) {
    // Each character of both name and value is checked; only the name goes to the log, with its CR
    // and LF blanked so the log line stays whole.
    const auto breaksLine = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; };
    if (std::any_of(name.begin(), name.end(), breaksLine) ||
        std::any_of(value.begin(), value.end(), breaksLine)) {
        logSink().logTraffic(2, QStringLiteral("Header dropped, it holds a line break or NUL: ") +
                                    QString(name).replace(u'\r', u' ').replace(u'\n', u' '));
        return;
    }
    // Sent as UTF-8, so a non-ASCII value goes out as its UTF-8 bytes.
    headers << (name + QStringLiteral(": ") + value).toUtf8();
}

bool hasHeader(const NavigationRequest& request, const QString& name) {
    return request.headerNames.contains(name, Qt::CaseInsensitive);
}

void removeHeader(NavigationRequest& request, const QString& name) {
    // Walks backwards so removeAt does not shift entries still to be visited. Every
    // case-insensitive match goes, and the value list is trimmed in step with the names.
    for (qsizetype i = request.headerNames.size() - 1; i >= 0; --i) {
        if (request.headerNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            request.headerNames.removeAt(i);
            request.headerValues.removeAt(i);
        }
    }
}

// The request that follows a redirection. 307 and 308 repeat the request as it was; 303 asks
// with GET, and so do 301 and 302 after a POST, as browsers do. Credentials given for one
// server are not carried to another.
NavigationRequest redirected(const NavigationRequest& request, int status, const Url& target) {
    NavigationRequest next = request;
    next.address = target;
    // A target with a query is not answered from the cache, since send() only serves cached
    // entries to requests without reload.
    next.reload = !target.query.isEmpty();
    // 301 after a POST gives false, so the next request is a GET with no body; 302 after a GET
    // gives true; 303 always gives false; 307 after a POST gives true and keeps the body.
    const bool keepsMethod =
        status == 307 || status == 308 || (status != 303 && request.method != kPostMethod);
    if (!keepsMethod) {
        next.method = kGetMethod;
        next.body.clear();
    }
    if (!sameOrigin(request.address, target))
        removeHeader(next, QStringLiteral("Authorization"));
    return next;
}

// "javascript:", "data:", "ftp:" and the like: a Location naming a scheme Zembra does not fetch
// is no address, and read as a relative path it would make one up.
bool namesOtherScheme(const QByteArray& location) {
    // A scheme is a letter followed by letters, digits, '+', '.' or '-' and then a colon, after
    // optional leading whitespace. "a/b:c" has none, because '/' stops the match.
    static const QRegularExpression scheme(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(QString::fromLatin1(location));
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(1).toLower();
    // file: addresses are the session's to refuse, with its own message.
    return name != QLatin1String("http") && name != QLatin1String("https") &&
           name != QLatin1String("file");
}

bool isRedirection(int status) {
    // 304 is not followed here; it is handled as a revalidation answer in readReply.
    return (status >= 301 && status <= 303) || status == 307 || status == 308;
}

}  // namespace

HttpClient::HttpClient(Notify notify)
    : notify_(std::move(notify)), worker_([this](const HttpReport& report) { notify_(report); }) {}

HttpClient::~HttpClient() {
    // A transfer still running is cancelled when the client goes.
    if (current_ && current_->transfer)
        current_->transfer->cancel();
}

void HttpClient::requestMain(LoadedDocument& document, const NavigationRequest& request) {
    document.method = request.method;
    document.address = request.address;
    // Set only here and on a redirection, so requestAgain leaves it naming the address first asked
    // for.
    document.requestedAddress = request.address;
    queue_.push_back({request, &document, 0});
    serveQueue();
}

void HttpClient::requestResource(LoadedDocument& document, const Url& address, bool reload) {
    NavigationRequest request;
    request.address = address;
    request.reload = reload;
    // Resources are always fetched with GET and no extra headers; reload decides whether the cache
    // may answer.
    document.method = kGetMethod;
    document.address = address;
    queue_.push_back({request, &document, 0});
    serveQueue();
}

void HttpClient::requestAgain(LoadedDocument& document, const NavigationRequest& request,
                              int redirections) {
    document.method = request.method;
    document.address = request.address;
    // The number of redirections so far rides in Pending and comes back in the Completion from
    // finish().
    queue_.push_back({request, &document, redirections});
    serveQueue();
}

void HttpClient::serveQueue() {
    // send() always sets current_, so one call starts at most one request.
    while (!current_ && !queue_.empty()) {
        Pending pending = std::move(queue_.front());
        queue_.pop_front();
        send(std::move(pending));
    }
}

QByteArray HttpClient::proxyServer() const {
    return settings_.proxy;
}

HttpRequestPlan HttpClient::buildSpec(const Pending& pending,
                                      const QList<QByteArray>& validators) const {
    const NavigationRequest& request = pending.request;
    const Url& address = request.address;
    HttpRequestPlan outgoing;
    outgoing.method = methodName(request.method);
    outgoing.address = address.text.toUtf8();
    // Device headers first, then the request's own; both pass the line-break check, and value(i)
    // gives an empty value where the value list is shorter.
    for (const auto& [name, value] : settings_.deviceHeaders)
        addHeaderLine(outgoing.headers, name, value);
    for (qsizetype i = 0; i < request.headerNames.size(); ++i)
        addHeaderLine(outgoing.headers, request.headerNames[i], request.headerValues.value(i));
    // Stored credentials for this scheme, host, port and path, still within credentialLifetime,
    // are sent unasked, unless the request already carries its own Authorization.
    const HttpCredential* known =
        credentials_.find(address.scheme, address.host, address.port, address.path, {}, now(),
                          settings_.credentialLifetime);
    if (known && !hasHeader(request, QStringLiteral("Authorization")))
        outgoing.headers << "Authorization: " + basicAuthorization(known->user, known->password);
    // Empty unless send() found a stale cache entry to revalidate.
    outgoing.headers << validators;
    outgoing.body = request.body;
    // Any body is sent as a form, whatever Content-Type the request's own headers named.
    if (!outgoing.body.isEmpty()) {
        outgoing.headers << "Content-Type: application/x-www-form-urlencoded";
        outgoing.headers << "Content-Length: " + QByteArray::number(outgoing.body.size());
    }
    outgoing.connectTimeoutMs = settings_.connectTimeoutMs;
    outgoing.sendTimeoutMs = settings_.sendTimeoutMs;
    outgoing.receiveTimeoutMs = settings_.receiveTimeoutMs;
    outgoing.totalTimeoutMs = settings_.totalTimeoutMs;
    outgoing.lowSpeedBytes = settings_.lowSpeedBytes;
    outgoing.lowSpeedMs = settings_.lowSpeedMs;
    outgoing.proxy = settings_.proxy;
    outgoing.environmentProxy = settings_.environmentProxy;
    outgoing.proxyUser = settings_.proxyUser;
    outgoing.proxyPassword = settings_.proxyPassword;
    // Credentials given at a prompt for this proxy are used only when the settings name neither a
    // proxy user nor a password.
    const auto given = proxyCredentials_.find(settings_.proxy);
    if (outgoing.proxyUser.isEmpty() && outgoing.proxyPassword.isEmpty() &&
        given != proxyCredentials_.end()) {
        std::tie(outgoing.proxyUser, outgoing.proxyPassword) = given->second;
    }
    outgoing.tls.extraCaFiles = settings_.extraCaFiles;
    // A fingerprint the user accepted for this host and port is passed on only for https
    // addresses.
    if (const auto trusted = trustedCertificates_.find(serverOf(address));
        address.scheme == Url::Https && trusted != trustedCertificates_.end()) {
        outgoing.tls.trustedFingerprint = trusted->second;
    }
    // The plan points at the client's own cookie jar, so every transfer shares it.
    outgoing.cookies = &cookies_;
    return outgoing;
}

void HttpClient::send(Pending pending) {
    LoadedDocument& document = *pending.document;
    // Cleared so that a document loaded before shows nothing of its earlier reply while this one
    // runs.
    document.state = LoadedDocument::Loading;
    document.status = 0;
    document.data.clear();
    document.contentType.clear();
    document.charset.clear();
    document.charsetSource = CharsetSource::Document;
    const NavigationRequest& request = pending.request;
    logSink().logTraffic(1,
                         widened(methodName(request.method)) + ' ' + oneLine(request.address.text));

    auto running = std::make_unique<Running>();
    running->number = ++lastTransfer_;
    // Only body-less GETs use the cache, and only while the cache setting is on.
    const bool cacheable =
        settings_.useCache && request.method == kGetMethod && request.body.isEmpty();
    const HttpCache::Entry* entry = cacheable ? cache_.find(request.address.text) : nullptr;
    QList<QByteArray> validators;
    // A reload goes to the server whatever the cache holds.
    if (settings_.offline) {
        // Offline, a cached entry is served even when stale or on reload. Without one, the Failed
        // report leads finish() to kOffline, since there is no transfer.
        running->cached = entry;
        running->pending = std::move(pending);
        current_ = std::move(running);
        notify_({entry ? HttpReport::Kind::Done : HttpReport::Kind::Failed, current_->number});
        return;
    }
    if (entry && !request.reload) {
        running->cached = entry;
        // A stale entry is kept in running->cached while validators ask the server; a 304 then
        // serves it.
        if (!HttpCache::isFresh(*entry, now())) {
            running->revalidating = true;
            validators = HttpCache::validators(*entry);
        }
    }
    running->pending = std::move(pending);
    if (running->cached && !running->revalidating) {
        // Answered at once, through the same road as a transfer.
        current_ = std::move(running);
        notify_({HttpReport::Kind::Done, current_->number});
        return;
    }
    running->transfer =
        std::make_shared<HttpTransfer>(running->number, buildSpec(running->pending, validators));
    worker_.start(running->transfer);
    current_ = std::move(running);
}

void HttpClient::report(const HttpReport& report) {
    // Logged whatever transfer it belongs to, before the transfer-number check.
    if (report.kind == HttpReport::Kind::ConnectionClosed) {
        logSink().logTraffic(1, QStringLiteral("Connection closed"));
        return;
    }
    // Reports from a transfer that was stopped or already finished carry an old number and are
    // ignored.
    if (!current_ || current_->number != report.transfer)
        return;
    if (report.kind == HttpReport::Kind::HeadersArrived) {
        // headersLogged keeps readReply from logging the same headers a second time.
        logReplyHeaders(*current_, report.text);
    } else if (report.kind == HttpReport::Kind::Sent) {
        if (report.reusedConnection)
            logSink().logTraffic(1, QStringLiteral("Connection reused"));
        // Headers are what a page's author checks first, so the default level (events) shows
        // them; only bodies wait for "All".
        logSink().logTraffic(1, widened(withoutCredentials(report.text).trimmed()));
        const QByteArray& body = current_->pending.request.body;
        if (!body.isEmpty()) {
            logSink().logTraffic(1, QStringLiteral("Request body: %1 bytes").arg(body.size()));
            logSink().logTraffic(0, widened(body));
        }
    }
}

void HttpClient::logReplyHeaders(Running& running, const QByteArray& headers) {
    running.headersLogged = true;
    // The status line is logged first, then the remaining header lines as one block.
    const qsizetype lineEnd = headers.indexOf("\r\n");
    logSink().logTraffic(1, widened(headers.left(lineEnd)));
    const QByteArray rest = headers.mid(lineEnd + 2).trimmed();
    if (!rest.isEmpty())
        logSink().logTraffic(1, widened(rest));
}

LoadedDocument* HttpClient::documentOf(quint64 transfer) const {
    // Only the current transfer has a document; any other number gives nullptr.
    return current_ && current_->number == transfer ? current_->pending.document : nullptr;
}

HttpClient::Completion HttpClient::finish(quint64 transfer) {
    // An unknown or already finished transfer gives an empty Completion with a null document.
    if (!documentOf(transfer))
        return {};
    // current_ is emptied before the reply is read, so the owner can queue the next request
    // straight away.
    const std::unique_ptr<Running> running = std::move(current_);
    LoadedDocument& document = *running->pending.document;
    Completion done{&document, 0, running->pending.redirections};
    done.request = running->pending.request;
    // No transfer but an entry: a fresh cache hit, or offline with something kept.
    if (!running->transfer && running->cached) {
        readReply(*running, HttpResponse{}, done);
        return done;
    }
    // No transfer and no entry happens only offline.
    if (!running->transfer) {
        document.state = LoadedDocument::Failed;
        done.error = http_error::kOffline;
        logSink().logTraffic(
            2, document.address.host + QStringLiteral(": ") + widened(httpErrorText(done.error)));
        return done;
    }
    const HttpResponse& response = running->transfer->response();
    if (response.error != 0) {
        document.state = LoadedDocument::Failed;
        done.error = response.error;
        if (response.bodyTooLarge) {
            logSink().logTraffic(
                2, QStringLiteral("Reply body larger than %1 bytes").arg(kMaxReplyBody));
        }
        if (response.error == http_error::kNoTransferLibrary)
            logSink().logTraffic(2, QString::fromLocal8Bit(response.libraryError));
        logSink().logTraffic(2, document.address.host + QStringLiteral(": ") +
                                    widened(httpErrorText(response.error)));
        // The CertificateQuestion in the Completion lets the owner call trustCertificate and ask
        // again.
        if (response.error == http_error::kBadCertificate)
            readCertificateFailure(*running, response, done);
        return done;
    }
    readReply(*running, response, done);
    return done;
}

void HttpClient::readReply(Running& running, const HttpResponse& response, Completion& done) {
    LoadedDocument& document = *done.document;
    const Url address = document.address;
    // True for a hit answered without a transfer, or for a revalidation the server answered with
    // 304.
    const bool fromCache =
        running.cached && (!running.transfer || statusCodeOf(response.responseHeaders) == 304);
    if (running.transfer && !running.headersLogged)
        logReplyHeaders(running, response.responseHeaders);
    if (fromCache && !running.transfer) {
        logSink().logTraffic(
            1, QStringLiteral("From cache: ") +
                   widened(running.cached->headers.left(running.cached->headers.indexOf("\r\n"))));
    }
    // The 304's headers restart the entry's freshness; the body and headers shown still come from
    // the entry.
    if (fromCache && running.revalidating)
        cache_.refresh(address.text, response.responseHeaders, now());
    // A 304 with no kept entry has no body to show.
    if (!fromCache && statusCodeOf(response.responseHeaders) == 304) {
        failReply(document, http_error::kUnchangedButNotCached, done);
        return;
    }
    // The cached headers are used whole and are not merged with those of the 304.
    const QByteArray headers = fromCache ? running.cached->headers : response.responseHeaders;
    const QByteArray body = fromCache ? running.cached->body : response.body;
    document.status = statusCodeOf(headers);
    logSink().logTraffic(1, QStringLiteral("Reply body: %1 bytes").arg(body.size()) +
                                (fromCache ? QStringLiteral(" (from cache)") : QString()));
    document.data = body;
    document.state = LoadedDocument::Loaded;
    std::tie(document.contentType, document.charset) =
        contentTypeAndCharset(headerValue(headers, "Content-Type"));
    const NavigationRequest& request = running.pending.request;
    // A reply is stored only when the headers actually sent carried no Authorization; store()
    // itself also refuses non-200 replies and those marked no-store.
    if (!fromCache && settings_.useCache && request.method == kGetMethod &&
        request.body.isEmpty() && headerValue(response.requestHeaders, "Authorization").isEmpty())
        cache_.store(address.text, headers, body, now());

    const QByteArray location = headerValue(headers, "Location");
    // Checked before resolving, so a foreign scheme never becomes a made-up relative address.
    if (isRedirection(document.status) && namesOtherScheme(location)) {
        logSink().logTraffic(2, QStringLiteral("Location: ") + widened(location));
        failReply(document, http_error::kRedirectionRefused, done);
        return;
    }
    if (isRedirection(document.status) && !location.isEmpty()) {
        // The Completion's redirection is the follow-up request for the owner to send, with the
        // method and credentials rules of redirected().
        document.requestedAddress = document.address;
        document.address = resolve(document.address, QString::fromUtf8(location));
        done.redirection = redirected(request, document.status, document.address);
    }
    if (document.status == 401 || document.status == 407)
        readChallenge(running, response, done);
}

void HttpClient::failReply(LoadedDocument& document, int error, Completion& done) {
    document.state = LoadedDocument::Failed;
    document.data.clear();
    done.error = error;
    logSink().logTraffic(
        2, document.address.host + QStringLiteral(": ") + widened(httpErrorText(error)));
}

void HttpClient::readChallenge(const Running& running, const HttpResponse& response,
                               Completion& done) {
    LoadedDocument& document = *done.document;
    const bool server = document.status == 401;
    const QByteArray challenge =
        headerValue(response.responseHeaders, server ? "WWW-Authenticate" : "Proxy-Authenticate");
    // The first five characters are compared without case, so "Basic realm=..." and "BASIC" count
    // while "Bearer" does not.
    const bool basic = challenge.left(5).compare("basic", Qt::CaseInsensitive) == 0;
    const bool alreadySent =
        !headerValue(response.requestHeaders, server ? "Authorization" : "Proxy-Authorization")
             .isEmpty();
    // Set only when a challenge arrived in a scheme other than Basic; an absent header is not
    // flagged.
    done.unsupportedChallenge = !challenge.isEmpty() && !basic;
    // A challenge that cannot be answered leaves the server's error page to be shown.
    if (!basic || alreadySent || (!server && settings_.proxy.isEmpty())) {
        // Credentials already sent and refused, a non-Basic challenge and a proxy challenge with
        // no proxy configured all end here without a question.
        document.status = 200;
        return;
    }
    const Url& address = running.pending.request.address;
    done.challenge =
        CredentialQuestion{server ? serverOf(address) : QString::fromUtf8(proxyServer()),
                           challengeRealm(challenge), !server,
                           // A proxy is spoken to in plain text whatever the address.
                           !server || address.scheme != Url::Https};
}

void HttpClient::readCertificateFailure(const Running& running, const HttpResponse& response,
                                        Completion& done) {
    const Url& address = running.pending.request.address;
    // A host-name mismatch is recognised only by this text in the transfer library's error
    // message.
    const bool nameMismatch = response.libraryError.contains("host name");
    const QString problem = certificateProblem(response.tls.verifyError, nameMismatch);
    logSink().logTraffic(2, address.host + QStringLiteral(": ") + problem);
    done.certificate =
        CertificateQuestion{address.host, address.port, problem, response.tls.fingerprint};
}

void HttpClient::retryWithCredentials(LoadedDocument& document, const NavigationRequest& request,
                                      const CredentialQuestion& question, const QString& user,
                                      const QString& password) {
    NavigationRequest retry = request;
    // Reload keeps the cache from answering the retry.
    retry.reload = true;
    if (question.proxy) {
        // Kept by proxy server and used by buildSpec for every later request through it while the
        // settings give no proxy user or password.
        proxyCredentials_[proxyServer()] = {user.toUtf8(), password.toUtf8()};
    } else {
        const Url& address = request.address;
        // Kept for the path's directory so that later requests below it send them unasked. The
        // retry also gets them directly, replacing any Authorization it carried.
        credentials_.add({now(), address.scheme, address.host, address.port, question.realm,
                          pathDirectory(address.path), user, password});
        removeHeader(retry, QStringLiteral("Authorization"));
        retry.headerNames << QStringLiteral("Authorization");
        retry.headerValues << QString::fromLatin1(basicAuthorization(user, password));
    }
    requestAgain(document, retry);
}

void HttpClient::trustCertificate(const CertificateQuestion& question) {
    const QString server = question.host + ':' + QString::number(question.port);
    // Replaces any fingerprint accepted earlier for the same host and port.
    trustedCertificates_[server] = question.fingerprint;
    logSink().logTraffic(1, QStringLiteral("Certificate of %1 accepted for this run (SHA-256 %2)")
                                .arg(server, readableFingerprint(question.fingerprint)));
}

void HttpClient::applyPageCacheControl(const LoadedDocument& document, const QString& control) {
    const Url& address = document.address;
    // Only a 200 reply to a GET over http or https is touched, and only while the cache is on.
    if (!settings_.useCache || document.method != kGetMethod || document.status != 200 ||
        (address.scheme != Url::Http && address.scheme != Url::Https))
        return;
    // A reply kept for nothing so far is kept with the headers it needs to be shown again.
    QByteArray type = document.contentType;
    if (!document.charset.isEmpty())
        type += "; charset=" + document.charset;
    // The status line and Content-Type rebuilt from the document are all the kept reply needs to
    // be shown again.
    const QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n";
    // simplified() collapses whitespace runs, so the value is read as one clean header line.
    cache_.applyPageControl(address.text, control.simplified().toLatin1(), headers, document.data,
                            now());
}

LoadedDocument* HttpClient::stopAll(int error) {
    // Queued requests are dropped without their documents being touched; only the current
    // request's document is marked Failed and returned.
    queue_.clear();
    if (!current_)
        return nullptr;
    if (current_->transfer)
        current_->transfer->cancel();
    LoadedDocument* document = current_->pending.document;
    // With current_ gone, any late report for this transfer number is ignored by report() and
    // finish().
    current_.reset();
    document->state = LoadedDocument::Failed;
    logSink().logTraffic(
        2, document->address.host + QStringLiteral(": ") + widened(httpErrorText(error)));
    return document;
}
