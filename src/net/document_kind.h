#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What arrives with a content type it cannot be split: raw bytes.
inline constexpr QByteArrayView kUnknownContentType = "application/octet-stream";

// Markup goes to a parser: WML, HTML, or any subtype naming xml ("xhtml+xml", "xml").
bool isMarkupSubtype(QByteArrayView subtype);
// HTML gets the forgiving HTML parser, everything else the XML parser.
bool isHtmlSubtype(QByteArrayView subtype);
// XHTML's own subtypes ("xhtml+xml", "vnd.wap.xhtml+xml").
bool isXhtmlSubtype(QByteArrayView subtype);

inline constexpr QByteArrayView kWmlContentType = "text/vnd.wap.wml";

// Compiled WML (WBXML), decoded to WML text before it is parsed.
bool isCompiledWml(QByteArrayView contentType);
// WMLScript, as source or compiled: recognised so that it can be refused by name.
bool isWmlScript(QByteArrayView contentType);

// Whether a markup document of size bytes is past max_page_size kilobytes.
bool exceedsPageSize(qsizetype size, int maxPageSizeKb);

// A one-card deck that shows the picture at the address, given already encoded in the code
// page the deck is read with.
QByteArray imageDeck(QByteArrayView encodedAddress);

// Files the desktop would run rather than show: the user is asked before one is opened.
// Compared without regard to case, since the desktop's launchers ignore it too.
bool isRunnableExtension(const QString& extension);
// The same judgement on the bytes themselves (ELF binaries, scripts, launchers).
bool isRunnableContent(const QByteArray& data);
