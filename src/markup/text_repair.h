#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Repairs of the raw document text that mobile pages often need before a strict parser sees
// them, and the encoding named in an XML declaration.

// Escapes every ampersand that does not start a reference ("&" + up to 8 letters, digits or
// '#' + ";") by inserting "amp;" after it. In a document whose code page is known and is not
// UTF-8, references to characters above 127 that the code page can hold are replaced by the
// character's own bytes, so that pages written for browsers with built-in HTML entities parse
// without a DTD. Code page 0 means unknown. The text must be in an ASCII-compatible code page.
// Text that needs no repair comes back shared, without a copy. With a report, the lines of the
// first escaped ampersands and the number of all of them are noted there.
struct AmpersandReport {
    static constexpr std::size_t kMaxLines = 10;
    std::vector<int> lines;  // 1-based, of at most kMaxLines ampersands, in order
    int lineAfterLast = 0;   // the line of the first ampersand not in lines
    qsizetype count = 0;
};
QByteArray repairAmpersands(const QByteArray& text, int codePage,
                            AmpersandReport* report = nullptr);

// What cutTextBeforeMarkup took away.
struct LeadingText {
    int lineBreaks = 0;  // the line breaks cut, by which later lines move up
    int textLine = 0;    // where text other than blanks starts, 0 when there was none
};

// Cuts what comes before an XML document's first markup ("<?", "<!" or "<" and a letter), after
// a UTF-8 byte order mark: a declaration must be the very first thing, and stray text there (a
// deck whose first bytes are the middle of its DOCTYPE) would stop the parse. A text without
// markup is left as it is.
LeadingText cutTextBeforeMarkup(QByteArray& text);

enum class EncodingDeclaration { Keep, Remove };

// The value of encoding="..." or encoding='...' in the text's <?xml ... ?> declaration, or
// empty. With Remove, the text from "encoding" to the closing quote is cut out of the
// bytes.
QByteArray declaredEncoding(QByteArrayView bytes);
QByteArray declaredEncoding(QByteArray& bytes, EncodingDeclaration what);
