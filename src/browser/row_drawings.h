#pragma once

#include "config/style_values.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class FontRecord;
class FrameRecord;
class PictureOrText;
class RowTexts;
class TitleRecord;

// What the layout drew on a row. Rows keep these instead of pixels, so that a card costs
// memory in proportion to its text while only the rows shown are ever painted.
struct RowText {
    RowTexts* texts = nullptr;  // where the characters are kept, shared by the card's rows
    qsizetype start = 0;
    int count = 0;
    const FontRecord* font = nullptr;  // owned by the layout's style cache
};
// A picture in its box of margins and border; drawn at the size the layout chose.
struct RowPictureBox {
    QImage picture;  // converted for the device, shared by every place showing it
    QSize size;
    QRect box;  // the bordered rectangle; the picture sits inside the border
    LineRecord border;
    int fill = 0;
    QString text;  // what it shows to read: the text of a field drawn in place
};
// An animation frame drawn over a placed picture, replacing what was there.
struct RowFrameOver {
    QImage picture;
    QPoint at;
};
struct RowFill {
    QRect area;
    int colour = 0;
};
using RowDrawingKind =
    std::variant<RowText, std::shared_ptr<const RowPictureBox>, std::shared_ptr<const FrameRecord>,
                 std::shared_ptr<const TitleRecord>, RowFrameOver, RowFill,
                 std::shared_ptr<const PictureOrText>>;

struct RowDrawing {
    RowDrawingKind what;
    QPoint at;           // where it was drawn, before any later move of the content
    QPoint moved;        // how far the content moved since (alignment, hanging objects, pages)
    QRect clip;          // what of it stays visible, in row coordinates after the moves
    int order = 0;       // in the order of drawing; copies made by moves share it
    bool traced = true;  // false on the copies, so that the row's trace names it once
};

// A row's drawings, encoded exactly in one heap block: a long card holds a row per line of
// its text, and most rows hold a single text run, which takes a few bytes this way. Text runs
// and fills are encoded whole; pictures, frames, titles and animation frames, rare and
// shared, sit beside the bytes. Drawing appends; anything else decodes, changes and encodes.
class RowDrawings {
public:
    RowDrawings() = default;
    RowDrawings(const RowDrawings& other);
    RowDrawings& operator=(const RowDrawings& other);
    RowDrawings(RowDrawings&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    RowDrawings& operator=(RowDrawings&& other) noexcept;
    ~RowDrawings();

    bool empty() const;
    // The order the next drawing takes: past every order appended or reserved.
    int nextOrder() const;
    void reserveOrders(int next);
    void append(const RowDrawing& drawing);
    std::vector<RowDrawing> decoded() const;
    void assign(const std::vector<RowDrawing>& drawings);
    // Gives back the room kept for more drawings, once the row is done.
    void shrink();

private:
    struct Block;
    void reserve(std::uint32_t size);
    void appendBytes(const std::uint8_t* bytes, std::uint32_t count);

    Block* block_ = nullptr;
};
