#pragma once

#include <QByteArrayView>

// What a document bound for the XML parser is, for reading it the way lenient handsets did when
// it is not well-formed: an XHTML page is then read as HTML, a WML deck rebuilt by WML's rules.
enum class MarkupFamily { Other, XhtmlPage, WmlDeck };

// The name of the first element (or of the DOCTYPE) decides: html is a page, wml a deck; a first
// element named html or wml outweighs the DOCTYPE (sites copied WML DOCTYPEs over HTML). Only
// when the text shows no such name, or is too broken to show one, does the content type decide
// (an XHTML type, or text/vnd.wap.wml; parameters are ignored). The text is the prepared UTF-8
// (or ASCII-compatible) text.
MarkupFamily markupFamily(QByteArrayView text, QByteArrayView contentType);
