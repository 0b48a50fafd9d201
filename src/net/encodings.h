#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// One encoding the program can convert, identified by its Windows code-page number (the
// identifier stored in the configuration and used throughout the program).
struct EncodingRecord {
    int codePage = 0;
    QByteArray bodyName;
    QByteArray webName;
    QString description;
    int family = 0;
};

// The encodings that convert on this machine, in menu order; filled once, on first use, and
// safe to read from any thread afterwards.
const std::vector<EncodingRecord>& encodingTable();

// Character-set names are equal when their ASCII letters and digits are, ignoring case:
// "UTF-8", "utf8" and "Utf_8" are one name.
bool sameCharsetName(QByteArrayView a, QByteArrayView b);
// The code page of a character-set name: by web names (body names where a record has none),
// then by body names, then by the names of the converters behind the records; 0 when no
// encoding matches (or the name is empty).
int codePageOfName(QByteArrayView name);
// Index in encodingTable(), or -1.
int indexOfCodePage(int codePage);
// The web name of an encoding, or its body name when it has no web name.
QByteArray nameOfIndex(int index);

// Where the first byte that breaks UTF-8 is (a stray continuation byte, a lead byte without its
// continuations, an overlong form, a surrogate or a code point above U+10FFFF), or -1 when the
// bytes are valid UTF-8.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

// What a conversion does with a character the other side cannot represent.
enum class Unmappable { Replace, Fail };

// Bytes to UTF-16. Code page 0 widens each byte to the unit of the same value. Fails (nullopt)
// for an unknown code page or empty input. Bytes that do not belong to the code page become
// replacement characters (Unmappable::Replace, the default, so one bad byte does not hide a
// whole page) or fail the whole conversion (Unmappable::Fail).
std::optional<QString> toUnicode(QByteArrayView bytes, int codePage);
std::optional<QString> toUnicode(QByteArrayView bytes, int codePage, Unmappable unmappable);

// UTF-16 to bytes. Code page 0 keeps the low byte of each unit. Fails for an unknown code page
// or empty text. Characters the code page lacks, and unpaired surrogates, become '?'
// (Unmappable::Replace, the default) or fail the whole conversion (Unmappable::Fail, for
// callers that must not lose text).
std::optional<QByteArray> fromUnicode(QStringView text, int codePage);
std::optional<QByteArray> fromUnicode(QStringView text, int codePage, Unmappable unmappable);
