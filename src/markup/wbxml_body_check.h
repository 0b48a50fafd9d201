#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A multi-byte unsigned integer of WBXML: seven bits a byte, the high bit set on all but the
// last; none when it is cut short or does not fit 32 bits.
struct WbxmlNumber {
    quint32 value = 0;
    qsizetype end = 0;  // the offset after it
};
std::optional<WbxmlNumber> readWbxmlNumber(QByteArrayView bytes, qsizetype at);

// A fault in compiled bytes: what is wrong and the byte it starts at.
struct WbxmlFault {
    QString reason;
    qsizetype offset = -1;
};

// Walks the tokens of a WBXML body (from bodyAt to the end, the string table before it) and
// finds what libwbxml2 would trip over or make too much of: numbers out of range, string
// references outside the table, strings, opaque data or elements cut short, nesting deeper
// than a deck needs, and string references that would make the text longer than maxText.
std::optional<WbxmlFault> checkWbxmlBody(QByteArrayView bytes, QByteArrayView stringTable,
                                         qsizetype bodyAt, qsizetype maxText);
