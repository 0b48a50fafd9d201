#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct LoadedDocument;

// "Indent document": re-lays out a page that arrived as one long line so that it can be read
// in the source view. Markup goes tag by tag, two spaces per nesting level; style sheets rule by
// rule, eight spaces per block. Both work on bytes of an ASCII-compatible encoding, break lines
// with CR LF and wrap long lines at 120 columns.
//
// Only whitespace is ever added, dropped or changed, and never inside comments, CDATA sections,
// pre, textarea, script, quoted CSS strings or unclosed constructs: every other byte comes out
// in its order.

QByteArray indentMarkup(QByteArrayView bytes);
QByteArray indentCss(QByteArrayView bytes);

// Markup (WML, HTML, any XML) or a style sheet, by the subtype of the content type.
bool isIndentable(QByteArrayView contentType);

enum class IndentOutcome {
    Indented,
    NotIndentable,  // no content type, or one that is neither markup nor a style sheet
    Unconvertible,  // the bytes do not convert losslessly in their own character set
};

// Indents the document's bytes in place by its content type, in its own character set: text in
// a character set that is not ASCII-compatible is indented through UTF-8 and converted back.
IndentOutcome indentDocument(LoadedDocument& document);
