#include "views/text_painter.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>

namespace {

// Configuration colour values: red + 256 * green + 65536 * blue.
constexpr int kTagColours[] = {16777215, 8978312, 65535, 8947967};

QColor configColour(int value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

}  // namespace

TextPainter::TextPainter() : font_(QStringLiteral("DejaVu Sans Mono")) {
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPixelSize(13);  // its glyphs fit an 8 pixel cell
    rawFont_ = QRawFont::fromFont(font_);
    const qreal ascent = rawFont_.isValid() ? rawFont_.ascent() : 12;
    const qreal descent = rawFont_.isValid() ? rawFont_.descent() : 3;
    baseline_ = static_cast<int>(std::lround(ascent + (kRowHeight - ascent - descent) / 2));
}

QColor TextPainter::tagColour(int tag) {
    return configColour(kTagColours[tag >= 0 && tag <= 3 ? tag : 0]);
}

void TextPainter::paint(QPainter& painter, const std::vector<ViewRow>& rows, int width) const {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    int y = 0;
    for (const ViewRow& row : rows) {
        const QColor background = tagColour(row.tag);
        const int textEnd = static_cast<int>(row.text.size()) * kColumnWidth;
        const int selStart = row.selectionStart * kColumnWidth;
        const int selEnd = row.selectionEnd * kColumnWidth;
        painter.fillRect(0, y, textEnd, kRowHeight, background);
        if (selEnd > selStart) {
            painter.fillRect(selStart, y, selEnd - selStart, kRowHeight, black);
        }
        if (width > textEnd) {
            painter.fillRect(
                textEnd, y, width - textEnd, kRowHeight,
                row.line >= 0 && row.tag != 0 && rowEnd_ == RowEnd::TagColour ? background : white);
        }
        if (row.line >= 0 && row.tag != 0) {
            painter.setPen(white);
            painter.drawLine(0, y, width - 1, y);
        }
        const auto piece = [&row](qsizetype from, qsizetype to) {
            const QByteArrayView codes = row.codes.size() == row.text.size()
                                             ? row.codes.sliced(from, to - from)
                                             : QByteArrayView();
            return std::pair{row.text.sliced(from, to - from), codes};
        };
        const qsizetype size = row.text.size();
        const auto [before, beforeCodes] = piece(0, row.selectionStart);
        const auto [inside, insideCodes] = piece(row.selectionStart, row.selectionEnd);
        const auto [after, afterCodes] = piece(row.selectionEnd, size);
        drawPiece(painter, 0, y, before, beforeCodes, Selected::No);
        drawPiece(painter, selStart, y, inside, insideCodes, Selected::Yes);
        drawPiece(painter, selEnd, y, after, afterCodes, Selected::No);
        y += kRowHeight;
    }
}

void TextPainter::setCodeColours(const std::vector<int>& colours) {
    codeColours_.clear();
    for (int value : colours) {
        codeColours_.push_back(configColour(value));
    }
}

void TextPainter::drawPiece(QPainter& painter, int x, int y, QStringView text, QByteArrayView codes,
                            Selected selected) const {
    const auto colourOf = [&](int code) {
        const QColor colour = code >= 0 && std::size_t(code) < codeColours_.size()
                                  ? codeColours_[code]
                                  : QColor(Qt::black);
        return selected == Selected::Yes
                   ? QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue())
                   : colour;
    };
    if (codes.isEmpty() || codeColours_.empty()) {
        drawCells(painter, x, y, text, colourOf(0));
        return;
    }
    // Runs of characters with the same code share a colour.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start + 1;
        while (end < text.size() && codes[end] == codes[start]) {
            ++end;
        }
        drawCells(painter, x + int(start) * kColumnWidth, y, text.sliced(start, end - start),
                  colourOf(codes[start]));
        start = end;
    }
}

void TextPainter::drawCells(QPainter& painter, int x, int y, QStringView text,
                            const QColor& colour) const {
    if (text.isEmpty()) {
        return;
    }
    painter.setPen(colour);
    const int count = static_cast<int>(text.size());
    QList<quint32> glyphs(count);
    int glyphCount = count;
    const bool mapped =
        rawFont_.isValid() &&
        rawFont_.glyphIndexesForChars(text.data(), count, glyphs.data(), &glyphCount) &&
        glyphCount == count;
    QList<quint32> runGlyphs;
    QList<QPointF> positions;
    runGlyphs.reserve(count);
    positions.reserve(count);
    painter.setFont(font_);
    for (int i = 0; i < count; ++i) {
        const QChar c = text[i];
        const int cellX = x + i * kColumnWidth;
        if (c == u' ') {
            continue;
        }
        if (mapped && glyphs[i] != 0) {
            runGlyphs.push_back(glyphs[i]);
            positions.push_back(QPointF(cellX, y + baseline_));
            continue;
        }
        // Characters the font lacks (and surrogate pairs) are left to the font fallback.
        const int span = c.isHighSurrogate() && i + 1 < count ? 2 : 1;
        painter.drawText(QPointF(cellX, y + baseline_), text.sliced(i, span).toString());
        i += span - 1;
    }
    if (!runGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(rawFont_);
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}
