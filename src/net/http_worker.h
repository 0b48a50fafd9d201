#pragma once

#include "net/curl_handles.h"
#include "net/http_transfer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What the worker tells the client about a transfer, as it happens.
struct HttpReport {
    enum class Kind {
        Sent,             // text: the request headers as they went out
        HeadersArrived,   // text: the reply's status line and headers
        Progress,         // bytes: the body received so far
        Done,             // the response is complete
        Failed,           // the response holds the error
        ConnectionClosed  // the kept connection went away; transfer may be 0
    };
    Kind kind = Kind::Progress;
    quint64 transfer = 0;
    qint64 bytes = 0;
    QByteArray text{};
    bool reusedConnection = false;  // for Sent
};

// Runs transfers one after the other on a thread of its own with one libcurl handle, so that a
// connection a server keeps open serves the next request to it. Reports go through the
// callback, which runs on the worker and must only post to the user-interface thread.
class HttpWorker {
public:
    using Report = std::function<void(const HttpReport&)>;

    explicit HttpWorker(Report report);
    // Cancels what is queued and running, closes the kept connection and waits for the thread.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void start(std::shared_ptr<HttpTransfer> transfer);

private:
    void loop();
    void run(HttpTransfer& transfer);
    bool openHandle(HttpResponse& response);
    void configure(HttpTransfer& transfer, CurlList& headers);
    void report(HttpReport what) const { report_(what); }

    Report report_;
    CurlEasy handle_;  // made by the first transfer; touched only by the worker thread
    // The jar whose cookie engine the handle runs: a reset keeps it, and switching it on again
    // would leak the library's list entry on every transfer.
    const HttpCookieJar* attachedJar_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HttpTransfer>> queue_;
    std::atomic<bool> quitting_{false};
    // The transfer running, for the socket callbacks; worker thread only.
    HttpTransfer* running_ = nullptr;
    bool closedDuringReply_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::thread thread_;

    friend struct WorkerCallbacks;
};
