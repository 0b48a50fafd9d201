#include "css/css_keywords.h"

#include <span>

using namespace Qt::StringLiterals;

namespace {

using Keywords = std::span<const char* const>;

constexpr const char* kBackgroundPosition[] = {
    "top",          "center",      "bottom",        "left",        "right",
    "top left",     "top center",  "top right",     "center left", "center center",
    "center right", "bottom left", "bottom center", "bottom right"};
constexpr const char* kBackgroundRepeat[] = {"repeat", "repeat-x", "repeat-y", "no-repeat"};
constexpr const char* kBorderStyle[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                        "double", "groove", "ridge",  "inset",  "outset"};
constexpr const char* kBorderWidth[] = {"thin", "medium", "thick"};
constexpr const char* kFontSize[] = {"xx-small", "x-small",  "small",   "medium", "large",
                                     "x-large",  "xx-large", "smaller", "larger"};
constexpr const char* kFontStyle[] = {"normal", "italic", "oblique"};
constexpr const char* kFontWeight[] = {"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                       "400",    "500",  "600",    "700",     "800", "900"};
constexpr const char* kListPosition[] = {"inside", "outside"};
constexpr const char* kListType[] = {"none",        "disc",        "circle",
                                     "square",      "decimal",     "decimal-leading-zero",
                                     "lower-roman", "upper-roman", "lower-alpha",
                                     "upper-alpha", "lower-greek", "upper-greek",
                                     "lower-latin", "upper-latin"};
constexpr const char* kVerticalAlign[] = {"baseline", "sub",    "super",  "top",
                                          "text-top", "middle", "bottom", "text-bottom"};
constexpr const char* kTextAlign[] = {"left", "center", "right", "justify"};
constexpr const char* kTextDecoration[] = {"none", "underline", "overline", "line-through",
                                           "blink"};
constexpr const char* kTextTransform[] = {"none", "capitalize", "uppercase", "lowercase"};
constexpr const char* kWhiteSpace[] = {"normal", "pre", "nowrap"};

Keywords keywords(CssKeywordTable table) {
    switch (table) {
        case CssKeywordTable::BackgroundPosition:
            return kBackgroundPosition;
        case CssKeywordTable::BackgroundRepeat:
            return kBackgroundRepeat;
        case CssKeywordTable::BorderStyle:
            return kBorderStyle;
        case CssKeywordTable::BorderWidth:
            return kBorderWidth;
        case CssKeywordTable::FontSize:
            return kFontSize;
        case CssKeywordTable::FontStyle:
            return kFontStyle;
        case CssKeywordTable::FontWeight:
            return kFontWeight;
        case CssKeywordTable::ListPosition:
            return kListPosition;
        case CssKeywordTable::ListType:
            return kListType;
        case CssKeywordTable::VerticalAlign:
            return kVerticalAlign;
        case CssKeywordTable::TextAlign:
            return kTextAlign;
        case CssKeywordTable::TextDecoration:
            return kTextDecoration;
        case CssKeywordTable::TextTransform:
            return kTextTransform;
        case CssKeywordTable::WhiteSpace:
            return kWhiteSpace;
    }
    return {};
}

struct NamedColour {
    QLatin1StringView name;
    int value;
};

// CSS 2.1's seventeen colour names.
constexpr NamedColour kColourNames[] = {
    {"aqua"_L1, 0x00FFFF},    {"black"_L1, 0x000000},  {"blue"_L1, 0x0000FF},
    {"fuchsia"_L1, 0xFF00FF}, {"gray"_L1, 0x808080},   {"green"_L1, 0x008000},
    {"lime"_L1, 0x00FF00},    {"maroon"_L1, 0x800000}, {"navy"_L1, 0x000080},
    {"olive"_L1, 0x808000},   {"orange"_L1, 0xFFA500}, {"purple"_L1, 0x800080},
    {"red"_L1, 0xFF0000},     {"silver"_L1, 0xC0C0C0}, {"teal"_L1, 0x008080},
    {"white"_L1, 0xFFFFFF},   {"yellow"_L1, 0xFFFF00},
};

// The system colours WCSS takes over from CSS 2: a handset has no desktop theme to take them
// from, so each is the grey, blue and white of a plain window.
constexpr NamedColour kSystemColours[] = {
    {"ActiveBorder"_L1, 0xD4D0C8},
    {"ActiveCaption"_L1, 0x0A246A},
    {"AppWorkspace"_L1, 0x808080},
    {"Background"_L1, 0x3A6EA5},
    {"ButtonFace"_L1, 0xD4D0C8},
    {"ButtonHighlight"_L1, 0xFFFFFF},
    {"ButtonShadow"_L1, 0x808080},
    {"ButtonText"_L1, 0x000000},
    {"CaptionText"_L1, 0xFFFFFF},
    {"GrayText"_L1, 0x808080},
    {"Highlight"_L1, 0x0A246A},
    {"HighlightText"_L1, 0xFFFFFF},
    {"InactiveBorder"_L1, 0xD4D0C8},
    {"InactiveCaption"_L1, 0x808080},
    {"InactiveCaptionText"_L1, 0xD4D0C8},
    {"InfoBackground"_L1, 0xFFFFE1},
    {"InfoText"_L1, 0x000000},
    {"Menu"_L1, 0xD4D0C8},
    {"MenuText"_L1, 0x000000},
    {"Scrollbar"_L1, 0xD4D0C8},
    {"ThreeDDarkShadow"_L1, 0x404040},
    {"ThreeDFace"_L1, 0xD4D0C8},
    {"ThreeDHighlight"_L1, 0xFFFFFF},
    {"ThreeDLightShadow"_L1, 0xD4D0C8},
    {"ThreeDShadow"_L1, 0x808080},
    {"Window"_L1, 0xFFFFFF},
    {"WindowFrame"_L1, 0x000000},
    {"WindowText"_L1, 0x000000},
};

}  // namespace

int cssKeywordIndex(CssKeywordTable table, QStringView text) {
    if (text.isEmpty()) {
        return 0;
    }
    const Keywords list = keywords(table);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (text.compare(QLatin1StringView(list[i]), Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

bool isCssKeyword(CssKeywordTable table, QStringView text) {
    return cssKeywordIndex(table, text) != 0;
}

QString cssKeywordText(CssKeywordTable table, int index) {
    const Keywords list = keywords(table);
    if (index < 1 || index > static_cast<int>(list.size())) {
        return {};
    }
    return QString::fromLatin1(list[index - 1]);
}

std::optional<int> cssNamedColour(QStringView name) {
    for (const std::span<const NamedColour> table :
         {std::span<const NamedColour>(kColourNames),
          std::span<const NamedColour>(kSystemColours)}) {
        for (const NamedColour& colour : table) {
            // Comparing lengths first spares most of the letter-case-blind comparisons.
            if (name.size() == colour.name.size() &&
                name.compare(colour.name, Qt::CaseInsensitive) == 0) {
                return colour.value;
            }
        }
    }
    return std::nullopt;
}
