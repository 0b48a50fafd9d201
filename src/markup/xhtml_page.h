#pragma once

#include <QByteArrayView>

// Whether a document bound for the XML parser is an XHTML page, the kind a lenient handset
// reads as HTML when it is not well-formed. The name of the first element (or of the DOCTYPE)
// decides: html is a page, wml never is; a first element html or wml outweighs the DOCTYPE. Only
// when the text shows no other name, or is too broken to show one, does an XHTML content type
// decide. The text is the prepared UTF-8 (or ASCII-compatible) text; the content type comes without
// parameters.
bool isXhtmlPage(QByteArrayView text, QByteArrayView contentType);
// Whether a document bound for the XML parser is a WML deck, decided the same way: the root's
// name (wml is a deck, html never is), else the WML content type.
bool isWmlDeck(QByteArrayView text, QByteArrayView contentType);
