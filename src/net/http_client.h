#pragma once

#include "net/http_cookies.h"
#include "net/http_credentials.h"
#include "net/http_transfer.h"
#include "net/loaded_document.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// How requests go out, from the main configuration and the device.
struct HttpSettings {
    std::vector<std::pair<QString, QString>> deviceHeaders;  // sent first, in order
    int connectTimeoutMs = 0;
    int receiveTimeoutMs = 0;
    QByteArray proxy;  // host:port, empty for a direct connection
    QByteArray proxyUser;
    QByteArray proxyPassword;
    qint64 credentialLifetime = 0;  // seconds a confirmed password is offered again
};

// Fetches documents over HTTP and HTTPS one request at a time, in the order asked. It lives on
// the user-interface thread and owns the documents' loading state; the transfer runs on a
// worker, whose reports come back as numbered transfers through the callback.
class HttpClient {
public:
    // Called on the worker thread: the report's event, the transfer's number and the bytes
    // received so far. It must only post to the user-interface thread.
    using Notify = std::function<void(HttpTransfer::Event, quint64 transfer, qint64 bytes)>;

    // What a finished transfer did to its document.
    struct Completion {
        LoadedDocument* document = nullptr;  // nullptr: a report of a stopped transfer
        int error = 0;                       // 0 when a reply arrived
        int redirections = 0;                // already followed into this document
        bool redirected = false;             // a 3xx reply moved the document's address
        bool unsupportedChallenge = false;   // a 401 or 407 asking for other than Basic
        QByteArray challenge{};              // a Basic 401 the user may answer
    };

    explicit HttpClient(Notify notify);
    ~HttpClient();

    void setSettings(HttpSettings settings) { settings_ = std::move(settings); }

    // Queue requests for the document and start them when the slot is free.
    void requestMain(LoadedDocument& document, const NavigationRequest& request);
    void requestResource(LoadedDocument& document, const Url& address, bool reload,
                         int redirections = 0);
    // Drops the queue and cancels the request in progress; its document, if any, has failed.
    LoadedDocument* stopAll();
    // Remembers what the user confirmed and asks for the document again with it.
    void retryWithCredentials(LoadedDocument& document, HttpCredential credential);
    bool isBusy() const { return current_ != nullptr || !queue_.empty(); }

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
    struct Running;

    void send(Pending pending);
    HttpRequestSpec buildSpec(const Pending& pending) const;
    // Fills the document and the completion's redirected and unsupportedChallenge.
    void readReply(const HttpResponse& response, Completion& done);
    void logFailure(const Url& address, int error);

    Notify notify_;
    HttpSettings settings_;
    // Before the transfers, so that it outlives their workers.
    HttpCookieJar cookies_;
    std::deque<Pending> queue_;
    std::unique_ptr<Running> current_;
    CredentialCache credentials_;
    // Stopped transfers whose workers have not noticed yet; kept so Stop never waits.
    std::vector<std::unique_ptr<Running>> stopped_;
    quint64 lastTransfer_ = 0;
};

// The document's content type and character set from a Content-Type value.
std::pair<QByteArray, QByteArray> contentTypeAndCharset(const QByteArray& value);
