#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct ContentTypeParts {
    QByteArray type;
    // Everything after the first '/', parameters included.
    QByteArray subtype;
};

// Splits "type/subtype". Fails without a '/', with the '/' first or last, or when either part
// is longer than 255 characters.
std::optional<ContentTypeParts> splitContentType(QByteArrayView contentType);

// Text the source view can show: type "text", or type "application" with "+xml" in the subtype.
bool isTextual(QByteArrayView contentType);

// The content type of a file by its extension (compared exactly, with its dot): the built-in
// table first, then the desktop's MIME database, whose answers join the table. None without an
// extension or for an unknown one. Safe to call from any thread.
std::optional<QByteArray> typeOfPath(const QString& path);
// The first extension (with its dot, in byte order) the table maps to exactly this type.
std::optional<QByteArray> extensionOfType(QByteArrayView contentType);
// The desktop MIME database's preferred extension for the type, with its dot; empty if it
// knows none.
QByteArray databaseExtensionOfType(const QString& contentType);
