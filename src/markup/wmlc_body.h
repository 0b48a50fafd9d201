#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <optional>
#include <variant>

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

// What the body of a compiled deck is read with: its bytes (from bodyAt to the end), the
// string table before it, the most text it may become, and a stop request from another
// thread (may be null).
struct WmlcBodyInput {
    QByteArrayView bytes;
    QByteArrayView stringTable;
    qsizetype bodyAt = 0;
    qsizetype maxText = 0;
    const std::atomic<bool>* stop = nullptr;
};

// Reads the tokens of a WBXML body with WML's tables and writes the elements as WML text, in
// one pass: strings stay in the deck's character set, characters become references, variables
// $(name). Faults name their byte: unknown tokens, numbers out of range, string references
// outside the table, strings, opaque data or elements cut short, nesting deeper than a deck
// needs, text past maxText. Stopped, it gives a fault without an offset.
std::variant<QByteArray, WbxmlFault> readWmlcBody(const WmlcBodyInput& input);
