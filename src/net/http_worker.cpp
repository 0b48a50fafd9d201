#include "net/http_worker.h"

#include "net/http_cookies.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// The library's code, told apart further by its message and by how far the reply came where
// one code stands for several faults of a hostile or broken server.
int errorCodeOf(CURLcode code, const char* message, bool headersArrived) {
    const QByteArray text(message);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return http_error::kTimeout;
        case CURLE_URL_MALFORMAT:
            return http_error::kInvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Only http and https addresses reach the library: this is the reply's fault.
            return text.contains("HTTP") ? http_error::kNotHttp : http_error::kInvalidUrl;
        case CURLE_WEIRD_SERVER_REPLY:
            return text.toLower().contains("content-length") ? http_error::kBadContentLength
                                                             : http_error::kNotHttp;
        case CURLE_OUT_OF_MEMORY:
            // The library refuses a header line it would need a giant buffer for this way.
            return headersArrived ? 20000 + int(code) : http_error::kHeaderTooLong;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return http_error::kCannotResolve;
        case CURLE_ABORTED_BY_CALLBACK:
            return http_error::kCancelled;
        case CURLE_COULDNT_CONNECT:
            return http_error::kRefused;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WRITE_ERROR:
            return http_error::kAborted;
        case CURLE_SEND_ERROR:
            return http_error::kReset;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return http_error::kBadCertificate;
        default:
            return 20000 + int(code);
    }
}

bool exceeded(Clock::time_point since, int limitMs, Clock::time_point now) {
    return limitMs > 0 && now - since > std::chrono::milliseconds(limitMs);
}

}  // namespace

struct WorkerCallbacks {
    static size_t body(char* data, size_t, size_t size, void* user) {
        auto* worker = static_cast<HttpWorker*>(user);
        HttpTransfer& transfer = *worker->running_;
        HttpResponse& response = transfer.response_;
        if (transfer.isCancelled())
            return 0;
        if (response.body.size() + qsizetype(size) > kMaxReplyBody) {
            response.bodyTooLarge = true;
            return 0;
        }
        response.body.append(data, qsizetype(size));
        transfer.lastReceived_ = Clock::now();
        worker->report({HttpReport::Kind::Progress, transfer.number(), response.body.size()});
        return size;
    }

    static size_t header(char* data, size_t, size_t size, void* user) {
        auto* worker = static_cast<HttpWorker*>(user);
        HttpTransfer& transfer = *worker->running_;
        HttpResponse& response = transfer.response_;
        const QByteArray line(data, qsizetype(size));
        transfer.lastReceived_ = Clock::now();
        // An interim reply (100 Continue) or a proxy's tunnel reply is replaced by the next one.
        if (line.startsWith("HTTP/"))
            response.responseHeaders.clear();
        response.responseHeaders += line;
        const bool interim = response.responseHeaders.startsWith("HTTP/1.1 1") ||
                             response.responseHeaders.startsWith("HTTP/1.0 1");
        if ((line == "\r\n" || line == "\n") && !interim) {
            transfer.headersArrived_ = true;
            worker->report(
                {HttpReport::Kind::HeadersArrived, transfer.number(), 0, response.responseHeaders});
        }
        return size;
    }

    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        if (type != CURLINFO_HEADER_OUT)
            return 0;
        auto* worker = static_cast<HttpWorker*>(user);
        HttpTransfer& transfer = *worker->running_;
        const QByteArray headers(data, qsizetype(size));
        transfer.response_.requestHeaders += headers;
        transfer.sent_ = true;
        transfer.lastReceived_ = transfer.lastSent_ = Clock::now();
        worker->report(
            {HttpReport::Kind::Sent, transfer.number(), 0, headers, !transfer.openedConnection_});
        return 0;
    }

    // Stop, and the send and receive time-outs, which the library has no option for: the
    // library calls this at least once a second.
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t toUpload,
                        curl_off_t uploaded) {
        auto* worker = static_cast<HttpWorker*>(user);
        HttpTransfer& transfer = *worker->running_;
        if (transfer.isCancelled())
            return 1;
        const Clock::time_point now = Clock::now();
        if (uploaded != transfer.uploaded_) {
            transfer.uploaded_ = uploaded;
            transfer.lastSent_ = transfer.lastReceived_ = now;
        }
        if (!transfer.sent_)
            return 0;
        const HttpRequestPlan& plan = transfer.plan();
        const bool sending = uploaded < toUpload;
        if ((sending && exceeded(transfer.lastSent_, plan.sendTimeoutMs, now)) ||
            (!sending && exceeded(transfer.lastReceived_, plan.receiveTimeoutMs, now))) {
            transfer.timedOut_ = true;
            return 1;
        }
        return 0;
    }

    static int socketOpened(void* user, curl_socket_t, curlsocktype) {
        auto* worker = static_cast<HttpWorker*>(user);
        if (worker->running_)
            worker->running_->openedConnection_ = true;
        return CURL_SOCKOPT_OK;
    }

    static int socketClosed(void* user, curl_socket_t socket) {
        auto* worker = static_cast<HttpWorker*>(user);
        ::close(socket);
        if (worker->quitting_)
            return 0;
        // A close at the end of a reply is told after the reply, as the user reads it.
        if (worker->running_ && worker->running_->headersArrived_) {
            worker->closedDuringReply_ = true;
        } else {
            worker->report({HttpReport::Kind::ConnectionClosed,
                            worker->running_ ? worker->running_->number() : 0});
        }
        return 0;
    }
};

HttpWorker::HttpWorker(Report report) : report_(std::move(report)) {
    thread_ = std::thread([this] { loop(); });
}

HttpWorker::~HttpWorker() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        for (const auto& transfer : queue_)
            transfer->cancel();
    }
    wake_.notify_all();
    thread_.join();
}

void HttpWorker::start(std::shared_ptr<HttpTransfer> transfer) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(transfer));
    }
    wake_.notify_all();
}

void HttpWorker::loop() {
    for (;;) {
        std::shared_ptr<HttpTransfer> transfer;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
            if (quitting_)
                break;
            transfer = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!transfer->isCancelled())
            run(*transfer);
    }
    // The kept connection closes here, unreported: nobody is listening any more.
    handle_.reset();
}

void HttpWorker::run(HttpTransfer& transfer) {
    HttpResponse& response = transfer.response_;
    if (!handle_ && !openHandle(response)) {
        report({HttpReport::Kind::Failed, transfer.number()});
        return;
    }
    running_ = &transfer;
    closedDuringReply_ = false;
    CurlList headers;
    configure(transfer, headers);
    const CurlLibrary& lib = curlLibrary();
    const CURLcode code = lib.easyPerform(handle_.get());
    running_ = nullptr;
    // A proxy asking for credentials before it opens a tunnel has answered as a server would:
    // its 407 is a reply to ask about, not a broken connection.
    long tunnelStatus = 0;
    lib.easyGetinfo(handle_.get(), CURLINFO_HTTP_CONNECTCODE, &tunnelStatus);
    if (code == CURLE_OK || tunnelStatus == 407) {
        report({HttpReport::Kind::Done, transfer.number(), response.body.size()});
    } else {
        response.error = transfer.isCancelled() ? http_error::kCancelled
                         : transfer.timedOut_   ? http_error::kTimeout
                         : response.bodyTooLarge
                             ? http_error::kAborted
                             : errorCodeOf(code, errorBuffer_, transfer.headersArrived_);
        response.libraryError = errorBuffer_;
        report({HttpReport::Kind::Failed, transfer.number(), response.body.size()});
    }
    if (closedDuringReply_)
        report({HttpReport::Kind::ConnectionClosed, transfer.number()});
}

// The library is loaded by the first transfer, on this thread, and not when the program starts.
bool HttpWorker::openHandle(HttpResponse& response) {
    const CurlLibrary& lib = curlLibrary();
    if (!lib.isLoaded()) {
        response.error = http_error::kNoTransferLibrary;
        response.libraryError = lib.problem;
        return false;
    }
    handle_.reset(lib.easyInit());
    if (!handle_)
        response.error = errorCodeOf(CURLE_OUT_OF_MEMORY, "", true);
    return bool(handle_);
}

void HttpWorker::configure(HttpTransfer& transfer, CurlList& headers) {
    const CurlLibrary& lib = curlLibrary();
    CURL* curl = handle_.get();
    // Options go back to their defaults; the kept connection stays.
    lib.easyReset(curl);
    const HttpRequestPlan& plan = transfer.plan();
    errorBuffer_[0] = '\0';
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
    lib.easySetopt(curl, CURLOPT_URL, plan.address.constData());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One connection at a time, as a handset keeps it: another server's request closes it.
    lib.easySetopt(curl, CURLOPT_MAXCONNECTS, 1L);
    // Redirections are followed by the client, which logs each one.
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easySetopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (plan.method == "POST") {
        lib.easySetopt(curl, CURLOPT_POST, 1L);
    } else if (plan.method == "HEAD") {
        lib.easySetopt(curl, CURLOPT_NOBODY, 1L);
    } else if (plan.method != "GET") {
        lib.easySetopt(curl, CURLOPT_CUSTOMREQUEST, plan.method.constData());
    }
    if (!plan.body.isEmpty() || plan.method == "POST") {
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(plan.body.size()));
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, plan.body.constData());
    }
    for (const QByteArray& line : plan.headers)
        headers.reset(lib.slistAppend(headers.release(), line.constData()));
    // Our requests are small; waiting for 100 Continue only slows them down.
    headers.reset(lib.slistAppend(headers.release(), "Expect:"));
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (plan.connectTimeoutMs > 0)
        lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(plan.connectTimeoutMs));
    if (plan.totalTimeoutMs > 0)
        lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, long(plan.totalTimeoutMs));
    if (plan.lowSpeedBytes > 0 && plan.lowSpeedMs > 0) {
        lib.easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(plan.lowSpeedBytes));
        lib.easySetopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, plan.lowSpeedMs / 1000)));
    }
    if (plan.cookies && plan.cookies != attachedJar_) {
        plan.cookies->attach(curl);
        attachedJar_ = plan.cookies;
    }
    // An empty proxy text keeps the library from reading the environment's proxies.
    if (!plan.environmentProxy || !plan.proxy.isEmpty())
        lib.easySetopt(curl, CURLOPT_PROXY, plan.proxy.constData());
    if (!plan.proxy.isEmpty() && (!plan.proxyUser.isEmpty() || !plan.proxyPassword.isEmpty())) {
        lib.easySetopt(curl, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        lib.easySetopt(curl, CURLOPT_PROXYUSERNAME, plan.proxyUser.constData());
        lib.easySetopt(curl, CURLOPT_PROXYPASSWORD, plan.proxyPassword.constData());
    }
    applyTlsPolicy(curl, plan.tls, transfer.response_.tls);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, &WorkerCallbacks::body);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, this);
    lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, &WorkerCallbacks::header);
    lib.easySetopt(curl, CURLOPT_HEADERDATA, this);
    lib.easySetopt(curl, CURLOPT_DEBUGFUNCTION, &WorkerCallbacks::debug);
    lib.easySetopt(curl, CURLOPT_DEBUGDATA, this);
    lib.easySetopt(curl, CURLOPT_VERBOSE, 1L);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &WorkerCallbacks::progress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, this);
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easySetopt(curl, CURLOPT_SOCKOPTFUNCTION, &WorkerCallbacks::socketOpened);
    lib.easySetopt(curl, CURLOPT_SOCKOPTDATA, this);
    lib.easySetopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &WorkerCallbacks::socketClosed);
    lib.easySetopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}
