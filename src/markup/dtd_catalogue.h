#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The local DTD files shipped in the DTD folder, and the redirection of a document's DOCTYPE
// to them: a system identifier whose last path component equals a file name of the folder
// (exactly, case included) is pointed at that file.
class DtdCatalogue {
public:
    // Lists the folder; a missing folder gives an empty catalogue.
    void load(const QString& directory);

    const std::vector<QByteArray>& names() const { return names_; }
    // The folder as a canonical path ("" when it does not exist), and as a file address
    // ending in '/' with blanks and other unsafe characters percent-encoded.
    const QString& directory() const { return directory_; }
    const QByteArray& localBase() const { return localBase_; }

    // Rewrites every <!DOCTYPE ...> of the text whose double-quoted system identifier names a
    // catalogue file.
    void substitute(QByteArray& text) const;

    // True when the canonical form of the path is a regular file inside the folder.
    bool holdsFile(const QString& path) const;

private:
    // Offsets in a declaration of a quoted literal that ends in a catalogue file name.
    struct Span {
        qsizetype open = 0;
        qsizetype name = 0;
        qsizetype close = 0;
    };

    bool contains(QByteArrayView name) const;
    // The first double-quoted literal of declaration whose last path component is a catalogue
    // file name.
    std::optional<Span> catalogueLiteral(QByteArrayView declaration) const;

    QString directory_;
    QByteArray localBase_;
    std::vector<QByteArray> names_;
};
