#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, or leaves it as it was: the bytes go to a temporary
// file beside it that is renamed over it only when every byte reached the disk.
bool writeWholeFile(const QString& path, const QByteArray& bytes);
