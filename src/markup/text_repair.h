#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Repairs of the raw document text that mobile pages often need before a strict parser sees
// them, and the encoding named in an XML declaration.

// Escapes every ampersand that does not start a reference ("&" + up to 8 letters, digits or
// '#' + ";") by inserting "amp;" after it. In a document whose code page is known and is not
// UTF-8, references to characters above 127 that the code page can hold are replaced by the
// character's own bytes, so that pages written for browsers with built-in HTML entities parse
// without a DTD. Code page 0 means unknown. The text must be in an ASCII-compatible code page.
// Text that needs no repair comes back shared, without a copy.
QByteArray repairAmpersands(const QByteArray& text, int codePage);

enum class EncodingDeclaration { Keep, Remove };

// The value of encoding="..." in the text's <?xml ... ?> declaration, or empty. Only double
// quotes count. With Remove, the text from "encoding" to the closing quote is cut out of the
// bytes.
QByteArray declaredEncoding(QByteArrayView bytes);
QByteArray declaredEncoding(QByteArray& bytes, EncodingDeclaration what);
