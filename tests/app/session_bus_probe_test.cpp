/*
 * Tests sessionBusAnswers, which decides from a bus address whether the session bus replies within
 * a timeout. BusSocket listens on a Unix socket: the kernel completes connects from the listen
 * backlog, but nothing is ever sent, so the probe must give up by its timeout. A socket that hangs
 * up, a path with no listener and a TCP address all count as answering, leaving them to Qt.
 */
#include "app/session_bus_probe.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A Unix socket that accepts connections (the kernel does, from its backlog) and never
// answers unless told to close each one it accepts.
class BusSocket {
public:
    explicit BusSocket(const QString& path) : path_(path.toUtf8()) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy stops one byte short of sun_path, so the zeroed address keeps its terminating
        // zero.
        std::strncpy(address.sun_path, path_.constData(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // A backlog of 4 lets clients connect without any accept.
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~BusSocket() { ::close(fd_); }
    // The address in D-Bus form, as the probe takes it.
    QByteArray address() const { return "unix:path=" + path_ + ",guid=0123"; }
    // Accepts one connection and hangs up on it.
    void closeNextConnection() {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0)
            ::close(client);
    }

private:
    QByteArray path_;
    int fd_ = -1;
};

TEST(SessionBusProbe, SilentBusIsFoundOutWithinTheTimeout) {
    QTemporaryDir dir;
    BusSocket bus(dir.filePath("bus"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(sessionBusAnswers(bus.address(), 300ms));
    // 3000 ms is ten times the 300 ms timeout, so the probe must not wait long past it.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(SessionBusProbe, BusThatRepliesOrIsAbsentIsLeftToQt) {
    QTemporaryDir dir;
    BusSocket bus(dir.filePath("bus"));
    // Accepts and hangs up while the probe waits on the main thread; join waits for that accept.
    std::thread hangUp([&bus] { bus.closeNextConnection(); });
    EXPECT_TRUE(sessionBusAnswers(bus.address(), 5s));
    hangUp.join();

    // A path nobody listens on and a TCP port: both are reported as answering.
    EXPECT_TRUE(sessionBusAnswers("unix:path=" + dir.filePath("nobody").toUtf8(), 5s));
    EXPECT_TRUE(sessionBusAnswers("tcp:host=localhost,port=1", 5s));
}

}  // namespace
