#include "browser/row_texts.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

// Large enough that the blocks' own overhead vanishes, small enough that the unused end of
// the last one stays cheap for a short card.
constexpr qsizetype kBlockChars = 16 * 1024;

}  // namespace

qsizetype RowTexts::add(QStringView text) {
    const qsizetype size = text.size();
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < size) {
        Block block;
        block.start = blocks_.empty() ? 0 : blocks_.back().start + blocks_.back().capacity;
        // A text longer than a block gets one of its own, of its size.
        block.capacity = std::max(kBlockChars, size);
        block.chars = std::make_unique_for_overwrite<char16_t[]>(std::size_t(block.capacity));
        blocks_.push_back(std::move(block));
    }
    Block& last = blocks_.back();
    std::copy(text.utf16(), text.utf16() + size, last.chars.get() + last.used);
    const qsizetype position = last.start + last.used;
    last.used += size;
    return position;
}

qsizetype RowTexts::addOnce(QStringView text) {
    const std::size_t hash = qHash(text);
    const auto [first, last] = once_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (run(it->second, text.size()) == text) {
            return it->second;
        }
    }
    const qsizetype position = add(text);
    once_.emplace(hash, position);
    return position;
}

qsizetype RowTexts::size() const {
    qsizetype total = 0;
    for (const Block& block : blocks_) {
        total += block.used;
    }
    return total;
}

QStringView RowTexts::run(qsizetype start, qsizetype count) const {
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), start,
        [](qsizetype position, const Block& block) { return position < block.start; });
    if (after == blocks_.begin() || count <= 0) {
        return {};
    }
    const Block& block = *(after - 1);
    const qsizetype offset = start - block.start;
    if (offset + count > block.used) {
        return {};
    }
    return QStringView(block.chars.get() + offset, count);
}
