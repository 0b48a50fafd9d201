#include "config/int_fields.h"

#include <algorithm>
#include <limits>

std::vector<int> scanIntFields(const QString& text, int count) {
    std::vector<int> fields(std::max(0, count), 0);
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (int& field : fields) {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == n || text[i] < '0' || text[i] > '9') {
            break;
        }
        // Saturates rather than overflowing on absurd digit runs.
        constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max());
        qint64 magnitude = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            magnitude = std::min(kLimit, magnitude * 10 + (text[i].unicode() - '0'));
        }
        field = int(negative ? -magnitude : magnitude);
    }
    return fields;
}
