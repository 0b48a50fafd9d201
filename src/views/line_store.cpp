#include "views/line_store.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kTagMask = 0x07;
constexpr std::uint8_t kColoured = 0x80;

}  // namespace

qsizetype LineStore::Block::end(int line) const {
    return line + 1 < lines() ? qsizetype(starts[size_t(line) + 1]) : text.size();
}

void LineStore::Block::insert(int line, QStringView lineText, std::uint8_t lineFlags) {
    const qsizetype at = line < lines() ? begin(line) : text.size();
    const auto length = quint32(lineText.size());
    text.insert(at, lineText);
    if (!codes.isEmpty())
        codes.insert(at, lineText.size(), '\0');
    starts.insert(starts.begin() + line, quint32(at));
    for (size_t i = size_t(line) + 1; i < starts.size(); ++i)
        starts[i] += length;
    flags.insert(flags.begin() + line, lineFlags);
}

void LineStore::Block::erase(int first, int count) {
    const qsizetype from = begin(first);
    const qsizetype to = end(first + count - 1);
    text.remove(from, to - from);
    if (!codes.isEmpty())
        codes.remove(from, to - from);
    starts.erase(starts.begin() + first, starts.begin() + first + count);
    flags.erase(flags.begin() + first, flags.begin() + first + count);
    for (size_t i = size_t(first); i < starts.size(); ++i)
        starts[i] -= quint32(to - from);
}

void LineStore::rebuildIndex() const {
    blockFirst_.clear();
    qint64 first = removed_;
    for (const Block& block : blocks_) {
        blockFirst_.push_back(first);
        first += block.lines();
    }
    indexValid_ = true;
}

LineStore::Place LineStore::locate(int index) const {
    if (!indexValid_)
        rebuildIndex();
    const qint64 absolute = removed_ + index;
    const auto after = std::upper_bound(blockFirst_.begin(), blockFirst_.end(), absolute);
    const int block = int(after - blockFirst_.begin()) - 1;
    return {block, int(absolute - blockFirst_[size_t(block)])};
}

QStringView LineStore::text(int index) const {
    const Place place = locate(index);
    const Block& block = blocks_[size_t(place.block)];
    const qsizetype begin = block.begin(place.line);
    return QStringView(block.text).sliced(begin, block.end(place.line) - begin);
}

int LineStore::tag(int index) const {
    const Place place = locate(index);
    return blocks_[size_t(place.block)].flags[size_t(place.line)] & kTagMask;
}

QByteArrayView LineStore::codes(int index) const {
    const Place place = locate(index);
    const Block& block = blocks_[size_t(place.block)];
    if ((block.flags[size_t(place.line)] & kColoured) == 0)
        return {};
    const qsizetype begin = block.begin(place.line);
    return QByteArrayView(block.codes).sliced(begin, block.end(place.line) - begin);
}

void LineStore::append(QStringView lineText, int tag) {
    if (blocks_.empty() || blocks_.back().lines() >= kLinesPerBlock) {
        // A full block stays as it is: give back what its buffers reserved for growth.
        if (!blocks_.empty()) {
            blocks_.back().text.squeeze();
            blocks_.back().codes.squeeze();
        }
        if (indexValid_)
            blockFirst_.push_back(removed_ + count_);
        blocks_.emplace_back();
    }
    Block& block = blocks_.back();
    block.insert(block.lines(), lineText, std::uint8_t(tag) & kTagMask);
    ++count_;
}

void LineStore::insert(int index, QStringView lineText, int tag) {
    if (index >= count_) {
        append(lineText, tag);
        return;
    }
    const Place place = locate(index);
    blocks_[size_t(place.block)].insert(place.line, lineText, std::uint8_t(tag) & kTagMask);
    ++count_;
    splitIfFull(place.block);
    indexValid_ = false;
}

void LineStore::splitIfFull(int index) {
    Block& block = blocks_[size_t(index)];
    if (block.lines() < 2 * kLinesPerBlock)
        return;
    const int half = block.lines() / 2;
    Block second;
    for (int line = half; line < block.lines(); ++line) {
        const qsizetype begin = block.begin(line);
        second.insert(second.lines(),
                      QStringView(block.text).sliced(begin, block.end(line) - begin),
                      block.flags[size_t(line)]);
    }
    if (!block.codes.isEmpty())
        second.codes = block.codes.sliced(block.begin(half));
    block.erase(half, block.lines() - half);
    blocks_.insert(blocks_.begin() + index + 1, std::move(second));
}

void LineStore::erase(int index) {
    const Place place = locate(index);
    Block& block = blocks_[size_t(place.block)];
    block.erase(place.line, 1);
    if (block.lines() == 0)
        blocks_.erase(blocks_.begin() + place.block);
    --count_;
    indexValid_ = false;
}

void LineStore::removeFront(int count) {
    count = std::min(count, count_);
    while (count > 0) {
        Block& front = blocks_.front();
        const int taken = std::min(count, front.lines());
        if (taken == front.lines()) {
            blocks_.pop_front();
            if (indexValid_)
                blockFirst_.pop_front();
        } else {
            front.erase(0, taken);
            if (indexValid_)
                blockFirst_.front() += taken;
        }
        removed_ += taken;
        count_ -= taken;
        count -= taken;
    }
}

void LineStore::clear() {
    blocks_.clear();
    blockFirst_.clear();
    indexValid_ = true;
    removed_ = 0;
    count_ = 0;
}

void LineStore::setTag(int index, int tag) {
    const Place place = locate(index);
    std::uint8_t& flags = blocks_[size_t(place.block)].flags[size_t(place.line)];
    flags = std::uint8_t((flags & ~kTagMask) | (tag & kTagMask));
}

void LineStore::setCodes(int index, QByteArrayView lineCodes) {
    const Place place = locate(index);
    Block& block = blocks_[size_t(place.block)];
    std::uint8_t& flags = block.flags[size_t(place.line)];
    if (lineCodes.isEmpty()) {
        flags &= std::uint8_t(~kColoured);
        return;
    }
    if (block.codes.isEmpty())
        block.codes = QByteArray(block.text.size(), '\0');
    const qsizetype begin = block.begin(place.line);
    const qsizetype length = block.end(place.line) - begin;
    const qsizetype copied = std::min(length, lineCodes.size());
    std::copy_n(lineCodes.data(), copied, block.codes.data() + begin);
    std::fill_n(block.codes.data() + begin + copied, length - copied, '\0');
    flags |= kColoured;
}

qsizetype LineStore::bytesHeld() const {
    qsizetype bytes = qsizetype(blockFirst_.size() * sizeof(qint64));
    for (const Block& block : blocks_) {
        bytes += qsizetype(sizeof(Block)) + block.text.capacity() * qsizetype(sizeof(QChar)) +
                 block.codes.capacity() + qsizetype(block.starts.capacity() * sizeof(quint32)) +
                 qsizetype(block.flags.capacity());
    }
    return bytes;
}
