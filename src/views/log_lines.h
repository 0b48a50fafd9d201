#pragma once

#include <QString>
#include <QStringView>

// The traffic and messages views keep what a user can read, not what a hostile page or server
// can produce: a line is cut at this many characters, and each view keeps at most this many
// lines, the oldest dropped first.
inline constexpr int kMaxLogLineChars = 2000;
inline constexpr int kMaxLogLines = 32767;

// The line, cut with a note of how much was left out when it is longer than a view keeps.
QString boundedLogLine(QStringView line);
