#include "markup/dtd_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <optional>

void DtdCatalogue::load(const QString& directory) {
    names_.clear();
    directory_.clear();
    localBase_.clear();
    const QFileInfo info(directory);
    if (!info.isDir()) {
        return;
    }
    directory_ = info.canonicalFilePath();
    localBase_ = QUrl::fromLocalFile(directory_ + QLatin1Char('/')).toEncoded();
    const QStringList entries =
        QDir(directory_).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        names_.push_back(entry.toUtf8());
    }
}

bool DtdCatalogue::contains(QByteArrayView name) const {
    return std::any_of(names_.begin(), names_.end(),
                       [name](const QByteArray& entry) { return entry == name; });
}

std::optional<DtdCatalogue::Span> DtdCatalogue::catalogueLiteral(QByteArrayView declaration) const {
    for (qsizetype open = declaration.indexOf('"'); open >= 0;) {
        const qsizetype close = declaration.indexOf('"', open + 1);
        if (close < 0) {
            return std::nullopt;
        }
        const QByteArrayView literal = declaration.sliced(open + 1, close - open - 1);
        const QByteArrayView name = literal.sliced(literal.lastIndexOf('/') + 1);
        if (!name.isEmpty() && contains(name)) {
            return Span{open, close - name.size(), close};
        }
        open = declaration.indexOf('"', close + 1);
    }
    return std::nullopt;
}

void DtdCatalogue::substitute(QByteArray& text) const {
    if (names_.empty()) {
        return;
    }
    // One pass into a new buffer, each declaration searched only up to its end: replacing in
    // place, or searching past the end, costs a pass over the rest of the text per
    // declaration, which a long document full of them turns into minutes.
    constexpr QByteArrayView kDoctype("<!DOCTYPE");
    const QByteArrayView all(text);
    QByteArray out;
    qsizetype copied = 0;  // the text before this position is in out
    for (qsizetype start = all.indexOf(kDoctype); start >= 0;) {
        qsizetype end = all.indexOf('>', start + kDoctype.size());
        if (end < 0) {
            end = all.size();
        }
        if (const auto span = catalogueLiteral(all.sliced(start, end - start))) {
            out.append(all.sliced(copied, start + span->open + 1 - copied));
            out.append(localBase_);
            out.append(all.sliced(start + span->name, span->close - span->name));
            copied = start + span->close;
        }
        if (end == all.size()) {
            break;
        }
        start = all.indexOf(kDoctype, end + 1);
    }
    if (copied == 0) {
        return;
    }
    out.append(all.sliced(copied));
    text = std::move(out);
}

bool DtdCatalogue::holdsFile(const QString& path) const {
    if (directory_.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return info.isFile() && !canonical.isEmpty() &&
           canonical.startsWith(directory_ + QLatin1Char('/'));
}
