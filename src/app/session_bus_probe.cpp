#include "app/session_bus_probe.h"

#include "core/file_descriptor.h"
#include "core/notice.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

namespace {

// The socket of the first "unix:path=…" or "unix:abstract=…" entry; none for other kinds.
std::optional<sockaddr_un> unixSocketOf(const QByteArray& address, socklen_t* length) {
    const QByteArray first = address.split(';').constFirst();
    if (!first.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray& pair : first.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        if (equals < 0 || (key != "path" && key != "abstract"))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        sockaddr_un socket{};
        socket.sun_family = AF_UNIX;
        const bool abstract = key == "abstract";
        if (path.isEmpty() || size_t(path.size()) + 1 > sizeof socket.sun_path)
            return std::nullopt;
        std::memcpy(socket.sun_path + (abstract ? 1 : 0), path.constData(), size_t(path.size()));
        *length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size() +
                            (abstract ? 0 : 1));
        return socket;
    }
    return std::nullopt;
}

// Waits before the deadline for the socket to become ready for events or to be closed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

}  // namespace

bool sessionBusAnswers(const QByteArray& address, std::chrono::milliseconds timeout) {
    socklen_t length = 0;
    const std::optional<sockaddr_un> target = unixSocketOf(address, &length);
    if (!target)
        return true;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return true;
    const QDeadlineTimer deadline(timeout);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*target), length) != 0) {
        // Nothing listens: Qt finds that out at once by itself.
        if (errno != EINPROGRESS)
            return true;
        if (!waitFor(socket.get(), POLLOUT, deadline))
            return false;
    }
    // The first step of the bus's handshake: any reply line shows a bus that answers.
    const QByteArray hello =
        QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
    if (::send(socket.get(), hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) !=
        ssize_t(hello.size()))
        return true;
    // A reply or a closed connection: either way a client hears back at once.
    return waitFor(socket.get(), POLLIN, deadline);
}

bool avoidSilentSessionBus() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || sessionBusAnswers(address, std::chrono::seconds(1)))
        return false;
    // An address no transport knows makes every D-Bus client give up at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return true;
}

void reportSilentSessionBus() {
    showNotice(QStringLiteral("Attention"), NoticeIcon::Warning,
               QStringLiteral("The desktop's session bus (D-Bus) does not answer. Zembra runs "
                              "without it: passwords are kept for this run only."));
}
