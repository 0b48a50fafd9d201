#include "config/glyph_advances.h"

GlyphAdvances::GlyphAdvances(const QFont& font) : metrics_(font) {
    latin_.fill(-1);
}

int GlyphAdvances::of(QChar c) const {
    if (c.unicode() < latin_.size()) {
        int& known = latin_[c.unicode()];
        if (known < 0) {
            known = metrics_.horizontalAdvance(c);
        }
        return known;
    }
    const auto found = others_.constFind(c.unicode());
    if (found != others_.cend()) {
        return *found;
    }
    const int advance = metrics_.horizontalAdvance(c);
    others_.insert(c.unicode(), advance);
    return advance;
}

int GlyphAdvances::at(QStringView text, qsizetype index, qsizetype* length) const {
    const QChar c = text[index];
    *length = 1;
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        *length = 2;
        return metrics_.horizontalAdvance(text.mid(index, 2).toString());
    }
    return of(c);
}
