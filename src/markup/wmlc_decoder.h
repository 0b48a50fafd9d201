#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <variant>

// Compiled WML (WBXML) turned back into WML text for the parser and the source view.
struct WmlcText {
    // The deck in charset: the XML declaration naming it, a comment giving the size of the
    // compiled bytes, then the elements.
    QByteArray text;
    QByteArray charset;
};

// Why a compiled deck could not be decoded: the reason and the byte it was found at (-1 when the
// fault has no one place, such as an unsupported character set).
struct WmlcError {
    QString reason;
    qsizetype offset = -1;

    QString text() const;
};

// Decodes a compiled deck in one pass over its bytes. fallbackCharset is used when the deck
// leaves its character set unknown (the reply's charset parameter, or the default encoding).
// A stop request from another thread ends it early with an error.
std::variant<WmlcText, WmlcError> decodeWmlc(QByteArrayView bytes, QByteArrayView fallbackCharset,
                                             const std::atomic<bool>* stop = nullptr);
