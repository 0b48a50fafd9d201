#include "xhtml_browser/xhtml_fonts.h"

#include "css/css_font_mapping.h"

namespace {

// Everything the device font of a style is made of (the readers of cssFontFields).
const CssProperty kFontProperties[] = {
    CssProperty::Color,           CssProperty::BackgroundColor,  CssProperty::FontFamily,
    CssProperty::FontSize,        CssProperty::FontWeight,       CssProperty::FontStyle,
    CssProperty::TextDecoration,  CssProperty::FontMarginLeft,   CssProperty::FontMarginTop,
    CssProperty::FontMarginRight, CssProperty::FontMarginBottom,
};

}  // namespace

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

const XhtmlFont& XhtmlFontCache::fontFor(const CssDeclarationBlock& style, const XhtmlFont* parent,
                                         const ConfigStore& phone) {
    QString key = QString::number(quintptr(parent), 16);
    for (const CssProperty property : kFontProperties) {
        key += u'|';
        if (const CssDeclaration* declaration = style.find(property)) {
            key += QString::number(int(declaration->kind)) + u':' +
                   QString::number(declaration->number) + u':' + declaration->text;
        }
    }
    const XhtmlFont*& known = byStyle_[key];
    if (known == nullptr) {
        known = &font(cssFontFields(style, parent ? &parent->record() : nullptr, phone));
    }
    return *known;
}
