#include "xhtml_browser/xhtml_list_markers.h"

#include <array>
#include <utility>

namespace {

// Roman numerals exist from 1 to 3999; other numbers fall back to decimal, as CSS says.
QString roman(int number, bool upper) {
    static constexpr std::array<std::pair<int, const char*>, 13> kDigits{{{1000, "m"},
                                                                          {900, "cm"},
                                                                          {500, "d"},
                                                                          {400, "cd"},
                                                                          {100, "c"},
                                                                          {90, "xc"},
                                                                          {50, "l"},
                                                                          {40, "xl"},
                                                                          {10, "x"},
                                                                          {9, "ix"},
                                                                          {5, "v"},
                                                                          {4, "iv"},
                                                                          {1, "i"}}};
    if (number < 1 || number > 3999)
        return QString::number(number);
    QString text;
    for (const auto& [value, digits] : kDigits) {
        for (; number >= value; number -= value)
            text += QLatin1String(digits);
    }
    return upper ? text.toUpper() : text;
}

// a, b, … z, aa, ab, …: letters counted without a zero.
QString alphabetic(int number, QChar first, int letters) {
    QString text;
    for (; number > 0; number = (number - 1) / letters)
        text.prepend(QChar(first.unicode() + (number - 1) % letters));
    return text;
}

}  // namespace

QString listMarkerText(int type, int index) {
    const int number = index + 1;
    QString marker;
    switch (type) {
        case 5:
            marker = QString::number(number);
            break;
        case 6:
            marker = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
            break;
        case 7:
        case 8:
            marker = roman(number, type == 8);
            break;
        case 9:
        case 13:
            marker = alphabetic(number, u'a', 26);
            break;
        case 10:
        case 14:
            marker = alphabetic(number, u'A', 26);
            break;
        case 11:
        case 12:
            // The 24 letters of the classical Greek alphabet, without final sigma.
            marker = alphabetic(number, type == 11 ? QChar(0x3b1) : QChar(0x391), 24);
            for (QChar& letter : marker) {
                if (letter.unicode() >= (type == 11 ? 0x3c2 : 0x3a2))
                    letter = QChar(letter.unicode() + 1);
            }
            break;
        default:
            return {};
    }
    return marker + QStringLiteral(". ");
}
