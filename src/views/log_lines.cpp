#include "views/log_lines.h"

QString boundedLogLine(QStringView line) {
    if (line.size() <= kMaxLogLineChars)
        return line.toString();
    return line.left(kMaxLogLineChars).toString() +
           QStringLiteral(" … (%1 more characters)").arg(line.size() - kMaxLogLineChars);
}
