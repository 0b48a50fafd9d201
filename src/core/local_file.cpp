#include "core/local_file.h"

#include "core/file_descriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

LocalRead readLocalFile(const QString& path, qsizetype limit) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is checked on the
    // opened descriptor, so the file cannot be swapped between the check and the read.
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return {LocalReadResult::CannotOpen, {}};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return {LocalReadResult::ReadError, {}};
    if (!S_ISREG(status.st_mode))
        return {LocalReadResult::NotRegularFile, {}};
    if (status.st_size > limit)
        return {LocalReadResult::TooLarge, {}};

    // The file may grow while it is read: one byte past the limit tells.
    QByteArray data(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > limit)
                return {LocalReadResult::TooLarge, {}};
            data.resize(std::min(limit + 1, filled * 2 + 4096));
        }
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {LocalReadResult::ReadError, {}};
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return {LocalReadResult::TooLarge, {}};
    data.truncate(filled);
    return {LocalReadResult::Read, std::move(data)};
}

QString localReadReason(LocalReadResult result, qsizetype limit) {
    switch (result) {
        case LocalReadResult::NotRegularFile:
            return QStringLiteral("not a regular file");
        case LocalReadResult::TooLarge:
            return QStringLiteral("larger than %1 bytes").arg(limit);
        case LocalReadResult::CannotOpen:
            return QStringLiteral("cannot be opened");
        case LocalReadResult::Read:
        case LocalReadResult::ReadError:
            break;
    }
    return QStringLiteral("read error");
}

QString localReadErrorText(LocalReadResult result, const QString& path, qsizetype limit) {
    switch (result) {
        case LocalReadResult::NotRegularFile:
            return QStringLiteral("Not a regular file: ") + path;
        case LocalReadResult::TooLarge:
            return QStringLiteral("Local file larger than %1 bytes: ").arg(limit) + path;
        case LocalReadResult::Read:
        case LocalReadResult::CannotOpen:
        case LocalReadResult::ReadError:
            break;
    }
    return QStringLiteral("Error reading local file: ") + path;
}
