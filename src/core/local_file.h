#pragma once

#include <QByteArray>
#include <QString>

// The largest files of each kind the program reads: far above anything real, low enough
// that a damaged or hostile file cannot fill the memory.
inline constexpr qsizetype kMaxSettingsFileBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kMaxListFileBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kMaxPictureFileBytes = 16 * 1024 * 1024;
inline constexpr qsizetype kMaxStyleSheetFileBytes = 4 * 1024 * 1024;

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

// Why a read failed, in a few words to follow a path: "not a regular file" and the like.
QString localReadReason(LocalReadResult result, qsizetype limit);

// The traffic and status text of a failed read.
QString localReadErrorText(LocalReadResult result, const QString& path, qsizetype limit);
