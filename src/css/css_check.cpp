/*
 * Checks one value of one parsed declaration against what its property accepts, then stores it
 * into the block through the filter. run looks the property up by name and turns identifier colour
 * names into colours. resolveShorthand then sends a shorthand value to the longhand its kind fits,
 * and storeChecked dispatches to per-property rules that may replace a keyword by its table index
 * or spread the value over four sides. Each call sees a single value. raw.valueCount gives that
 * value's position in its declaration, which decides which sides it sets, the background-position
 * axis and whether a font family is appended.
 */
#include "css/css_check.h"

#include "css/css_keywords.h"

#include <array>

namespace {

using P = CssProperty;
using T = CssKeywordTable;
using Code = CssDiagnosticCode;

// Sides of the four-sided shorthands: top, right, bottom, left.
using Sides = std::array<CssProperty, 4>;
// These tables are read together with kSidesOfValue, so each must keep the top, right, bottom,
// left order that storeSides indexes by.
constexpr Sides kMarginSides = {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
constexpr Sides kPaddingSides = {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};
constexpr Sides kColourSides = {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor,
                                P::BorderLeftColor};
constexpr Sides kStyleSides = {P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle,
                               P::BorderLeftStyle};
constexpr Sides kWidthSides = {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth,
                               P::BorderLeftWidth};

// The sides (indices into Sides) each value of a shorthand sets, values being read one at a
// time: the first sets all four, the second right and left, the third bottom, the fourth left.
// One to four values thus give the sides CSS gives them.
constexpr std::array<std::array<bool, 4>, 4> kSidesOfValue = {{
    {true, true, true, true},
    {false, true, false, true},
    {false, false, true, false},
    {false, false, false, true},
}};

// One border side: its shorthand and its colour, width and style properties.
struct BorderSide {
    CssProperty shorthand, colour, width, style;
};
// resolveShorthand and storeBorderPart scan these rows linearly for a match, so their order has no
// effect.
constexpr BorderSide kBorderSides[] = {
    {P::BorderBottom, P::BorderBottomColor, P::BorderBottomWidth, P::BorderBottomStyle},
    {P::BorderLeft, P::BorderLeftColor, P::BorderLeftWidth, P::BorderLeftStyle},
    {P::BorderRight, P::BorderRightColor, P::BorderRightWidth, P::BorderRightStyle},
    {P::BorderTop, P::BorderTopColor, P::BorderTopWidth, P::BorderTopStyle},
};

// value_ starts as a copy of the raw value and may be rewritten (to a colour, a keyword index or a
// joined font list) before store copies it under the chosen property; raw_ is a private copy so
// run can clear its valueCount.
class Checker {
public:
    // The property name and valueCount stay in raw_; every other raw field is copied into value_,
    // whose property is set anew on each store.
    Checker(CssDeclarationBlock& block, const CssRawDeclaration& raw, const CssFilter& filter)
        : block_(block), raw_(raw), filter_(filter) {
        value_.kind = raw.kind;
        value_.number = raw.number;
        value_.exact = raw.exact;
        value_.inEms = raw.inEms;
        value_.important = raw.important;
        value_.text = raw.text;
        value_.where = raw.where;
    }

    Code run();

private:
    bool isColour() const { return value_.kind == CssValueKind::Colour; }
    bool isNumber() const { return value_.kind == CssValueKind::Number; }
    bool isUrl() const { return value_.kind == CssValueKind::Url; }
    // Compares the text case-insensitively whatever the value's kind, so a quoted word matches as
    // well as an identifier.
    bool is(const char* word) const {
        return value_.text.compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
    }
    bool isKeyword(T table) const { return isCssKeyword(table, value_.text); }

    CssProperty resolveShorthand(CssProperty property) const;
    Code storeChecked(CssProperty property);
    Code storeBorderPart(CssProperty property);
    Code storeSpacing(CssProperty property);

    // Can run several times for one value, once per side, each time storing a fresh copy of value_
    // under another property.
    void store(CssProperty property) {
        CssDeclaration declaration = value_;
        declaration.property = property;
        storeFiltered(block_, std::move(declaration), filter_);
    }
    Code storeIf(bool accepted, CssProperty property) {
        if (!accepted) {
            return Code::InvalidValue;
        }
        store(property);
        return Code::Success;
    }
    // Turns the value into its index in table; false when it is not one of its keywords.
    bool makeKeyword(T table) {
        const int index = cssKeywordIndex(table, value_.text);
        // A keyword index of 0 is taken as no match, so a stored keyword always has a non-zero
        // number.
        if (index == 0) {
            return false;
        }
        value_.kind = CssValueKind::Keyword;
        value_.number = index;
        return true;
    }
    Code storeKeyword(CssProperty property, T table) {
        return storeIf(makeKeyword(table), property);
    }
    Code storeNumberOrKeyword(CssProperty property, T table) {
        return storeIf(isNumber() || makeKeyword(table), property);
    }
    // Example, "margin: 1px 2px 3px": valueCount 0 sets all four sides to 1px, 1 sets right and
    // left to 2px, 2 sets bottom to 3px, leaving top 1, right 2, bottom 3, left 2; a fifth value
    // has valueCount 4 and returns TooManyValues with nothing stored.
    Code storeSides(const Sides& sides) {
        if (raw_.valueCount >= static_cast<int>(sides.size())) {
            return Code::TooManyValues;
        }
        const auto& sets = kSidesOfValue[static_cast<std::size_t>(raw_.valueCount)];
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (sets[i]) {
                store(sides[i]);
            }
        }
        return Code::Success;
    }
    Code storeBackgroundPosition();
    Code storeFontFamily();

    CssDeclarationBlock& block_;
    CssRawDeclaration raw_;
    const CssFilter& filter_;
    CssDeclaration value_;
};

// Tests the value's kind and keyword tables in a fixed order, so a value fitting two tables goes
// to the first one tested; in "font: 12pt serif", 12pt is a number and goes to FontSize, serif
// fits no table and goes to FontFamily. Properties that are not shorthands come back unchanged.
CssProperty Checker::resolveShorthand(CssProperty property) const {
    switch (property) {
        case P::Background:
            if (isColour() || is("transparent"))
                return P::BackgroundColor;
            if (isUrl() || is("none"))
                return P::BackgroundImage;
            if (isNumber() || isKeyword(T::BackgroundPosition))
                return P::BackgroundPosition;
            if (isKeyword(T::BackgroundRepeat))
                return P::BackgroundRepeat;
            // A background value of no known kind stays on the shorthand itself and reaches
            // storeChecked's default case.
            return P::Background;
        case P::Border:
            if (isColour())
                return P::BorderColor;
            if (isNumber() || isKeyword(T::BorderWidth))
                return P::BorderWidth;
            // Style is border's fallback, so an unrecognised word is rejected later by the
            // BorderStyle table in storeBorderPart.
            return P::BorderStyle;
        case P::Font:
            if (isKeyword(T::FontStyle))
                return P::FontStyle;
            if (isKeyword(T::FontWeight))
                return P::FontWeight;
            if (isNumber() || isKeyword(T::FontSize))
                return P::FontSize;
            return P::FontFamily;
        case P::ListStyle:
            if (isUrl() || is("none"))
                return P::ListStyleImage;
            if (isKeyword(T::ListPosition))
                return P::ListStylePosition;
            return P::ListStyleType;
        case P::Outline:
            if (isColour() || is("invert"))
                return P::OutlineColor;
            if (isNumber() || isKeyword(T::BorderWidth))
                return P::OutlineWidth;
            return P::OutlineStyle;
        default:
            break;
    }
    // The per-side border shorthands resolve like border, but to the longhands of their own side
    // only.
    for (const BorderSide& side : kBorderSides) {
        if (property == side.shorthand) {
            if (isColour())
                return side.colour;
            if (isNumber() || isKeyword(T::BorderWidth))
                return side.width;
            return side.style;
        }
    }
    return property;
}

// Background positions go to one axis each: a keyword naming a side to its own axis, anything
// else to the horizontal axis when first and the vertical one after, as CSS reads them.
Code Checker::storeBackgroundPosition() {
    const int index = cssKeywordIndex(T::BackgroundPosition, value_.text);
    if (!isNumber() && index == 0) {
        return Code::InvalidValue;
    }
    // Example: "10px 20px" puts 10px on X (valueCount 0) and 20px on Y; "top left" puts top on Y
    // and left on X whatever their order; any other keyword follows its position like a number.
    CssProperty axis = raw_.valueCount == 0 ? P::BackgroundPositionX : P::BackgroundPositionY;
    if (is("top") || is("bottom")) {
        axis = P::BackgroundPositionY;
    } else if (is("left") || is("right")) {
        axis = P::BackgroundPositionX;
    }
    // Keyword positions are stored as their table index; numbers keep their own value.
    if (!isNumber()) {
        value_.kind = CssValueKind::Keyword;
        value_.number = index;
    }
    store(axis);
    return Code::Success;
}

// Later values of one font-family declaration are further names of the same list.
Code Checker::storeFontFamily() {
    // Example, "font-family: Arial, serif": Arial is stored first, then serif (valueCount 1) finds
    // it and is stored as the single string "Arial,serif" under FontFamily.
    if (raw_.valueCount > 0) {
        const CssDeclaration* earlier = block_.find(P::FontFamily);
        value_.text = (earlier ? earlier->text : QString()) + u',' + value_.text;
        value_.kind = CssValueKind::String;
    }
    store(P::FontFamily);
    return Code::Success;
}

// Whole-border colour, style and width spread over the sides like margin, so "border-width: 1px
// 2px" gives vertical sides 1px and horizontal ones 2px; per-side longhands take one value checked
// against the same tests. Any other property gives InvalidProperty.
Code Checker::storeBorderPart(CssProperty property) {
    switch (property) {
        case P::BorderColor:
            return isColour() ? storeSides(kColourSides) : Code::InvalidValue;
        case P::BorderStyle:
            return makeKeyword(T::BorderStyle) ? storeSides(kStyleSides) : Code::InvalidValue;
        case P::BorderWidth:
            return isNumber() || makeKeyword(T::BorderWidth) ? storeSides(kWidthSides)
                                                             : Code::InvalidValue;
        default:
            break;
    }
    for (const BorderSide& side : kBorderSides) {
        if (property == side.colour)
            return storeIf(isColour(), property);
        if (property == side.width)
            return storeNumberOrKeyword(property, T::BorderWidth);
        if (property == side.style)
            return storeKeyword(property, T::BorderStyle);
    }
    return Code::InvalidProperty;
}

// Margins and the box offsets also accept auto; padding, the font margins and text-indent accept
// numbers only.
Code Checker::storeSpacing(CssProperty property) {
    const bool numberOrAuto = isNumber() || is("auto");
    switch (property) {
        case P::Margin:
            return numberOrAuto ? storeSides(kMarginSides) : Code::InvalidValue;
        case P::Padding:
            return isNumber() ? storeSides(kPaddingSides) : Code::InvalidValue;
        case P::MarginBottom:
        case P::MarginLeft:
        case P::MarginRight:
        case P::MarginTop:
        case P::Bottom:
        case P::Left:
        case P::Right:
        case P::Top:
            return storeIf(numberOrAuto, property);
        default:
            return storeIf(isNumber(), property);
    }
}

Code Checker::storeChecked(CssProperty property) {
    switch (property) {
        case P::BackgroundColor:
            if (is("transparent"))
                return Code::Success;  // the absence of a background
            return storeIf(isColour(), property);
        case P::BackgroundImage:
        case P::ListStyleImage:
            // Only the identifier none counts as no image; its text is cleared before it is
            // stored, while a quoted "none" fails as not a URL.
            if (is("none") && value_.kind == CssValueKind::Keyword)
                value_.text.clear();
            else if (!isUrl())
                return Code::InvalidValue;
            store(property);
            return Code::Success;
        case P::BackgroundPosition:
            return storeBackgroundPosition();
        case P::BackgroundRepeat:
            return storeKeyword(property, T::BackgroundRepeat);
        case P::BorderColor:
        case P::BorderStyle:
        case P::BorderWidth:
        case P::BorderBottomColor:
        case P::BorderBottomStyle:
        case P::BorderBottomWidth:
        case P::BorderLeftColor:
        case P::BorderLeftStyle:
        case P::BorderLeftWidth:
        case P::BorderRightColor:
        case P::BorderRightStyle:
        case P::BorderRightWidth:
        case P::BorderTopColor:
        case P::BorderTopStyle:
        case P::BorderTopWidth:
            return storeBorderPart(property);
        case P::OutlineWidth:
            return storeNumberOrKeyword(property, T::BorderWidth);
        case P::Margin:
        case P::Padding:
        case P::MarginBottom:
        case P::MarginLeft:
        case P::MarginRight:
        case P::MarginTop:
        case P::Bottom:
        case P::Left:
        case P::Right:
        case P::Top:
        case P::PaddingBottom:
        case P::PaddingLeft:
        case P::PaddingRight:
        case P::PaddingTop:
        case P::FontMarginBottom:
        case P::FontMarginLeft:
        case P::FontMarginRight:
        case P::FontMarginTop:
        case P::TextIndent:
            return storeSpacing(property);
        case P::Color:
            return storeIf(isColour(), property);
        case P::FontFamily:
            return storeFontFamily();
        case P::FontSize:
            return storeNumberOrKeyword(property, T::FontSize);
        case P::FontStyle:
            return storeKeyword(property, T::FontStyle);
        case P::FontWeight:
            return storeKeyword(property, T::FontWeight);
        case P::ListStylePosition:
            return storeKeyword(property, T::ListPosition);
        case P::ListStyleType:
            return storeKeyword(property, T::ListType);
        case P::VerticalAlign:
            return storeNumberOrKeyword(property, T::VerticalAlign);
        case P::TextAlign:
            return storeKeyword(property, T::TextAlign);
        case P::TextDecoration:
            return storeKeyword(property, T::TextDecoration);
        case P::TextTransform:
            return storeKeyword(property, T::TextTransform);
        case P::WhiteSpace:
            return storeKeyword(property, T::WhiteSpace);
        // Properties without a case of their own are stored as they are, unchecked.
        default:
            store(property);
            return Code::Success;
    }
}

Code Checker::run() {
    const CssProperty named = cssPropertyByName(raw_.property);
    // A name the property table does not know is rejected before any conversion.
    if (named == P::None) {
        return Code::InvalidProperty;
    }
    // Only an identifier names a colour: "red" in quotes is a string.
    if (const auto colour =
            value_.kind == CssValueKind::Keyword ? cssNamedColour(value_.text) : std::nullopt) {
        value_.kind = CssValueKind::Colour;
        value_.number = *colour;
    }
    if (named == P::Border) {
        // Each value of "border" names a different part, so each applies to all four sides.
        raw_.valueCount = 0;
    }
    // Shorthand resolution runs after the colour conversion, so a named colour such as red reaches
    // border or background as a colour.
    return storeChecked(resolveShorthand(named));
}

}  // namespace

// A fresh Checker is built for each value, so nothing carries from one value to the next except
// what the block already holds, which storeFontFamily reads.
CssDiagnosticCode checkDeclaration(CssDeclarationBlock& block, const CssRawDeclaration& raw,
                                   const CssFilter& filter) {
    return Checker(block, raw, filter).run();
}
