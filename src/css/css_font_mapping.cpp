#include "css/css_font_mapping.h"

#include "config/config_store.h"
#include "css/css_keywords.h"
#include "css/css_values.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using P = CssProperty;

struct FontGroup {
    const char* key;  // styled prefix of the group's face and ratio
    std::initializer_list<const char*> families;
};

const FontGroup kFontGroups[] = {
    {":css:serif", {"times", "serif"}},
    {":css:monotype", {"courier", "monotype"}},
    {":css:sans-serif", {"tahoma", "arial", "helvetica", "verdana", "sans-serif"}},
};

// The group of the first family name the device knows; names compare exactly, untrimmed.
const FontGroup* familyGroup(const QString& families) {
    for (const QString& name : families.split(u',')) {
        for (const FontGroup& group : kFontGroups) {
            for (const char* family : group.families) {
                if (name.compare(QLatin1StringView(family), Qt::CaseInsensitive) == 0) {
                    return &group;
                }
            }
        }
    }
    return nullptr;
}

struct CellSize {
    int width = 0;
    int height = 0;
};

// Far above any screen: a height from a page is kept within it, so the width worked out from
// it cannot overflow.
constexpr int kMaxCellHeight = 100000;

CellSize fromHeight(qint64 height, int ratio) {
    const int kept = static_cast<int>(std::clamp<qint64>(height, -kMaxCellHeight, kMaxCellHeight));
    return {static_cast<int>(qint64(ratio) * kept / 100), kept};
}

// Keyword sizes read the device's table; relative ones step from the parent's height; lengths
// are heights. Without a font-size the parent's size carries on, or the device's own size.
CellSize cellSize(const CssDeclaration* size, const FontRecord* parent, int ratio,
                  const ConfigStore& phone) {
    const int increment = phone.getInt("css.font.increment");
    const int index = size && size->kind == CssValueKind::Keyword ? size->number : 0;
    if (index == 8) {  // smaller
        return fromHeight(
            parent ? parent->cellHeight() - increment : phone.getInt("css.small.font.height"),
            ratio);
    }
    if (index == 9) {  // larger
        return fromHeight(
            parent ? parent->cellHeight() + increment : phone.getInt("css.large.font.height"),
            ratio);
    }
    if (index >= 1) {
        const QByteArray prefix =
            "css." + cssKeywordText(CssKeywordTable::FontSize, index).toLatin1() + ".font.";
        return {phone.getInt(prefix + "width"), phone.getInt(prefix + "height")};
    }
    if (size && size->kind == CssValueKind::Number) {
        const int parentHeight =
            parent ? parent->cellHeight() : phone.getInt("css.medium.font.height");
        const qint64 height =
            size->inEms ? std::llround(std::clamp<double>(double(size->exact) * parentHeight,
                                                          -kMaxCellHeight, kMaxCellHeight))
                        : cssLength(size, parentHeight);
        return fromHeight(height, ratio);
    }
    if (parent) {
        return {parent->charWidth(), parent->cellHeight()};
    }
    return {phone.getInt("font.width"), phone.getInt("font.height")};
}

bool keywordIs(const CssDeclarationBlock& style, CssProperty property,
               std::initializer_list<int> indices) {
    const CssDeclaration* declaration = style.find(property);
    return declaration && declaration->kind == CssValueKind::Keyword &&
           std::find(indices.begin(), indices.end(), declaration->number) != indices.end();
}

int styleBits(const CssDeclarationBlock& style) {
    constexpr int kItalic = 2, kUnderline = 2;
    // bold, bolder, 500, 600, 700, 800, 900
    const bool bold = keywordIs(style, P::FontWeight, {2, 3, 9, 10, 11, 12, 13});
    return (bold ? kFontBold : 0) | (keywordIs(style, P::FontStyle, {kItalic}) ? kFontItalic : 0) |
           (keywordIs(style, P::TextDecoration, {kUnderline}) ? kFontUnderline : 0);
}

int numberOf(const CssDeclarationBlock& style, CssProperty property) {
    const CssDeclaration* declaration = style.find(property);
    return declaration && declaration->kind == CssValueKind::Number ? declaration->number : 0;
}

}  // namespace

FontFields cssFontFields(const CssDeclarationBlock& style, const FontRecord* parent,
                         const ConfigStore& phone) {
    FontFields fields;
    fields.color = cssColour(style);
    fields.bgcolor = cssBackgroundColour(style);
    fields.face = phone.getString("font.face");
    int ratio = phone.getInt("css.font.ratio");
    if (const CssDeclaration* family = style.find(P::FontFamily)) {
        if (const FontGroup* group = familyGroup(family->text)) {
            const QByteArray key(group->key);
            fields.face = phone.getStyledString(key + ":font.face");
            ratio = phone.getStyledInt(key + ":font.ratio");
        }
    }
    const CellSize size = cellSize(style.find(P::FontSize), parent, ratio, phone);
    fields.charWidth = std::min(std::max(size.width, phone.getInt("css.font.min_width")),
                                phone.getInt("css.font.max_width"));
    fields.cellHeight = std::min(std::max(size.height, phone.getInt("css.font.min_height")),
                                 phone.getInt("css.font.max_height"));
    fields.style = styleBits(style);
    fields.margin = {numberOf(style, P::FontMarginLeft), numberOf(style, P::FontMarginTop),
                     numberOf(style, P::FontMarginRight), numberOf(style, P::FontMarginBottom)};
    return fields;
}

FontRecord makeFont(const CssDeclarationBlock& style, const FontRecord* parent,
                    const ConfigStore& phone) {
    return FontRecord(cssFontFields(style, parent, phone));
}
