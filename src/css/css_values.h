#pragma once

#include "css/css_style_sheet.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>

class ConfigStore;

// Readers of a computed style for the layout. Colours come out as the skin's colour values
// (red + 256 * green + 65536 * blue); lengths in pixels, a percentage taken of the reference
// size the caller gives.

int cssPlatformColour(int rgb);

// A number, or a percentage of reference; 0 for an absent or non-numeric declaration.
int cssLength(const CssDeclaration* declaration, int reference);

// Turns the em lengths of an element's computed style into whole pixels of fontSize, the
// height of the element's font; its font-size becomes fontSize itself, which was reached from
// the parent's font. Children inherit the pixels, as CSS computes them.
void cssResolveEmLengths(CssDeclarationBlock& style, int fontSize);

int cssColour(const CssDeclarationBlock& style);            // black when absent
int cssBackgroundColour(const CssDeclarationBlock& style);  // -1 when absent
QString cssBackgroundImage(const CssDeclarationBlock& style);

// Bit 1 repeats horizontally, bit 2 vertically.
inline constexpr int kCssRepeatX = 1;
inline constexpr int kCssRepeatY = 2;
int cssBackgroundRepeat(const CssDeclarationBlock& style);
// The picture's top-left corner inside the box: lengths as given, percentages of the room left
// over, "center" in the middle, "right" or "bottom" against the far side.
QPoint cssBackgroundPosition(const CssDeclarationBlock& style, QSize box, QSize image);

int cssWidth(const CssDeclarationBlock& style, int referenceWidth);
int cssHeight(const CssDeclarationBlock& style, int referenceHeight);

struct CssBoxSides {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Margins only: sides given as "auto".
    bool autoLeft = false;
    bool autoTop = false;
    bool autoRight = false;
    bool autoBottom = false;
};
// Left and right are taken of the reference width, top and bottom of the reference height.
CssBoxSides cssMargins(const CssDeclarationBlock& style, QSize reference);
CssBoxSides cssPaddings(const CssDeclarationBlock& style, QSize reference);

struct CssBorderSide {
    int width = 0;
    int colour = 0;  // black when absent
    int style = 0;   // index in the border style table; 0 when absent
};
// Left, top, right, bottom. Width keywords read css.border.thin, .medium and .thick.
std::array<CssBorderSide, 4> cssBorders(const CssDeclarationBlock& style, const ConfigStore& phone);

// 1 left, 2 center, 3 right, 4 justify; 1 when not a keyword.
int cssTextAlign(const CssDeclarationBlock& style);
bool hasCssTextAlign(const CssDeclarationBlock& style);
// As a skin alignment: sub and bottom 16, middle 32, anything else 48.
int cssVerticalAlign(const CssDeclarationBlock& style);
bool hasCssVerticalAlign(const CssDeclarationBlock& style);
// 0 absent, 1 normal, 2 pre, 3 nowrap.
int cssWhiteSpace(const CssDeclarationBlock& style);
int cssTextIndent(const CssDeclarationBlock& style, int referenceWidth);
// The list-style-type index, or the device's css.list.style when none is declared.
int cssListStyleType(const CssDeclarationBlock& style, const ConfigStore& phone);
