#include "xhtml_browser/xhtml_fonts.h"

XhtmlFont::XhtmlFont(const FontFields& fields) : record_(fields), metrics_(record_.font()) {
    height_ = (record_.cellHeight() > 0 ? record_.cellHeight() : metrics_.height()) +
              record_.margin().top + record_.margin().bottom;
    margins_ = record_.margin().left + record_.margin().right;
    latin_.fill(-1);
}

int XhtmlFont::advanceAt(QStringView text, qsizetype index, qsizetype* length) const {
    const QChar c = text[index];
    *length = 1;
    if (c.unicode() < latin_.size()) {
        int& known = latin_[c.unicode()];
        if (known < 0) {
            known = metrics_.horizontalAdvance(c);
        }
        return known;
    }
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        *length = 2;
        return metrics_.horizontalAdvance(text.mid(index, 2).toString());
    }
    return metrics_.horizontalAdvance(c);
}

int XhtmlFont::textWidth(QStringView text) const {
    int width = margins_;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        width += advanceAt(text, i, &length);
        i += length;
    }
    return width;
}

qsizetype XhtmlFont::fittingPrefix(QStringView text, int room, int* width) const {
    int used = margins_;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 1;
        const int advance = advanceAt(text, i, &length);
        if (used + advance > room) {
            break;
        }
        used += advance;
        i += length;
    }
    *width = used;
    return i;
}

const XhtmlFont& XhtmlFontCache::font(const FontFields& fields) {
    const Key key{fields.face,         fields.color,        fields.bgcolor,     fields.charWidth,
                  fields.cellHeight,   fields.style,        fields.margin.left, fields.margin.top,
                  fields.margin.right, fields.margin.bottom};
    std::unique_ptr<XhtmlFont>& slot = fonts_[key];
    if (!slot) {
        slot = std::make_unique<XhtmlFont>(fields);
    }
    return *slot;
}
