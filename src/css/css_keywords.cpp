#include "css/css_keywords.h"

#include <span>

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
    const char* name;
    int value;
};

// CSS 2.1's seventeen colour names.
constexpr NamedColour kColourNames[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},  {"blue", 0x0000FF},   {"fuchsia", 0xFF00FF},
    {"gray", 0x808080},   {"green", 0x008000},  {"lime", 0x00FF00},   {"maroon", 0x800000},
    {"navy", 0x000080},   {"olive", 0x808000},  {"orange", 0xFFA500}, {"purple", 0x800080},
    {"red", 0xFF0000},    {"silver", 0xC0C0C0}, {"teal", 0x008080},   {"white", 0xFFFFFF},
    {"yellow", 0xFFFF00},
};

// The system colours WCSS takes over from CSS 2: a handset has no desktop theme to take them
// from, so each is the grey, blue and white of a plain window.
constexpr NamedColour kSystemColours[] = {
    {"ActiveBorder", 0xD4D0C8},   {"ActiveCaption", 0x0A246A},   {"AppWorkspace", 0x808080},
    {"Background", 0x3A6EA5},     {"ButtonFace", 0xD4D0C8},      {"ButtonHighlight", 0xFFFFFF},
    {"ButtonShadow", 0x808080},   {"ButtonText", 0x000000},      {"CaptionText", 0xFFFFFF},
    {"GrayText", 0x808080},       {"Highlight", 0x0A246A},       {"HighlightText", 0xFFFFFF},
    {"InactiveBorder", 0xD4D0C8}, {"InactiveCaption", 0x808080}, {"InactiveCaptionText", 0xD4D0C8},
    {"InfoBackground", 0xFFFFE1}, {"InfoText", 0x000000},        {"Menu", 0xD4D0C8},
    {"MenuText", 0x000000},       {"Scrollbar", 0xD4D0C8},       {"ThreeDDarkShadow", 0x404040},
    {"ThreeDFace", 0xD4D0C8},     {"ThreeDHighlight", 0xFFFFFF}, {"ThreeDLightShadow", 0xD4D0C8},
    {"ThreeDShadow", 0x808080},   {"Window", 0xFFFFFF},          {"WindowFrame", 0x000000},
    {"WindowText", 0x000000},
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
            if (name.compare(QLatin1StringView(colour.name), Qt::CaseInsensitive) == 0) {
                return colour.value;
            }
        }
    }
    return std::nullopt;
}
