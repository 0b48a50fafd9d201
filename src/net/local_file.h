#pragma once

#include <QByteArray>
#include <QString>

// What reading a local file gave.
enum class LocalReadResult { Read, CannotOpen, NotRegularFile, TooLarge, ReadError };

struct LocalRead {
    LocalReadResult result = LocalReadResult::CannotOpen;
    QByteArray data;  // the whole file when result is Read
};

// Reads a regular file of at most limit bytes. Devices, FIFOs, sockets and directories are
// refused before a byte is read, so a path such as /dev/zero or a FIFO without a writer can
// neither fill the memory nor block the caller.
LocalRead readLocalFile(const QString& path, qsizetype limit);

// The traffic and status text of a failed read.
QString localReadErrorText(LocalReadResult result, const QString& path, qsizetype limit);
