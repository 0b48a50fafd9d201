#pragma once

#include "config/font_record.h"
#include "css/css_style_sheet.h"

#include <QStringView>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

class ConfigStore;

// A device font for page text with its measurements, summed per character.
class XhtmlFont {
public:
    explicit XhtmlFont(const FontFields& fields);

    const FontRecord& record() const { return record_; }
    // The height of a run in this font.
    int height() const { return height_; }
    // Width of text, the font's left and right margins included.
    int textWidth(QStringView text) const;
    // The longest prefix of text whose width stays within room; its width in *width.
    qsizetype fittingPrefix(QStringView text, int room, int* width) const;

private:
    FontRecord record_;
    const GlyphAdvances& advances_;
    int height_ = 0;
    int margins_ = 0;
};

// One font per distinct set of fields for the lifetime of a page, so that a long page asks
// the platform for a handful of fonts, not one per run.
class XhtmlFontCache {
public:
    const XhtmlFont& font(const FontFields& fields);
    // The font a computed style asks for under its parent's font. A page repeats a handful of
    // font declarations: styles are recognised by those alone, which spares reading the
    // device's keys for every element.
    const XhtmlFont& fontFor(const CssDeclarationBlock& style, const XhtmlFont* parent,
                             const ConfigStore& phone);

private:
    std::unordered_map<QString, const XhtmlFont*> byStyle_;
    using Key = std::tuple<QString, int, int, int, int, int, int, int, int, int>;
    std::map<Key, std::unique_ptr<XhtmlFont>> fonts_;
};
