#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStringView>

#include <array>

// Advances of single characters in one font, each measured once: fitting text sums them a
// character at a time, and asking the platform for every character of a long card cost more
// than all the rest of its layout. The skin's fonts are made without kerning and with
// whole-pixel advances, so sums equal the drawn widths.
class GlyphAdvances {
public:
    explicit GlyphAdvances(const QFont& font);

    const QFontMetrics& metrics() const { return metrics_; }
    // The advance of one UTF-16 code unit, as the platform measures it alone.
    int of(QChar c) const;
    // The advance of the character (or surrogate pair) at index; its length in *length.
    int at(QStringView text, qsizetype index, qsizetype* length) const;

private:
    QFontMetrics metrics_;
    // The first 256 code points, -1 until measured; other code units as they are met.
    mutable std::array<int, 256> latin_;
    mutable QHash<char16_t, int> others_;
};
