// 200 small requests to a loopback server, on one kept connection and on a new connection each.
#include "net/http_worker.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kRequests = 200;

// Answers every request with a small reply, keeping the connection or closing it after each.
class BlockingServer {
public:
    explicit BlockingServer(bool keepAlive) : keepAlive_(keepAlive) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 64);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~BlockingServer() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    void serve() {
        for (;;) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            answer(connection);
            close(connection);
        }
    }
    void answer(int connection) {
        const std::string reply = std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n") +
                                  (keepAlive_ ? "" : "Connection: close\r\n") + "\r\nhello";
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(connection, buffer, sizeof buffer);
            if (got <= 0)
                return;
            pending.append(buffer, size_t(got));
            for (size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
                pending.erase(0, end + 4);
                if (write(connection, reply.data(), reply.size()) < 0 || !keepAlive_)
                    return;
            }
        }
    }

    bool keepAlive_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

void fetchAll(benchmark::State& state, bool keepAlive) {
    BlockingServer server(keepAlive);
    std::mutex mutex;
    std::condition_variable ended;
    int done = 0;
    HttpWorker worker([&](const HttpReport& report) {
        if (report.kind != HttpReport::Kind::Done && report.kind != HttpReport::Kind::Failed)
            return;
        const std::lock_guard lock(mutex);
        ++done;
        ended.notify_all();
    });
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.port()) + "/small";
    quint64 number = 0;
    for (auto _ : state) {
        // Queued at once: the worker runs them one after the other, as the client does.
        for (int i = 0; i < kRequests; ++i) {
            HttpRequestPlan plan;
            plan.address = address;
            worker.start(std::make_shared<HttpTransfer>(++number, plan));
        }
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return done == int(number); });
    }
    state.counters["requests/s"] =
        benchmark::Counter(double(kRequests), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_KeptConnection(benchmark::State& state) {
    fetchAll(state, true);
}
void BM_NewConnectionEach(benchmark::State& state) {
    fetchAll(state, false);
}

}  // namespace

BENCHMARK(BM_KeptConnection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewConnectionEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
