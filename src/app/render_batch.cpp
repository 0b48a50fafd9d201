/*
 * Turns the text of a batch list into named pages and lays rendered shots side by side on one
 * contact sheet. readBatchList resolves each non-comment line to an address with pageAddress,
 * derives a file name from it with pageName, and appends "-2", "-3" and so on until that name is
 * unused in the list. contactSheet works in two passes. It first measures every column using a
 * painter's default font metrics, taken from a throwaway image. It then paints each shot centred
 * in its column, with its caption beneath.
 */
#include "app/render_batch.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Pixels of white at the sheet's left, top and bottom edges, after every column, and half of it
// between the pictures and the captions.
constexpr int kSheetMargin = 16;
// The names of files on any desktop file system: no separators or shell-awkward characters.
const QRegularExpression kUnsafeNameCharacters(QStringLiteral("[^A-Za-z0-9._-]+"));

// Example: path "/docs/index.html" with fragment "top" gives "index-top". An empty path falls back
// to the host, or to "page" without one. Each run of other characters becomes a single underscore.
QString pageName(const Url& address) {
    QString name = QFileInfo(address.path).completeBaseName();
    if (name.isEmpty())
        name = address.host.isEmpty() ? QStringLiteral("page") : address.host;
    if (!address.fragment.isEmpty())
        name += QLatin1Char('-') + address.fragment;
    name.replace(kUnsafeNameCharacters, QStringLiteral("_"));
    return name;
}

// A local path may hold any character but '#', which starts the card.
Url pageAddress(const QString& line, const QString& baseDir) {
    // Lines with a recognised scheme are parsed as addresses; anything else is a path taken from
    // baseDir.
    if (schemeIndex(line) != Url::None)
        return Url::parse(line);
    // With no '#', hash is -1, and left(-1) keeps the whole line as the path.
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    const QString path = QFileInfo(QDir(baseDir), line.left(hash).trimmed()).absoluteFilePath();
    Url address = Url::fromLocalPath(path);
    if (hash >= 0)
        address.setFragment(line.mid(hash + 1).trimmed());
    return address;
}

}  // namespace

std::vector<BatchPage> readBatchList(const QString& text, const QString& baseDir) {
    std::vector<BatchPage> pages;
    QSet<QString> names;
    // Per base name, the copy number to try next: a list naming one page thousands of times
    // must not try every earlier number again for each line.
    QHash<QString, int> nextCopy;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        BatchPage page{line, pageAddress(line, baseDir), QString()};
        const QString base = pageName(page.address);
        page.name = base;
        // Copies start at 2, so the first page with a base name keeps it bare. The loop also steps
        // past names that earlier lines produced directly. Example: lines "a-2.html", "a.html" and
        // "a.html" give a-2, a, a-3.
        int& copy = nextCopy[base];
        copy = std::max(copy, 2);
        while (names.contains(page.name))
            page.name = base + QLatin1Char('-') + QString::number(copy++);
        names.insert(page.name);
        pages.push_back(std::move(page));
    }
    return pages;
}

QImage contactSheet(const std::vector<std::pair<QString, QImage>>& shots) {
    // The probe only lends a painter, so captions can be measured before the sheet's size is
    // known.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter measure(&probe);
    const QFontMetrics metrics = measure.fontMetrics();
    measure.end();
    int width = kSheetMargin;
    int height = 0;
    for (const auto& [name, shot] : shots) {
        // Each column is as wide as its shot or its caption, whichever is wider; the sheet is as
        // tall as the tallest shot.
        width += std::max(shot.width(), metrics.horizontalAdvance(name)) + kSheetMargin;
        height = std::max(height, shot.height());
    }
    const int captionTop = kSheetMargin + height + kSheetMargin / 2;
    QImage sheet(width, captionTop + metrics.height() + kSheetMargin, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    int left = kSheetMargin;
    for (const auto& [name, shot] : shots) {
        const int column = std::max(shot.width(), metrics.horizontalAdvance(name));
        // Narrower shots are centred horizontally in their column and all start at the top margin.
        painter.drawImage(left + (column - shot.width()) / 2, kSheetMargin, shot);
        painter.drawText(QRect(left, captionTop, column, metrics.height()), Qt::AlignCenter, name);
        left += column + kSheetMargin;
    }
    return sheet;
}
