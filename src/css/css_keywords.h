#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The keyword tables values are checked against. Each table's first keyword has index 1, so a
// stored keyword number of 0 means "not a keyword of the table".
enum class CssKeywordTable {
    BackgroundPosition,
    BackgroundRepeat,
    BorderStyle,
    BorderWidth,
    FontSize,
    FontStyle,
    FontWeight,
    ListPosition,
    ListType,
    VerticalAlign,
    TextAlign,
    TextDecoration,
    TextTransform,
    WhiteSpace,
};

// Case-insensitive; 0 when text is not in the table (or empty).
int cssKeywordIndex(CssKeywordTable table, QStringView text);
bool isCssKeyword(CssKeywordTable table, QStringView text);
// The keyword at index, or the empty text.
QString cssKeywordText(CssKeywordTable table, int index);

// Indices used by the readers and the feature mask.
namespace css_keyword {
inline constexpr int kBorderStyleNone = 1;
inline constexpr int kBorderStyleSolid = 5;
inline constexpr int kWhiteSpacePre = 2;
inline constexpr int kWhiteSpaceNowrap = 3;
}  // namespace css_keyword

// 0xRRGGBB of one of CSS 2.1's seventeen colour names or of the system colours WCSS keeps
// (case-insensitive).
std::optional<int> cssNamedColour(QStringView name);
