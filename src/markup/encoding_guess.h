#pragma once

#include "markup/error_collector.h"

#include <QByteArrayView>

#include <optional>

// The character set bytes that are not UTF-8 are read with.
inline constexpr char kGuessedCharset[] = "windows-1252";

// Gateways and handsets of the time read text that was not UTF-8 as windows-1252: such pages
// were Latin-1 with no character set named, or labelled UTF-8 by servers that never checked.
// The warning that says so, at the line of the first byte that is not UTF-8 (declaredUtf8 says
// whether the reply or the page named UTF-8); nullopt when the bytes are UTF-8 or start with a
// UTF-16 byte order mark.
std::optional<ParseError> windows1252Guess(QByteArrayView bytes, bool declaredUtf8,
                                           const QByteArray& source);
