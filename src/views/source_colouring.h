#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

class ConfigStore;

// Colour codes of the source view, one per character; each names a colour key.
namespace source_colour {

inline constexpr char kNormal = 0;   // markup text, attribute names
inline constexpr char kComment = 1;  // markup comments
inline constexpr char kElement = 2;  // "<", element names and ">" of tags
inline constexpr char kDoctype = 3;  // "<!" constructs other than comments
inline constexpr char kDeclare = 4;  // processing instructions, the XML declaration
inline constexpr char kData = 5;     // quoted attribute values
inline constexpr char kEntity = 6;   // character entity references
inline constexpr char kCssPunctuation = 7;
inline constexpr char kCssComment = 8;
inline constexpr char kCssAtRule = 9;
inline constexpr char kCssSelector = 10;
inline constexpr char kCssProperty = 11;
inline constexpr char kCssValue = 12;
inline constexpr char kCssImportRest = 13;  // the rest of an @import or @charset rule
inline constexpr int kCount = 15;

// The colour of every code, read from the main configuration's srcviewer.color.* keys.
std::array<int, kCount> configuredColours(const ConfigStore& config);

}  // namespace source_colour

enum class SourceSyntax { Plain, Markup, Css };
enum class EntityDisplay { AsWritten, Decoded };

// Markup for the WML, XHTML, HTML and XML content types, CSS for text/css, otherwise plain.
SourceSyntax syntaxOfContentType(QByteArrayView contentType);

// One colour code for every UTF-16 unit of the text, as written. A style element's content is
// coloured as CSS. Both walk the text once: broken markup only colours oddly.
QByteArray highlightMarkup(QStringView text);
QByteArray highlightCss(QStringView text);

// The text with character entity references ("&amp;", "&#233;") replaced by their characters.
QString decodeEntities(QStringView text);

// One line of the source view as shown: tabs expanded, line breaks gone, and with decoded
// entities a reference replaced by its character; codes holds one code per character of text
// (empty for uncoloured text).
struct ShownLine {
    QString text;
    QByteArray codes;
};

// Cuts the text into the lines the view shows (at CR LF, LF or a lone CR), carrying the codes
// (one per unit of text, or empty) along: a decoded reference takes the code of its '&'.
// Each line goes to take as it is found, so that a huge text is never held twice in pieces;
// the views are valid only during the call.
void forEachShownLine(QStringView text, const QByteArray& codes, EntityDisplay entities,
                      int tabWidth,
                      const std::function<void(QStringView text, QByteArrayView codes)>& take);
// The same lines collected.
std::vector<ShownLine> shownLines(QStringView text, const QByteArray& codes, EntityDisplay entities,
                                  int tabWidth);
