#pragma once

#include "net/url.h"

#include <QStringList>

#include <optional>

// The program's arguments, each trimmed of blanks and enclosing double quotes, empty ones
// dropped, at most five kept; the first is the executable.
QStringList commandLinePieces(const QStringList& arguments);

// The address to open at start-up: an exact scheme prefix (http://, https://, file:///,
// wtai://) makes a web or file address; anything else is a local path, taken relative to the
// working directory.
Url startupAddress(const QString& piece);

// The address typed in the address box: text without a scheme that names an existing local
// file or folder (absolute, "~/…", or relative to the working directory) is that file; anything
// else is read as an address, a missing scheme meaning http.
Url typedAddress(const QString& text);
