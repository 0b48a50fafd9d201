#include "views/text_view_model.h"

#include "config/config_store.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

int clampInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}

}  // namespace

TextViewModel::TextViewModel(QByteArray name, int windowId, StoresLayout storesLayout,
                             QObject* parent)
    : QObject(parent), name_(std::move(name)), windowId_(windowId), storesLayout_(storesLayout) {
    rowStart_.push_back(0);
}

void TextViewModel::loadLayout(const ConfigStore& config) {
    const bool wasWrapped = layout_.wrap;
    layout_.load(name_, config);
    const bool wrap = layout_.wrap;
    layout_.wrap = wasWrapped;
    setWrap(wrap);
}

void TextViewModel::storeLayout(ConfigStore& config) const {
    layout_.store(name_, config);
}

void TextViewModel::setTabWidth(int width) {
    layout_.tabWidth = std::max(0, width);
}

std::optional<QString> TextViewModel::normalized(QStringView text) const {
    if (!text.contains(u'\r') && !text.contains(u'\t')) {
        return std::nullopt;
    }
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\t') {
            result.append(QString(layout_.tabWidth, u' '));
        } else if (c != u'\r') {
            result.append(c);
        }
    }
    return result;
}

void TextViewModel::addLength(int length) {
    ++lengthCounts_[length];
}

void TextViewModel::removeLength(int length) {
    auto it = lengthCounts_.find(length);
    if (it != lengthCounts_.end() && --it->second == 0) {
        lengthCounts_.erase(it);
    }
}

qint64 TextViewModel::rowsOf(int length) const {
    return length <= 0 ? 1 : (length - 1) / columns_ + 1;
}

void TextViewModel::storeLine(QStringView text, int index, int tag) {
    const std::optional<QString> changed = normalized(text);
    const QStringView stored = changed ? QStringView(*changed) : text;
    lines_.insert(index, stored, tag);
    addLength(static_cast<int>(stored.size()));
}

void TextViewModel::insertLine(const QString& text, int index, int tag) {
    index = std::clamp(index, 0, lineCount());
    const bool atEnd = index == lineCount();
    storeLine(text, index, tag);
    const int length = lines_.length(index);
    if (rowMapValid_) {
        if (atEnd) {
            rowStart_.push_back(rowStart_.back() + rowsOf(length));
        } else {
            rowMapValid_ = false;
        }
    }
    if (layout_.wrap && topLine_ == index) {
        topOffset_ = 0;
    }
    resetPositions();
    touch();
}

void TextViewModel::appendLineKeepingSelection(const QString& text, int tag) {
    storeLine(text, lineCount(), tag);
    const int length = lines_.length(lineCount() - 1);
    if (rowMapValid_) {
        rowStart_.push_back(rowStart_.back() + rowsOf(length));
    }
    touch();
}

void TextViewModel::deleteLine(int index) {
    if (lines_.empty()) {
        return;
    }
    index = std::clamp(index, 0, lineCount() - 1);
    removeLength(lines_.length(index));
    lines_.erase(index);
    rowMapValid_ = false;
    if (topLine_ >= lineCount()) {
        topLine_ = std::max(0, lineCount() - 1);
    }
    if (layout_.wrap && topLine_ >= index) {
        topOffset_ = 0;
    }
    resetPositions();
    touch();
}

void TextViewModel::clearLines() {
    lines_.clear();
    lengthCounts_.clear();
    rowStart_.assign(1, 0);
    topLine_ = 0;
    topOffset_ = 0;
    resetPositions();
    touch();
}

void TextViewModel::setTag(int line, int tag) {
    if (line < 0 || line >= lineCount()) {
        return;
    }
    if (tag == 4) {
        anchor_ = {line, 0};
        caret_ = {line, lines_.length(line)};
    } else if (tag >= 0 && tag <= 3) {
        lines_.setTag(line, tag);
    }
    touch();
}

void TextViewModel::setCodes(int line, QByteArrayView codes) {
    if (line < 0 || line >= lineCount()) {
        return;
    }
    lines_.setCodes(line, codes);
    touch();
}

void TextViewModel::trimToLineCount(int maxLines) {
    const int excess = lineCount() - std::max(0, maxLines);
    if (excess <= 0) {
        return;
    }
    for (int i = 0; i < excess; ++i) {
        removeLength(lines_.length(i));
        if (rowMapValid_) {
            rowStart_.pop_front();
        }
    }
    lines_.removeFront(excess);
    for (TextPos* pos : {&anchor_, &caret_, &find_}) {
        pos->line -= excess;
        if (pos->line < 0) {
            *pos = {};
        }
    }
    topLine_ -= excess;
    if (topLine_ < 0) {
        topLine_ = 0;
        if (layout_.wrap) {
            topOffset_ = 0;
        }
    }
    touch();
}

void TextViewModel::setClientSize(int width, int height) {
    // A view scrolled down to the end goes on showing it, whether it grew or shrank; one at the
    // top stays at the top.
    const bool keepEnd = topRow() > 0 && showsEnd();
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
    rows_ = clientHeight_ / kRowHeight + 1;
    const int columns = std::max(1, clientWidth_ / kColumnWidth + (layout_.wrap ? 0 : 1));
    if (columns != columns_) {
        columns_ = columns;
        rowMapValid_ = false;
        if (layout_.wrap) {
            topOffset_ = topOffset_ / columns_ * columns_;
        }
    }
    rowsDirty_ = true;
    if (keepEnd) {
        setTopRow(lastTopRow());
    }
}

void TextViewModel::setWrap(bool wrap) {
    if (wrap == layout_.wrap) {
        return;
    }
    layout_.wrap = wrap;
    topOffset_ = 0;
    rowMapValid_ = false;
    columns_ = 0;  // forces the map to be rebuilt for the new column count
    setClientSize(clientWidth_, clientHeight_);
    touch();
}

void TextViewModel::ensureRowMap() {
    if (!layout_.wrap || rowMapValid_) {
        return;
    }
    rowStart_.assign(1, 0);
    qint64 row = 0;
    for (int line = 0; line < lineCount(); ++line) {
        row += rowsOf(lines_.length(line));
        rowStart_.push_back(row);
    }
    rowMapValid_ = true;
}

qint64 TextViewModel::totalRows() {
    if (!layout_.wrap) {
        return lineCount();
    }
    ensureRowMap();
    return rowStart_.back() - rowStart_.front();
}

qint64 TextViewModel::topRow() {
    if (!layout_.wrap) {
        return topLine_;
    }
    if (lines_.empty()) {
        return 0;
    }
    ensureRowMap();
    return rowStart_[topLine_] - rowStart_.front() + topOffset_ / columns_;
}

void TextViewModel::setTopRow(qint64 row) {
    row = std::max<qint64>(0, row);
    if (!layout_.wrap) {
        topLine_ = static_cast<int>(std::min<qint64>(row, std::max(0, lineCount() - 1)));
        return;
    }
    if (lines_.empty()) {
        topLine_ = topOffset_ = 0;
        return;
    }
    ensureRowMap();
    const qint64 absolute = std::min(rowStart_.front() + row, rowStart_.back() - 1);
    const auto next = std::upper_bound(rowStart_.begin(), rowStart_.end() - 1, absolute);
    topLine_ = static_cast<int>(next - rowStart_.begin()) - 1;
    topOffset_ = static_cast<int>((absolute - rowStart_[topLine_]) * columns_);
}

qint64 TextViewModel::lastTopRow() {
    return std::max<qint64>(0, totalRows() - rows_ + 1);
}

bool TextViewModel::showsEnd() {
    // The top cannot go below the last row, so a view taller than its text shows the end too.
    return topRow() >= std::min(lastTopRow(), std::max<qint64>(0, totalRows() - 1));
}

void TextViewModel::scrollToEnd() {
    setVerticalValue(clampInt(lastTopRow()));
}

ScrollBarState TextViewModel::verticalBar() {
    const qint64 top = topRow();
    return {clampInt(std::max(totalRows() - rows_ + 1, top)), rows_, clampInt(top)};
}

ScrollBarState TextViewModel::horizontalBar() const {
    if (layout_.wrap) {
        return {0, columns_, 0};
    }
    return {std::max(topOffset_, longest() - columns_ + 1), columns_, topOffset_};
}

void TextViewModel::setVerticalValue(int value) {
    const qint64 before = topRow();
    setTopRow(value);
    if (topRow() != before) {
        touch();
    }
}

void TextViewModel::setHorizontalValue(int value) {
    if (!layout_.wrap) {
        setFirstColumn(value);
    }
}

void TextViewModel::scrollRows(int delta) {
    const qint64 top = topRow();
    qint64 target = top + delta;
    if (delta > 0) {
        target = std::min(target, std::max(top, lastTopRow()));
    }
    setVerticalValue(clampInt(target));
}

void TextViewModel::scrollColumns(int delta) {
    if (layout_.wrap) {
        return;
    }
    int target = topOffset_ + delta;
    if (delta > 0) {
        target = std::min(target, std::max(topOffset_, longest() - columns_ + 1));
    }
    setFirstColumn(target);
}

void TextViewModel::setFirstColumn(int column) {
    column = std::max(0, column);
    if (layout_.wrap || column == topOffset_) {
        return;
    }
    topOffset_ = column;
    touch();
}

void TextViewModel::scrollTo(int line, int column, int length) {
    if (line < 0 || line >= lineCount()) {
        return;
    }
    const int fullRows = std::max(1, rows_ - 1);
    if (layout_.wrap) {
        ensureRowMap();
        const qint64 lineRow = rowStart_[line] - rowStart_.front();
        const qint64 first = lineRow + column / columns_;
        const qint64 last = lineRow + std::max(column, column + length - 1) / columns_;
        const qint64 top = topRow();
        if (first >= top && last < top + fullRows) {
            return;
        }
        setTopRow(first - 1);
        touch();
        return;
    }
    bool moved = false;
    if (line < topLine_ || line >= topLine_ + fullRows) {
        topLine_ = std::max(0, line - 1);
        moved = true;
    }
    const int fullColumns = std::max(1, columns_ - 1);
    if (column < topOffset_ || column + length > topOffset_ + fullColumns) {
        topOffset_ = std::max(0, column - columns_ / 5 - 1);
        if (column + length > topOffset_ + fullColumns) {
            topOffset_ = column;
        }
        moved = true;
    }
    if (moved) {
        touch();
    }
}

const std::vector<ViewRow>& TextViewModel::visibleRows() {
    if (!rowsDirty_) {
        return rowCache_;
    }
    rowCache_.clear();
    const auto [from, to] = std::minmax(anchor_, caret_);
    const bool selecting = hasSelection();
    int line = topLine_;
    int offset = layout_.wrap ? topOffset_ : 0;
    for (int k = 0; k < rows_; ++k) {
        ViewRow row;
        if (line < lineCount()) {
            const QStringView text = lines_.text(line);
            const int start = layout_.wrap ? offset : topOffset_;
            const qsizetype begin = std::min<qsizetype>(start, text.size());
            row.line = line;
            row.firstColumn = start;
            row.text = text.sliced(begin, std::min<qsizetype>(columns_, text.size() - begin));
            if (const QByteArrayView codes = lines_.codes(line); !codes.isEmpty()) {
                row.codes = codes.sliced(begin, row.text.size());
            }
            row.tag = lines_.tag(line);
            if (selecting && line >= from.line && line <= to.line) {
                const qint64 selFrom = line == from.line ? from.column : 0;
                const qint64 selTo = line == to.line ? to.column : INT_MAX;
                const qint64 size = row.text.size();
                const int a = static_cast<int>(std::clamp<qint64>(selFrom - start, 0, size));
                const int b = static_cast<int>(std::clamp<qint64>(selTo - start, 0, size));
                if (a < b) {
                    row.selectionStart = a;
                    row.selectionEnd = b;
                }
            }
            offset += columns_;
            if (!layout_.wrap || offset >= text.size()) {
                ++line;
                offset = 0;
            }
        }
        rowCache_.push_back(row);
    }
    rowsDirty_ = false;
    return rowCache_;
}

TextPos TextViewModel::positionAt(int row, int column) {
    if (lines_.empty()) {
        return {};
    }
    const std::vector<ViewRow>& rows = visibleRows();
    const ViewRow& hit = rows[std::clamp<std::size_t>(std::max(0, row), 0, rows.size() - 1)];
    const int line = hit.line < 0 ? lineCount() - 1 : hit.line;
    const int start = hit.line < 0 ? firstColumn() : hit.firstColumn;
    const int offset = std::clamp(column, 0, layout_.wrap ? columns_ : INT_MAX - start);
    return clamped({line, start + offset});
}

TextPos TextViewModel::clamped(TextPos pos) const {
    if (lines_.empty()) {
        return {};
    }
    pos.line = std::clamp(pos.line, 0, lineCount() - 1);
    pos.column = std::clamp(pos.column, 0, lines_.length(pos.line));
    return pos;
}

void TextViewModel::setSelection(TextPos anchor, TextPos caret) {
    anchor = clamped(anchor);
    caret = clamped(caret);
    if (anchor == anchor_ && caret == caret_) {
        return;
    }
    anchor_ = anchor;
    caret_ = caret;
    touch();
}

void TextViewModel::selectAll() {
    if (lines_.empty()) {
        return;
    }
    setSelection({0, 0}, {lineCount() - 1, lines_.length(lineCount() - 1)});
}

QString TextViewModel::selectedText() const {
    if (!hasSelection()) {
        return {};
    }
    const TextPos anchor = clamped(anchor_);
    const TextPos caret = clamped(caret_);
    const auto [from, to] = std::minmax(anchor, caret);
    if (from.line == to.line) {
        return lines_.text(from.line).mid(from.column, to.column - from.column).toString();
    }
    QString text = lines_.text(from.line).mid(from.column).toString();
    for (int line = from.line + 1; line < to.line; ++line) {
        text += QStringLiteral("\r\n");
        text += lines_.text(line);
    }
    text += QStringLiteral("\r\n");
    text += lines_.text(to.line).left(to.column);
    return text;
}

bool TextViewModel::findNext(const QString& text, MatchCase matchCase) {
    if (text.isEmpty() || lines_.empty()) {
        return false;
    }
    const Qt::CaseSensitivity sensitivity =
        matchCase == MatchCase::Yes ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const TextPos from = clamped(find_);
    for (int line = from.line; line < lineCount(); ++line) {
        const qsizetype at =
            lines_.text(line).indexOf(text, line == from.line ? from.column : 0, sensitivity);
        if (at >= 0) {
            const int start = static_cast<int>(at);
            const int length = static_cast<int>(text.size());
            anchor_ = {line, start};
            caret_ = find_ = {line, start + length};
            scrollTo(line, start, length);
            touch();
            return true;
        }
    }
    return false;
}

void TextViewModel::resetPositions() {
    anchor_ = caret_ = find_ = {};
}

void TextViewModel::touch() {
    rowsDirty_ = true;
    emit changed();
}
