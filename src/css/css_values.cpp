#include "css/css_values.h"

#include "config/config_store.h"
#include "css/css_keywords.h"

#include <algorithm>
#include <cmath>

namespace {

using P = CssProperty;

bool isKeyword(const CssDeclaration* declaration) {
    return declaration && declaration->kind == CssValueKind::Keyword;
}

bool hasText(const CssDeclaration* declaration, const char* text) {
    return declaration &&
           declaration->text.compare(QLatin1StringView(text), Qt::CaseInsensitive) == 0;
}

bool isPercentage(const CssDeclaration& declaration) {
    return (declaration.number & kCssPercentBit) != 0 && declaration.number > 0;
}

// One axis of the background position: free is the room the picture leaves in the box.
int positionOnAxis(const CssDeclaration* declaration, int free) {
    if (!declaration) {
        return 0;
    }
    if (declaration->kind == CssValueKind::Number) {
        return isPercentage(*declaration) ? free * (declaration->number & 0xFFFF) / 100
                                          : declaration->number;
    }
    if (hasText(declaration, "center")) {
        return free / 2;
    }
    if (hasText(declaration, "right") || hasText(declaration, "bottom")) {
        return free;
    }
    return 0;
}

CssBoxSides readSides(const CssDeclarationBlock& style, QSize reference,
                      const std::array<CssProperty, 4>& sides) {
    const CssDeclaration* left = style.find(sides[0]);
    const CssDeclaration* top = style.find(sides[1]);
    const CssDeclaration* right = style.find(sides[2]);
    const CssDeclaration* bottom = style.find(sides[3]);
    CssBoxSides box;
    box.left = cssLength(left, reference.width());
    box.top = cssLength(top, reference.height());
    box.right = cssLength(right, reference.width());
    box.bottom = cssLength(bottom, reference.height());
    box.autoLeft = hasText(left, "auto");
    box.autoTop = hasText(top, "auto");
    box.autoRight = hasText(right, "auto");
    box.autoBottom = hasText(bottom, "auto");
    return box;
}

int borderWidth(const CssDeclaration* declaration, const ConfigStore& phone) {
    if (!declaration) {
        return 0;
    }
    if (declaration->kind == CssValueKind::Number) {
        return declaration->number;
    }
    static const char* const kKeys[] = {"css.border.thin", "css.border.medium", "css.border.thick"};
    const int index = cssKeywordIndex(CssKeywordTable::BorderWidth, declaration->text);
    return index > 0 ? phone.getInt(kKeys[index - 1]) : 0;
}

}  // namespace

int cssPlatformColour(int rgb) {
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) * 256 + (rgb & 0xFF) * 65536;
}

int cssLength(const CssDeclaration* declaration, int reference) {
    if (!declaration || declaration->kind != CssValueKind::Number) {
        return 0;
    }
    if (isPercentage(*declaration)) {
        return static_cast<int>(static_cast<long long>(reference) * (declaration->number & 0xFFFF) /
                                100);
    }
    return declaration->number;
}

void cssResolveEmLengths(CssDeclarationBlock& style, int fontSize) {
    style.updateEach([fontSize](CssDeclaration& declaration) {
        if (!declaration.inEms) {
            return;
        }
        declaration.inEms = false;
        const double pixels = declaration.property == P::FontSize
                                  ? fontSize
                                  : static_cast<double>(declaration.exact) * fontSize;
        declaration.exact = static_cast<float>(pixels);
        declaration.number = static_cast<int>(std::lround(std::clamp(pixels, -1e9, 1e9)));
    });
}

int cssColour(const CssDeclarationBlock& style) {
    const CssDeclaration* colour = style.find(P::Color);
    return colour ? cssPlatformColour(colour->number) : 0;
}

int cssBackgroundColour(const CssDeclarationBlock& style) {
    const CssDeclaration* colour = style.find(P::BackgroundColor);
    return colour ? cssPlatformColour(colour->number) : -1;
}

QString cssBackgroundImage(const CssDeclarationBlock& style) {
    const CssDeclaration* image = style.find(P::BackgroundImage);
    return image ? image->text : QString();
}

int cssBackgroundRepeat(const CssDeclarationBlock& style) {
    const CssDeclaration* repeat = style.find(P::BackgroundRepeat);
    if (hasText(repeat, "repeat-x"))
        return kCssRepeatX;
    if (hasText(repeat, "repeat-y"))
        return kCssRepeatY;
    if (hasText(repeat, "no-repeat"))
        return 0;
    return kCssRepeatX | kCssRepeatY;
}

QPoint cssBackgroundPosition(const CssDeclarationBlock& style, QSize box, QSize image) {
    return {positionOnAxis(style.find(P::BackgroundPositionX), box.width() - image.width()),
            positionOnAxis(style.find(P::BackgroundPositionY), box.height() - image.height())};
}

int cssWidth(const CssDeclarationBlock& style, int referenceWidth) {
    return cssLength(style.find(P::Width), referenceWidth);
}

int cssHeight(const CssDeclarationBlock& style, int referenceHeight) {
    return cssLength(style.find(P::Height), referenceHeight);
}

CssBoxSides cssMargins(const CssDeclarationBlock& style, QSize reference) {
    return readSides(style, reference,
                     {P::MarginLeft, P::MarginTop, P::MarginRight, P::MarginBottom});
}

CssBoxSides cssPaddings(const CssDeclarationBlock& style, QSize reference) {
    return readSides(style, reference,
                     {P::PaddingLeft, P::PaddingTop, P::PaddingRight, P::PaddingBottom});
}

std::array<CssBorderSide, 4> cssBorders(const CssDeclarationBlock& style,
                                        const ConfigStore& phone) {
    struct SideProperties {
        CssProperty width, colour, style;
    };
    static constexpr SideProperties kSides[] = {
        {P::BorderLeftWidth, P::BorderLeftColor, P::BorderLeftStyle},
        {P::BorderTopWidth, P::BorderTopColor, P::BorderTopStyle},
        {P::BorderRightWidth, P::BorderRightColor, P::BorderRightStyle},
        {P::BorderBottomWidth, P::BorderBottomColor, P::BorderBottomStyle},
    };
    std::array<CssBorderSide, 4> sides;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        sides[i].width = borderWidth(style.find(kSides[i].width), phone);
        const CssDeclaration* colour = style.find(kSides[i].colour);
        sides[i].colour = colour ? cssPlatformColour(colour->number) : 0;
        const CssDeclaration* line = style.find(kSides[i].style);
        sides[i].style = isKeyword(line) ? line->number : 0;
    }
    return sides;
}

int cssTextAlign(const CssDeclarationBlock& style) {
    const CssDeclaration* align = style.find(P::TextAlign);
    return isKeyword(align) ? align->number : 1;
}

bool hasCssTextAlign(const CssDeclarationBlock& style) {
    return isKeyword(style.find(P::TextAlign));
}

int cssVerticalAlign(const CssDeclarationBlock& style) {
    const CssDeclaration* align = style.find(P::VerticalAlign);
    if (hasText(align, "sub") || hasText(align, "bottom"))
        return 16;
    if (hasText(align, "middle"))
        return 32;
    return 48;
}

bool hasCssVerticalAlign(const CssDeclarationBlock& style) {
    return isKeyword(style.find(P::VerticalAlign));
}

int cssWhiteSpace(const CssDeclarationBlock& style) {
    const CssDeclaration* space = style.find(P::WhiteSpace);
    return isKeyword(space) ? space->number : 0;
}

int cssTextIndent(const CssDeclarationBlock& style, int referenceWidth) {
    return cssLength(style.find(P::TextIndent), referenceWidth);
}

int cssListStyleType(const CssDeclarationBlock& style, const ConfigStore& phone) {
    const CssDeclaration* type = style.find(P::ListStyleType);
    return isKeyword(type) ? type->number : phone.getInt("css.list.style");
}
