#pragma once

#include <QByteArrayView>

// The WML 1.x token tables of compiled decks (code page 0; WML 1.1 to 1.3 share them and
// 1.0 decks use the same subset). A lookup gives nothing for a token WML does not have.

QByteArrayView wmlTagName(quint8 token);

// An attribute start names the attribute and may begin its value.
struct WmlAttributeStart {
    QByteArrayView name;
    QByteArrayView valuePrefix;
};
const WmlAttributeStart* wmlAttributeStart(quint8 token);

// The value tokens, 0x80 and above.
QByteArrayView wmlAttributeValue(quint8 token);
