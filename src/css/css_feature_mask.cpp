#include "css/css_feature_mask.h"

#include "css/css_keywords.h"

namespace {

using P = CssProperty;

// The feature a property needs, for the properties that are simply dropped without it.
std::optional<CssFeature> droppingFeature(CssProperty property) {
    switch (property) {
        case P::Color:
            return CssFeature::Color;
        case P::BackgroundColor:
            return CssFeature::BackgroundColor;
        case P::BackgroundImage:
        case P::BackgroundPosition:
        case P::BackgroundPositionX:
        case P::BackgroundPositionY:
        case P::BackgroundRepeat:
            return CssFeature::BackgroundImage;
        case P::FontFamily:
            return CssFeature::FontFamily;
        case P::FontSize:
            return CssFeature::FontSize;
        case P::FontWeight:
            return CssFeature::FontWeight;
        case P::ListStyleType:
            return CssFeature::ListStyleType;
        case P::ListStyleImage:
            return CssFeature::ListStyleImage;
        case P::Margin:
        case P::MarginBottom:
        case P::MarginLeft:
        case P::MarginRight:
        case P::MarginTop:
        case P::Padding:
        case P::PaddingBottom:
        case P::PaddingLeft:
        case P::PaddingRight:
        case P::PaddingTop:
            return CssFeature::Spacing;
        case P::Bottom:
        case P::Left:
        case P::Right:
        case P::Top:
        case P::VerticalAlign:
            return CssFeature::Offsets;
        case P::TextAlign:
            return CssFeature::TextAlign;
        case P::BorderColor:
        case P::BorderBottomColor:
        case P::BorderLeftColor:
        case P::BorderRightColor:
        case P::BorderTopColor:
            return CssFeature::BorderColor;
        case P::FontStyle:
            return CssFeature::FontStyle;
        case P::TextDecoration:
            return CssFeature::TextDecoration;
        default:
            return std::nullopt;
    }
}

bool isBorderStyle(CssProperty property) {
    return property == P::BorderStyle || property == P::BorderBottomStyle ||
           property == P::BorderLeftStyle || property == P::BorderRightStyle ||
           property == P::BorderTopStyle;
}

// The style property of a width property, or None for any other property.
CssProperty styleOfWidth(CssProperty property) {
    switch (property) {
        case P::BorderWidth:
            return P::BorderStyle;
        case P::BorderBottomWidth:
            return P::BorderBottomStyle;
        case P::BorderLeftWidth:
            return P::BorderLeftStyle;
        case P::BorderRightWidth:
            return P::BorderRightStyle;
        case P::BorderTopWidth:
            return P::BorderTopStyle;
        default:
            return P::None;
    }
}

void setPlainBorder(CssDeclaration& declaration, bool visible) {
    declaration.kind = CssValueKind::Keyword;
    declaration.number = visible ? css_keyword::kBorderStyleSolid : css_keyword::kBorderStyleNone;
    declaration.text = cssKeywordText(CssKeywordTable::BorderStyle, declaration.number);
}

QString valueText(const CssDeclaration& declaration) {
    if (declaration.text.isEmpty() && declaration.kind == CssValueKind::Colour) {
        return QStringLiteral("#%1").arg(declaration.number, 6, 16, QChar(u'0'));
    }
    return declaration.text;
}

}  // namespace

std::optional<CssDeclaration> applyFeatureMask(const CssFeatureMask& mask,
                                               CssDeclaration declaration) {
    const CssProperty property = declaration.property;
    if (const auto feature = droppingFeature(property); feature && !mask.allows(*feature)) {
        return std::nullopt;
    }
    if (property == P::WhiteSpace) {
        const bool pre = declaration.text.compare(u"pre", Qt::CaseInsensitive) == 0;
        const bool nowrap = declaration.text.compare(u"nowrap", Qt::CaseInsensitive) == 0;
        if ((pre && !mask.allows(CssFeature::WhiteSpacePre)) ||
            (nowrap && !mask.allows(CssFeature::WhiteSpaceNowrap))) {
            return std::nullopt;
        }
    }
    if (mask.allows(CssFeature::Borders)) {
        return declaration;
    }
    // Without full borders a device draws every border as a plain line or not at all.
    if (isBorderStyle(property)) {
        const bool none = declaration.kind != CssValueKind::Keyword ||
                          declaration.text.compare(u"none", Qt::CaseInsensitive) == 0;
        setPlainBorder(declaration, !none);
    } else if (const CssProperty style = styleOfWidth(property); style != P::None) {
        const bool visible = declaration.number > 0;
        declaration.property = style;
        setPlainBorder(declaration, visible);
    }
    return declaration;
}

void storeFiltered(CssDeclarationBlock& block, CssDeclaration declaration,
                   const CssFilter& filter) {
    std::optional<CssDeclaration> kept = applyFeatureMask(filter.mask, declaration);
    if (kept) {
        block.store(std::move(*kept));
    } else if (filter.dropped) {
        filter.dropped->push_back(
            {declaration.where, cssPropertyName(declaration.property), valueText(declaration)});
    }
}

void mergeBlock(CssDeclarationBlock& target, const CssDeclarationBlock& source,
                const CssFilter* filter) {
    for (const CssDeclaration& declaration : source.declarations()) {
        if (filter) {
            storeFiltered(target, declaration, *filter);
        } else {
            target.store(declaration);
        }
    }
}
