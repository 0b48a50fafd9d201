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

XhtmlFont::XhtmlFont(const FontFields& fields) : record_(fields), advances_(record_.advances()) {
    height_ = (record_.cellHeight() > 0 ? record_.cellHeight() : advances_.metrics().height()) +
              record_.margin().top + record_.margin().bottom;
    margins_ = record_.margin().left + record_.margin().right;
}

int XhtmlFont::textWidth(QStringView text) const {
    int width = margins_;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        width += advances_.at(text, i, &length);
        i += length;
    }
    return width;
}

qsizetype XhtmlFont::fittingPrefix(QStringView text, int room, int* width) const {
    int used = margins_;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 1;
        const int advance = advances_.at(text, i, &length);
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
    // The key holds numbers as raw code units: formatting them would cost more than the
    // lookup it spares.
    QString key;
    key.reserve(64);
    const auto addNumber = [&key](quint64 value) {
        for (int shift = 0; shift < 64; shift += 16) {
            key += QChar(char16_t((value >> shift) & 0xFFFF));
        }
    };
    addNumber(quintptr(parent));
    for (const CssProperty property : kFontProperties) {
        const CssDeclaration* declaration = style.find(property);
        if (declaration == nullptr) {
            key += QChar(char16_t(0xFFFF));
            continue;
        }
        addNumber(quint64(quint32(declaration->kind)) << 32 | quint32(declaration->number));
        key += declaration->text;
        key += QChar(char16_t(0xFFFE));
    }
    const XhtmlFont*& known = byStyle_[key];
    if (known == nullptr) {
        known = &font(cssFontFields(style, parent ? &parent->record() : nullptr, phone));
    }
    return *known;
}
