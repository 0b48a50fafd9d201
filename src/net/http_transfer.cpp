#include "net/http_transfer.h"

#include "net/curl_handles.h"
#include "net/http_cookies.h"

namespace {

int errorCodeOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return http_error::kTimeout;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return http_error::kInvalidUrl;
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

}  // namespace

struct TransferCallbacks {
    static size_t body(char* data, size_t, size_t size, void* user) {
        auto* transfer = static_cast<HttpTransfer*>(user);
        HttpResponse& response = transfer->response_;
        if (!transfer->keepGoing())
            return 0;
        if (response.body.size() + qsizetype(size) > kMaxReplyBody) {
            response.bodyTooLarge = true;
            return 0;
        }
        response.body.append(data, qsizetype(size));
        transfer->notify_(HttpTransfer::Event::Progress, response.body.size());
        return size;
    }

    static size_t header(char* data, size_t, size_t size, void* user) {
        HttpResponse& response = static_cast<HttpTransfer*>(user)->response_;
        const QByteArray line(data, qsizetype(size));
        // An interim reply (100 Continue) is replaced by the final one.
        if (line.startsWith("HTTP/"))
            response.responseHeaders.clear();
        response.responseHeaders += line;
        return size;
    }

    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        if (type == CURLINFO_HEADER_OUT)
            static_cast<HttpTransfer*>(user)->response_.requestHeaders.append(data,
                                                                              qsizetype(size));
        return 0;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<HttpTransfer*>(user)->keepGoing() ? 0 : 1;
    }
};

HttpTransfer::HttpTransfer(HttpRequestSpec outgoing, Notify notify)
    : spec_(std::move(outgoing)), notify_(std::move(notify)) {
    initCurl();
    worker_ = std::thread([this] {
        run();
        ended_ = true;
    });
}

HttpTransfer::~HttpTransfer() {
    cancel();
    if (worker_.joinable())
        worker_.join();
}

void HttpTransfer::run() {
    CurlEasy handle(curl_easy_init());
    CurlList headers;
    if (!handle) {
        response_.error = errorCodeOf(CURLE_OUT_OF_MEMORY);
        notify_(Event::Failed, 0);
        return;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, spec_.address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Redirections are followed by the client, which logs each one.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (spec_.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else if (spec_.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (spec_.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, spec_.method.constData());
    }
    if (!spec_.body.isEmpty() || spec_.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(spec_.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec_.body.constData());
    }
    for (const QByteArray& line : spec_.headers)
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    // Our requests are small; waiting for 100 Continue only slows them down.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    if (spec_.connectTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(spec_.connectTimeoutMs));
    if (spec_.receiveTimeoutMs > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         long(std::max(1, spec_.receiveTimeoutMs / 1000)));
    }
    if (spec_.cookies)
        spec_.cookies->attach(curl);
    if (!spec_.proxy.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, spec_.proxy.constData());
        if (!spec_.proxyUser.isEmpty() || !spec_.proxyPassword.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, spec_.proxyUser.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, spec_.proxyPassword.constData());
        }
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TransferCallbacks::body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TransferCallbacks::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &TransferCallbacks::debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        notify_(Event::Done, response_.body.size());
        return;
    }
    response_.error = cancelled_               ? http_error::kCancelled
                      : response_.bodyTooLarge ? http_error::kAborted
                                               : errorCodeOf(code);
    notify_(Event::Failed, response_.body.size());
}

QByteArray httpErrorText(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 6:
            return "Internet settings were changed, press 'Reload'";
        case http_error::kTimeout:
            return "Timeout";
        case http_error::kInvalidUrl:
            return "Invalid URL";
        case http_error::kCannotResolve:
            return "Cannot resolve server name";
        case http_error::kCancelled:
            return "Download cancelled";
        case http_error::kRefused:
            return "Connection refused";
        case http_error::kAborted:
            return "Connection aborted";
        case http_error::kReset:
            return "Connection reset";
        case http_error::kBadCertificate:
            return "The SSL certificate is invalid";
        default:
            return "Error " + QByteArray::number(code);
    }
}

QByteArray withoutCredentials(const QByteArray& headers) {
    QList<QByteArray> lines = headers.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "authorization" || name == "proxy-authorization") {
            const bool crlf = line.endsWith('\r');
            line = line.left(line.indexOf(':') + 1) + " ********" + (crlf ? "\r" : "");
        }
    }
    return lines.join('\n');
}
