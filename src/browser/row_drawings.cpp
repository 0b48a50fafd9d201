#include "browser/row_drawings.h"

#include "browser/row_texts.h"

#include <QExplicitlySharedDataPointer>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

// The header of the heap block; the encoded drawings follow it. Every byte of it counts on a
// long card, so the room for more drawings is not kept but follows from the size: a block
// grows to a power of two and is exact once the row is done.
struct RowDrawings::Block {
    QExplicitlySharedDataPointer<RowTexts> texts;
    std::unique_ptr<std::vector<RowDrawingKind>> objects;
    int nextOrder = 0;
    std::uint32_t size : 31 = 0;
    std::uint32_t exact : 1 = 1;

    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    std::uint32_t capacity() const { return exact ? size : roomFor(size); }

    static std::uint32_t roomFor(std::uint32_t size) { return std::bit_ceil(std::max(size, 16u)); }
    static Block* make(std::uint32_t capacity) {
        static_assert(sizeof(Block) <= 24);
        return new (::operator new(sizeof(Block) + capacity)) Block;
    }
    static void free(Block* block) {
        if (block != nullptr) {
            block->~Block();
            ::operator delete(block);
        }
    }
};

namespace {

// The first byte of a drawing: its kind and which of its parts follow.
enum Tag : std::uint8_t {
    kKindText = 0,
    kKindFill = 1,
    kKindObject = 2,
    kKindMask = 3,
    kTraced = 1 << 2,
    kMoved = 1 << 3,      // else it did not move
    kAtOrigin = 1 << 4,   // else its place follows
    kClipRooted = 1 << 5  // the clip starts at the row's origin: only its size follows
};

// Longer than any one drawing's encoding.
constexpr int kMaxDrawingBytes = 96;

// Pointers into the heap lie close together: one is kept as its distance from this byte,
// which takes half its bytes or less and comes back exactly wherever it points. The byte stays
// for the run.
std::uintptr_t heapAnchor() {
    static const char* const anchor = new char;
    return std::uintptr_t(anchor);
}

class Writer {
public:
    void number(std::uint64_t value) {
        while (value >= 0x80) {
            bytes_[size_++] = std::uint8_t(value | 0x80);
            value >>= 7;
        }
        bytes_[size_++] = std::uint8_t(value);
    }
    void signedNumber(std::int64_t value) {
        number((std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63));
    }
    void point(QPoint p) {
        signedNumber(p.x());
        signedNumber(p.y());
    }
    void size(int width, int height) {
        signedNumber(width);
        signedNumber(height);
    }
    void rect(const QRect& r) {
        point(r.topLeft());
        size(r.width(), r.height());
    }
    void pointer(const void* p) { signedNumber(std::int64_t(std::uintptr_t(p) - heapAnchor())); }
    const std::uint8_t* data() const { return bytes_; }
    std::uint32_t count() const { return std::uint32_t(size_); }

private:
    std::uint8_t bytes_[kMaxDrawingBytes] = {};
    int size_ = 0;
};

class Reader {
public:
    explicit Reader(const std::uint8_t* bytes) : at_(bytes) {}
    const std::uint8_t* position() const { return at_; }
    std::uint8_t byte() { return *at_++; }
    std::uint64_t number() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = *at_++;
            value |= std::uint64_t(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                return value;
            }
        }
    }
    std::int64_t signedNumber() {
        const std::uint64_t value = number();
        return std::int64_t(value >> 1) ^ -std::int64_t(value & 1);
    }
    int integer() { return int(signedNumber()); }
    QPoint point() {
        const int x = integer();
        return QPoint(x, integer());
    }
    QRect rect(QPoint topLeft) {
        const int width = integer();
        return QRect(topLeft, QSize(width, integer()));
    }
    template <typename T>
    const T* pointer() {
        return reinterpret_cast<const T*>(heapAnchor() + std::uint64_t(signedNumber()));
    }

private:
    const std::uint8_t* at_;
};

}  // namespace

RowDrawings::RowDrawings(const RowDrawings& other) {
    if (other.block_ == nullptr) {
        return;
    }
    block_ = Block::make(other.block_->size);
    block_->texts = other.block_->texts;
    if (other.block_->objects) {
        block_->objects = std::make_unique<std::vector<RowDrawingKind>>(*other.block_->objects);
    }
    block_->nextOrder = other.block_->nextOrder;
    block_->size = other.block_->size;
    std::memcpy(block_->bytes(), other.block_->bytes(), other.block_->size);
}

RowDrawings& RowDrawings::operator=(const RowDrawings& other) {
    if (this != &other) {
        *this = RowDrawings(other);
    }
    return *this;
}

RowDrawings& RowDrawings::operator=(RowDrawings&& other) noexcept {
    if (this != &other) {
        Block::free(std::exchange(block_, std::exchange(other.block_, nullptr)));
    }
    return *this;
}

RowDrawings::~RowDrawings() {
    Block::free(block_);
}

bool RowDrawings::empty() const {
    return block_ == nullptr || block_->size == 0;
}

int RowDrawings::nextOrder() const {
    return block_ != nullptr ? block_->nextOrder : 0;
}

void RowDrawings::reserveOrders(int next) {
    if (next > nextOrder()) {
        reserve(block_ != nullptr ? block_->size : 0);
        block_->nextOrder = next;
    }
}

void RowDrawings::reserve(std::uint32_t size) {
    if (block_ != nullptr && block_->capacity() >= size) {
        return;
    }
    // Most rows take one drawing and are then done: the first block fits it exactly.
    if (block_ == nullptr) {
        block_ = Block::make(size);
        return;
    }
    Block* grown = Block::make(Block::roomFor(size));
    grown->texts = std::move(block_->texts);
    grown->objects = std::move(block_->objects);
    grown->nextOrder = block_->nextOrder;
    grown->size = block_->size;
    grown->exact = 0;
    std::memcpy(grown->bytes(), block_->bytes(), block_->size);
    Block::free(block_);
    block_ = grown;
}

void RowDrawings::appendBytes(const std::uint8_t* bytes, std::uint32_t count) {
    const std::uint32_t size = block_ == nullptr ? count : block_->size + count;
    reserve(size);
    std::memcpy(block_->bytes() + block_->size, bytes, count);
    // An exact block only ever receives as much as it was made for.
    block_->size = size;
}

void RowDrawings::shrink() {
    if (block_ != nullptr && !block_->exact) {
        RowDrawings exact(*this);
        *this = std::move(exact);
    }
}

void RowDrawings::append(const RowDrawing& drawing) {
    Writer out;
    const auto* text = std::get_if<RowText>(&drawing.what);
    const auto* fill = std::get_if<RowFill>(&drawing.what);
    std::uint8_t tag = text != nullptr ? kKindText : fill != nullptr ? kKindFill : kKindObject;
    if (drawing.traced) {
        tag |= kTraced;
    }
    if (!drawing.moved.isNull()) {
        tag |= kMoved;
    }
    if (drawing.at.isNull()) {
        tag |= kAtOrigin;
    }
    if (drawing.clip.topLeft().isNull()) {
        tag |= kClipRooted;
    }
    out.number(tag);
    out.signedNumber(drawing.order);
    if ((tag & kAtOrigin) == 0) {
        out.point(drawing.at);
    }
    if ((tag & kMoved) != 0) {
        out.point(drawing.moved);
    }
    if ((tag & kClipRooted) == 0) {
        out.point(drawing.clip.topLeft());
    }
    out.size(drawing.clip.width(), drawing.clip.height());
    const bool ownTexts = block_ != nullptr && block_->texts;
    if (text != nullptr) {
        qsizetype start = text->start;
        if (ownTexts && block_->texts.data() != text->texts && text->texts != nullptr) {
            // A run from another card's store: its characters join this row's store.
            start = block_->texts->add(text->texts->run(text->start, text->count));
        }
        out.number(std::uint64_t(start));
        out.number(std::uint32_t(text->count));
        out.pointer(text->font);
    } else if (fill != nullptr) {
        out.rect(fill->area);
        out.signedNumber(fill->colour);
    } else {
        const bool hasObjects = block_ != nullptr && block_->objects;
        out.number(hasObjects ? block_->objects->size() : 0);
    }
    appendBytes(out.data(), out.count());
    if (drawing.order >= block_->nextOrder && drawing.order < std::numeric_limits<int>::max()) {
        block_->nextOrder = drawing.order + 1;
    }
    if (text != nullptr && !ownTexts) {
        block_->texts = QExplicitlySharedDataPointer<RowTexts>(text->texts);
    }
    if (text == nullptr && fill == nullptr) {
        if (!block_->objects) {
            block_->objects = std::make_unique<std::vector<RowDrawingKind>>();
        }
        block_->objects->push_back(drawing.what);
    }
}

std::vector<RowDrawing> RowDrawings::decoded() const {
    std::vector<RowDrawing> drawings;
    if (block_ == nullptr) {
        return drawings;
    }
    Reader in(block_->bytes());
    const std::uint8_t* end = block_->bytes() + block_->size;
    while (in.position() < end) {
        RowDrawing drawing;
        const std::uint8_t tag = in.byte();
        drawing.order = in.integer();
        drawing.traced = (tag & kTraced) != 0;
        if ((tag & kAtOrigin) == 0) {
            drawing.at = in.point();
        }
        if ((tag & kMoved) != 0) {
            drawing.moved = in.point();
        }
        drawing.clip = in.rect((tag & kClipRooted) != 0 ? QPoint() : in.point());
        switch (tag & kKindMask) {
            case kKindText: {
                RowText text;
                text.texts = block_->texts.data();
                text.start = qsizetype(in.number());
                text.count = int(in.number());
                text.font = in.pointer<FontRecord>();
                drawing.what = text;
                break;
            }
            case kKindFill: {
                RowFill fill;
                fill.area = in.rect(in.point());
                fill.colour = in.integer();
                drawing.what = fill;
                break;
            }
            default:
                drawing.what = (*block_->objects)[std::size_t(in.number())];
                break;
        }
        drawings.push_back(std::move(drawing));
    }
    return drawings;
}

void RowDrawings::assign(const std::vector<RowDrawing>& drawings) {
    if (block_ != nullptr) {
        block_->size = 0;
        block_->objects.reset();
    }
    for (const RowDrawing& drawing : drawings) {
        append(drawing);
    }
}
