#pragma once

#include "net/http_cache.h"
#include "net/http_cookies.h"
#include "net/http_credentials.h"
#include "net/http_worker.h"
#include "net/loaded_document.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How requests go out, from the main configuration and the device.
struct HttpSettings {
    std::vector<std::pair<QString, QString>> deviceHeaders;  // sent first, in order
    int connectTimeoutMs = 0;
    int sendTimeoutMs = 0;
    int receiveTimeoutMs = 0;
    int totalTimeoutMs = 0;
    int lowSpeedBytes = 0;
    int lowSpeedMs = 0;
    QByteArray proxy;  // host:port, empty for a direct connection
    bool environmentProxy = false;
    QByteArray proxyUser;
    QByteArray proxyPassword;
    qint64 credentialLifetime = 0;  // seconds a confirmed password is offered again
    bool useCache = true;
    QStringList extraCaFiles;
    // Working offline: replies come from the cache whatever their age, and a request the
    // cache cannot answer fails with http_error::kOffline.
    bool offline = false;
};

// A server certificate that failed verification, which the user may accept for this run.
struct CertificateQuestion {
    QString host;
    int port = 0;
    QString problem;  // certificateProblem()'s words
    QByteArray fingerprint;
};

// Fetches documents over HTTP and HTTPS one request at a time, in the order asked. It lives on
// the user-interface thread and owns the documents' loading state; the transfers run on one
// worker, whose reports come back through the callback and are handed to report() on the
// user-interface thread.
class HttpClient {
public:
    // Called on the worker thread; it must only post the report to the user-interface thread.
    using Notify = std::function<void(const HttpReport&)>;

    // What a finished transfer did to its document.
    struct Completion {
        LoadedDocument* document = nullptr;  // nullptr: a report of a stopped transfer
        int error = 0;                       // 0 when a reply arrived
        int redirections = 0;                // already followed into this document
        // A 3xx reply moved the document's address: the request that follows it.
        std::optional<NavigationRequest> redirection{};
        bool unsupportedChallenge = false;              // a 401 or 407 asking for other than Basic
        std::optional<CredentialQuestion> challenge{};  // a Basic challenge the user may answer
        std::optional<CertificateQuestion> certificate{};
        NavigationRequest request{};  // what was asked, to ask again
    };

    explicit HttpClient(Notify notify);
    ~HttpClient();

    void setSettings(HttpSettings settings) { settings_ = std::move(settings); }

    // Queue requests for the document and start them when the slot is free.
    void requestMain(LoadedDocument& document, const NavigationRequest& request);
    void requestResource(LoadedDocument& document, const Url& address, bool reload);
    // The same request again into the document (a redirection, or after the user answered).
    void requestAgain(LoadedDocument& document, const NavigationRequest& request,
                      int redirections = 0);
    // Drops the queue and cancels the request in progress; its document, if any, has failed
    // with the error given.
    LoadedDocument* stopAll(int error = http_error::kCancelled);
    // Remembers what the user confirmed for the challenge and asks again with it.
    void retryWithCredentials(LoadedDocument& document, const NavigationRequest& request,
                              const CredentialQuestion& question, const QString& user,
                              const QString& password);
    // Accepts the certificate for its host and port until the program ends.
    void trustCertificate(const CertificateQuestion& question);
    bool isBusy() const { return current_ != nullptr || !queue_.empty(); }

    // What a page says of itself in meta elements, for the page that arrived as document:
    // a cookie it sets, and how long it may be kept (a GET answered 200 only).
    void storePageCookie(const Url& page, const QString& setCookie) {
        cookies_.storeFromPage(page, setCookie);
    }
    void applyPageCacheControl(const LoadedDocument& document, const QString& control);

    // Logs what the worker reported of a transfer still in progress (the request sent, the
    // reply's headers, a closed connection).
    void report(const HttpReport& report);
    // The document of a transfer still in progress, or nullptr.
    LoadedDocument* documentOf(quint64 transfer) const;
    // Reads the reply of a transfer that reported Done or Failed into its document and logs
    // it. Call serveQueue() once the completion has been handled.
    Completion finish(quint64 transfer);
    void serveQueue();

private:
    struct Pending {
        NavigationRequest request;
        LoadedDocument* document = nullptr;
        int redirections = 0;
    };
    struct Running {
        Pending pending;
        quint64 number = 0;
        std::shared_ptr<HttpTransfer> transfer;
        const HttpCache::Entry* cached = nullptr;  // served from the cache, or revalidated
        bool revalidating = false;
        bool headersLogged = false;
    };

    void send(Pending pending);
    bool serveFromCache(Running& running);
    HttpRequestPlan buildSpec(const Pending& pending, const QList<QByteArray>& validators) const;
    void logReplyHeaders(Running& running, const QByteArray& headers);
    void readReply(Running& running, const HttpResponse& response, Completion& done);
    // The reply cannot be shown: the document fails with the error, logged in the traffic view.
    void failReply(LoadedDocument& document, int error, Completion& done);
    void readChallenge(const Running& running, const HttpResponse& response, Completion& done);
    void readCertificateFailure(const Running& running, const HttpResponse& response,
                                Completion& done);
    QByteArray proxyServer() const;

    Notify notify_;
    HttpSettings settings_;
    // Before the worker, so that it outlives the transfers.
    HttpCookieJar cookies_;
    HttpCache cache_;
    std::deque<Pending> queue_;
    std::unique_ptr<Running> current_;
    CredentialCache credentials_;
    // Proxy credentials the user gave in this run, by proxy host:port.
    std::map<QByteArray, std::pair<QByteArray, QByteArray>> proxyCredentials_;
    // Certificates accepted in this run: fingerprint by host:port.
    std::map<QString, QByteArray> trustedCertificates_;
    quint64 lastTransfer_ = 0;
    HttpWorker worker_;
};
