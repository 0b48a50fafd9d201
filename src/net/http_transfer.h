#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <thread>

// What one request sends: the client fills it on the user-interface thread.
struct HttpRequestSpec {
    QByteArray method = "GET";
    QByteArray address;
    QList<QByteArray> headers;  // "Name: value", in order
    QByteArray body;
    int connectTimeoutMs = 0;  // 0: the library's default
    int receiveTimeoutMs = 0;  // the longest stall while waiting for data
    QByteArray proxy;          // host:port, empty for a direct connection
    QByteArray proxyUser;      // with proxyPassword: Basic credentials for the proxy
    QByteArray proxyPassword;
    const class HttpCookieJar* cookies = nullptr;  // must outlive the transfer
};

// What came back. Written by the worker only until it reports Done or Failed.
struct HttpResponse {
    int error = 0;  // 0, or one of the codes httpErrorText() knows
    bool bodyTooLarge = false;
    QByteArray requestHeaders;   // as sent
    QByteArray responseHeaders;  // of the final response, status line first
    QByteArray body;
};

// The transfer error codes, each with its text in httpErrorText().
namespace http_error {
inline constexpr int kTimeout = 12002;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kCannotResolve = 12007;
inline constexpr int kCancelled = 12017;
inline constexpr int kRefused = 12029;
inline constexpr int kAborted = 12030;
inline constexpr int kReset = 12031;
inline constexpr int kBadCertificate = 12045;
}  // namespace http_error

// The longest reply body kept; a longer one fails the request rather than filling the memory.
inline constexpr qsizetype kMaxReplyBody = 16 * 1024 * 1024;

// One request run by libcurl on a worker thread of its own. The worker touches nothing but its
// own response and reports through the callback, which must only post to the user-interface
// thread.
class HttpTransfer {
public:
    enum class Event { Progress, Done, Failed };
    // Called on the worker thread; bytes is the body length received so far.
    using Notify = std::function<void(Event, qint64 bytes)>;

    HttpTransfer(HttpRequestSpec outgoing, Notify notify);
    // Cancels the request and waits for the worker.
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    void cancel() { cancelled_ = true; }
    // True once the worker has reported and ended: destroying the transfer no longer waits.
    bool hasEnded() const { return ended_; }
    // Only after Done or Failed was reported.
    const HttpResponse& response() const { return response_; }

private:
    void run();
    bool keepGoing() const { return !cancelled_; }

    HttpRequestSpec spec_;
    Notify notify_;
    HttpResponse response_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> ended_{false};
    std::thread worker_;

    friend struct TransferCallbacks;
};

// The status and traffic text of an error code.
QByteArray httpErrorText(int code);

// Raw request headers fit for the traffic view: credentials are replaced by asterisks.
QByteArray withoutCredentials(const QByteArray& headers);
