#include "markup/dtd_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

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

void DtdCatalogue::substitute(QByteArray& text) const {
    if (names_.empty()) {
        return;
    }
    for (qsizetype start = text.indexOf("<!DOCTYPE"); start >= 0;
         start = text.indexOf("<!DOCTYPE", start + 1)) {
        qsizetype end = text.indexOf('>', start);
        if (end < 0) {
            end = text.size();
        }
        for (qsizetype open = text.indexOf('"', start); open >= 0 && open < end;) {
            const qsizetype close = text.indexOf('"', open + 1);
            if (close < 0 || close >= end) {
                break;
            }
            const QByteArrayView literal(text.constData() + open + 1, close - open - 1);
            const QByteArrayView name = literal.sliced(literal.lastIndexOf('/') + 1);
            if (!name.isEmpty() && contains(name)) {
                const QByteArray local = localBase_ + name.toByteArray();
                text.replace(open + 1, close - open - 1, local);
                break;
            }
            open = text.indexOf('"', close + 1);
        }
    }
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
