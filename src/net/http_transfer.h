#pragma once

#include "net/tls_verification.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>

class HttpCookieJar;

// What one request sends: the client fills it on the user-interface thread.
struct HttpRequestPlan {
    QByteArray method = "GET";
    QByteArray address;
    QList<QByteArray> headers;  // "Name: value", in order
    QByteArray body;
    int connectTimeoutMs = 0;  // 0 in any of these: no limit of that kind
    int sendTimeoutMs = 0;     // the longest stall while the request body goes out
    int receiveTimeoutMs = 0;  // the longest wait for the next reply byte
    int totalTimeoutMs = 0;    // the whole transfer
    int lowSpeedBytes = 0;     // a transfer slower than this many bytes a second...
    int lowSpeedMs = 0;        // ...for this long is ended
    QByteArray proxy;          // host:port; empty: a direct connection
    // With no proxy given: take it from http_proxy and the like instead of going direct.
    bool environmentProxy = false;
    QByteArray proxyUser;  // with proxyPassword: Basic credentials for the proxy
    QByteArray proxyPassword;
    TlsPolicy tls;
    const HttpCookieJar* cookies = nullptr;  // must outlive the transfer
};

// What came back. Written by the worker only until it reports Done or Failed.
struct HttpResponse {
    int error = 0;  // 0, or one of the codes httpErrorText() knows
    bool bodyTooLarge = false;
    QByteArray requestHeaders;   // as sent, every attempt
    QByteArray responseHeaders;  // of the final response, status line first
    QByteArray body;
    TlsOutcome tls;
    QByteArray libraryError;  // the library's own words for a failure
};

// The transfer error codes, each with its text in httpErrorText().
namespace http_error {
inline constexpr int kSettingsChanged = 6;
inline constexpr int kTimeout = 12002;
// libcurl or OpenSSL could not be loaded; the response's libraryError says which and why.
inline constexpr int kNoTransferLibrary = 12004;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kCannotResolve = 12007;
inline constexpr int kCancelled = 12017;
inline constexpr int kRefused = 12029;
inline constexpr int kAborted = 12030;
inline constexpr int kReset = 12031;
inline constexpr int kBadCertificate = 12045;
inline constexpr int kNotHttp = 12152;
inline constexpr int kBadContentLength = 12153;
inline constexpr int kHeaderTooLong = 12154;
inline constexpr int kUnchangedButNotCached = 12155;
inline constexpr int kRedirectionRefused = 12156;
inline constexpr int kOffline = 12163;
}  // namespace http_error

// The longest reply body kept; a longer one fails the request rather than filling the memory.
inline constexpr qsizetype kMaxReplyBody = 16 * 1024 * 1024;

// One request, handed to the worker. The client may cancel it at any time and forget it; the
// worker holds its own reference until the library has let go of it.
class HttpTransfer {
public:
    HttpTransfer(quint64 number, HttpRequestPlan outgoing)
        : number_(number), plan_(std::move(outgoing)) {}

    quint64 number() const { return number_; }
    const HttpRequestPlan& plan() const { return plan_; }
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // Only after Done or Failed was reported.
    const HttpResponse& response() const { return response_; }

private:
    using Clock = std::chrono::steady_clock;

    quint64 number_;
    HttpRequestPlan plan_;
    HttpResponse response_;
    std::atomic<bool> cancelled_{false};
    // Worker-only bookkeeping for the send and receive time-outs.
    bool sent_ = false;
    bool headersArrived_ = false;
    bool timedOut_ = false;
    bool openedConnection_ = false;
    Clock::time_point lastReceived_{};
    Clock::time_point lastSent_{};
    qint64 uploaded_ = 0;

    friend class HttpWorker;
    friend struct WorkerCallbacks;
};

// The status and traffic text of an error code.
QByteArray httpErrorText(int code);

// Raw request headers fit for the traffic view: credentials are replaced by asterisks.
QByteArray withoutCredentials(const QByteArray& headers);
