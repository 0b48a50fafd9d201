#include "css/css_property.h"

#include <array>

namespace {

// Index order matters: blocks, dumps and the feature mask refer to properties by index.
constexpr std::array<const char*, kCssPropertyTableSize> kPropertyNames = {
    "",
    "background",
    "background-attachment",
    "background-color",
    "background-image",
    "background-position",
    "background-repeat",
    "border",
    "border-bottom",
    "border-bottom-color",
    "border-bottom-style",
    "border-bottom-width",
    "border-color",
    "border-left",
    "border-left-color",
    "border-left-style",
    "border-left-width",
    "border-right",
    "border-right-color",
    "border-right-style",
    "border-right-width",
    "border-style",
    "border-top",
    "border-top-color",
    "border-top-style",
    "border-top-width",
    "border-width",
    "clear",
    "cursor",
    "display",
    "float",
    "position",
    "visibility",
    "height",
    "line-height",
    "max-height",
    "max-width",
    "min-height",
    "min-width",
    "width",
    "font",
    "font-family",
    "font-size",
    "font-size-adjust",
    "font-stretch",
    "font-style",
    "font-variant",
    "font-weight",
    "font-margin-bottom",
    "font-margin-left",
    "font-margin-right",
    "font-margin-top",
    "content",
    "counter-increment",
    "counter-reset",
    "quotes",
    "list-style",
    "list-style-image",
    "list-style-position",
    "list-style-type",
    "marker-offset",
    "margin",
    "margin-bottom",
    "margin-left",
    "margin-right",
    "margin-top",
    "outline",
    "outline-color",
    "outline-style",
    "outline-width",
    "padding",
    "padding-bottom",
    "padding-left",
    "padding-right",
    "padding-top",
    "bottom",
    "clip",
    "left",
    "overflow",
    "position",
    "right",
    "top",
    "vertical-align",
    "z-index",
    "border-collapse",
    "border-spacing",
    "caption-side",
    "empty-cells",
    "table-layout",
    "color",
    "direction",
    "letter-spacing",
    "text-align",
    "text-decoration",
    "text-indent",
    "text-transform",
    "unicode-bidi",
    "white-space",
    "word-spacing",
    "-wap-marquee",
    "-wap-marquee-style",
    "-wap-marquee-loop",
    "-wap-marquee-dir",
    "-wap-marquee-speed",
    "-wap-access-key",
    "-wap-input-format",
    "-wap-input-required",
};

}  // namespace

CssProperty cssPropertyByName(QStringView name) {
    if (name.isEmpty()) {
        return CssProperty::None;
    }
    for (int i = 1; i < kCssPropertyTableSize; ++i) {
        if (name.compare(QLatin1StringView(kPropertyNames[i]), Qt::CaseInsensitive) == 0) {
            return static_cast<CssProperty>(i);
        }
    }
    return CssProperty::None;
}

QString cssPropertyName(CssProperty property) {
    switch (property) {
        case CssProperty::BackgroundPositionX:
            return QStringLiteral("background-position-x");
        case CssProperty::BackgroundPositionY:
            return QStringLiteral("background-position-y");
        default:
            break;
    }
    const int index = static_cast<int>(property);
    return index >= 0 && index < kCssPropertyTableSize ? QString::fromLatin1(kPropertyNames[index])
                                                       : QString();
}

static_assert(static_cast<int>(CssProperty::Position) == 31);
static_assert(static_cast<int>(CssProperty::PositionUnreachable) == 79);
static_assert(static_cast<int>(CssProperty::Color) == 89);
static_assert(static_cast<int>(CssProperty::WapInputRequired) == kCssPropertyTableSize - 1);
static_assert(static_cast<int>(CssProperty::BackgroundPositionY) == 108);
