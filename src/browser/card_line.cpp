/*
 * Keeps a card row as a list of recorded drawings rather than pixels. draw, drawFrameOver, copyIn
 * and repeatArea add entries, while shiftContent and moveArea rewrite the clips and offsets of the
 * entries already there. paintPicture replays the list into a fresh image on demand. trace and
 * shownLines read back only the drawings marked traced, sorted by their order. Each method that
 * changes the row calls changed, which stamps it with a new version from a process-wide counter.
 * ensureRaster only sets the picture size, and pictureRect, which every clip is cut to, depends on
 * that size.
 */
#include "browser/card_line.h"

#include "browser/row_texts.h"
#include "browser/title_record.h"
#include "config/font_record.h"
#include "config/frame_record.h"
#include "config/picture_or_text.h"
#include "config/skin_paint.h"
#include "images/picture.h"

#include <QPainter>

#include <algorithm>
#include <atomic>

namespace {

// Rounds up to a multiple of step; for example roundUp(70, 64) gives 128.
int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// The atomic increment gives each caller a distinct value, even when rows on different threads
// change at once.
std::uint64_t nextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// The parts of rect outside cut: at most four rectangles.
std::vector<QRect> outside(const QRect& rect, const QRect& cut) {
    // When rect and cut do not overlap, the whole of rect comes back as the only part.
    const QRect inside = rect & cut;
    if (inside.isEmpty()) {
        return {rect};
    }
    std::vector<QRect> parts;
    const auto add = [&parts](const QRect& part) {
        if (!part.isEmpty()) {
            parts.push_back(part);
        }
    };
    // The top and bottom bands span the full width of rect; the side bands cover only the rows of
    // inside, so no two parts overlap. For example, rect 100x20 at (0,0) with cut 10x5 at (30,5)
    // gives top 100x5, bottom 100x10 at y=10, left 30x5 and right 60x5.
    add(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), inside.top() - 1)));
    add(QRect(QPoint(rect.left(), inside.bottom() + 1), QPoint(rect.right(), rect.bottom())));
    add(QRect(QPoint(rect.left(), inside.top()), QPoint(inside.left() - 1, inside.bottom())));
    add(QRect(QPoint(inside.right() + 1, inside.top()), QPoint(rect.right(), inside.bottom())));
    return parts;
}

// The caller has already clipped the painter and translated it by the drawing's moved offset, so
// at is in the drawing's original coordinates.
void paintDrawing(QPainter& painter, const RowDrawing& drawing) {
    const QPoint at = drawing.at;
    if (const auto* text = std::get_if<RowText>(&drawing.what)) {
        // A text without a font or without its string source paints nothing.
        if (text->font != nullptr && text->texts != nullptr) {
            text->font->drawText(painter, at.x(), at.y(),
                                 text->texts->run(text->start, text->count).toString(),
                                 text->count);
        }
    } else if (const auto* box = std::get_if<std::shared_ptr<const RowPictureBox>>(&drawing.what)) {
        const RowPictureBox& b = **box;
        paintBox(painter, b.box.x(), b.box.y(), b.box.width(), b.box.height(), b.border.line,
                 b.border.color, b.border.bcolor, b.fill);
        // The picture sits inside the border, and a negative line width counts as no border.
        const int borderWidth = std::max(0, b.border.line);
        const QPoint place = b.box.topLeft() + QPoint(borderWidth, borderWidth);
        if (b.picture.size() == b.size) {
            painter.drawImage(place, b.picture);
        } else {
            // Scaled only when shown: a size the deck claims costs nothing until then.
            painter.drawImage(
                place, b.picture.scaled(b.size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    } else if (const auto* frame = std::get_if<std::shared_ptr<const FrameRecord>>(&drawing.what)) {
        (*frame)->paint(painter, at.x(), at.y());
    } else if (const auto* title = std::get_if<std::shared_ptr<const TitleRecord>>(&drawing.what)) {
        (*title)->drawTitle(painter);
    } else if (const auto* over = std::get_if<RowFrameOver>(&drawing.what)) {
        // Source mode replaces the pixels underneath, so a frame's transparent parts clear the
        // previous frame instead of blending over it; the restore in paintPicture resets the mode
        // afterwards.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(over->at, over->picture);
    } else if (const auto* fill = std::get_if<RowFill>(&drawing.what)) {
        painter.fillRect(fill->area, skinColor(fill->colour));
    } else if (const auto* mark =
                   std::get_if<std::shared_ptr<const PictureOrText>>(&drawing.what)) {
        (*mark)->paint(painter, at.x(), at.y());
    }
}

}  // namespace

// A long card holds one per line of its text.
static_assert(sizeof(CardLine) <= 64);

void CardLine::changed() {
    version = nextVersion();
}

// Clamped first, and both limits are multiples of their steps, so rounding up cannot pass
// kMaxRowWidth or kMaxRowHeight. On an empty row, 70 x 10 becomes 128 x 16.
void CardLine::ensureRaster(int width, int height) {
    width = std::clamp(width, 1, kMaxRowWidth);
    height = std::clamp(height, 1, kMaxRowHeight);
    // The picture never shrinks, and the version stays the same when it already covers the size.
    if (pictureWidth >= width && pictureHeight >= height) {
        return;
    }
    pictureWidth = std::max(pictureWidth, roundUp(width, 64));
    pictureHeight = std::max(pictureHeight, roundUp(height, 16));
    changed();
}

void CardLine::shiftContent(int dx, int dy) {
    // A row with no picture yet has nothing to shift, and a zero move changes nothing.
    if (pictureWidth == 0 || (dx == 0 && dy == 0)) {
        return;
    }
    // Grows the picture to hold the content at its new place; a negative result is clamped to 1
    // inside ensureRaster.
    ensureRaster(usedWidth + dx, height + dy);
    const QRect whole = pictureRect();
    // The drawings are edited as a decoded copy and written back with assign. Clips are cut to the
    // picture, so content pushed past its edge is dropped.
    std::vector<RowDrawing> drawings = drawings_.decoded();
    for (RowDrawing& drawing : drawings) {
        drawing.moved += QPoint(dx, dy);
        drawing.clip = drawing.clip.translated(dx, dy) & whole;
    }
    drawings_.assign(drawings);
    // The running totals let a picture redrawn later in place, such as an animation frame, follow
    // the content.
    shiftedX += dx;
    shiftedY += dy;
    changed();
}

// Splits each drawing: the parts of its clip outside emptied stay where they are, and the part
// inside from moves by dx. Only one piece keeps the traced flag, either the first kept piece or,
// when no piece is kept, the moved piece, so trace and shownLines report the drawing once.
void CardLine::moveArea(const QRect& from, const QRect& emptied, int dx) {
    const QRect whole = pictureRect();
    std::vector<RowDrawing> kept;
    std::vector<RowDrawing> moved;
    for (const RowDrawing& drawing : drawings_.decoded()) {
        bool traced = drawing.traced;
        for (const QRect& part : outside(drawing.clip, emptied)) {
            RowDrawing piece = drawing;
            piece.clip = part;
            piece.traced = traced;
            traced = false;
            kept.push_back(std::move(piece));
        }
        RowDrawing piece = drawing;
        piece.clip = (drawing.clip & from).translated(dx, 0) & whole;
        piece.moved += QPoint(dx, 0);
        piece.traced = traced;
        // A moved piece with an empty clip is still kept when it carries the traced flag, so its
        // text stays readable although nothing of it is painted.
        if (!piece.clip.isEmpty() || piece.traced) {
            moved.push_back(std::move(piece));
        }
    }
    // The moved pieces are appended after the kept ones.
    kept.insert(kept.end(), std::make_move_iterator(moved.begin()),
                std::make_move_iterator(moved.end()));
    drawings_.assign(kept);
    changed();
}

// Unlike moveArea, the originals stay in place. A background fill clears the target first, and the
// copies are untraced so their text is not read twice.
void CardLine::repeatArea(const QRect& from, int dx) {
    const QRect whole = pictureRect();
    // Decoded before the fill is added, so the fill itself is not copied.
    const std::vector<RowDrawing> drawings = drawings_.decoded();
    draw(RowFill{from.translated(dx, 0) & whole, background});
    for (RowDrawing piece : drawings) {
        piece.clip = (piece.clip & from).translated(dx, 0) & whole;
        if (piece.clip.isEmpty()) {
            continue;
        }
        piece.moved += QPoint(dx, 0);
        piece.traced = false;
        drawings_.append(piece);
    }
    changed();
}

void CardLine::draw(RowDrawingKind what, QPoint at) {
    draw(std::move(what), at, pictureRect());
}

void CardLine::draw(RowDrawingKind what, QPoint at, const QRect& within) {
    // Fills are untraced because they show nothing to read.
    const int order = nextOrder();
    const bool traced = !std::holds_alternative<RowFill>(what);
    drawings_.append(
        RowDrawing{std::move(what), at, QPoint(), pictureRect() & within, order, traced});
    changed();
}

// Only a frame at exactly the same position and size is dropped; a frame of a different size stays
// underneath. The new frame is untraced and takes the next order.
void CardLine::drawFrameOver(const QImage& picture, QPoint at) {
    const QRect place(at, picture.size());
    std::vector<RowDrawing> drawings = drawings_.decoded();
    std::erase_if(drawings, [&place](const RowDrawing& drawing) {
        const auto* over = std::get_if<RowFrameOver>(&drawing.what);
        return over != nullptr && QRect(over->at, over->picture.size()) == place;
    });
    drawings.push_back(RowDrawing{RowFrameOver{picture, at}, QPoint(), QPoint(), pictureRect(),
                                  nextOrder(), false});
    drawings_.assign(drawings);
    changed();
}

void CardLine::copyIn(const CardLine& from, QPoint at, const QRect& clip) {
    const QRect area = clip & pictureRect();
    const int firstOrder = nextOrder();
    for (const RowDrawing& drawing : from.drawings_.decoded()) {
        RowDrawing piece = drawing;
        piece.moved += at;
        piece.clip = drawing.clip.translated(at) & area;
        // The cell's drawings keep their order among themselves, after what the row holds.
        piece.order = firstOrder + drawing.order;
        // Traced pieces are kept even when fully clipped away, so the cell's text still reads.
        if (!piece.clip.isEmpty() || piece.traced) {
            drawings_.append(piece);
        }
    }
    // Reserves the orders the copies used, so later drawings on this row come after them.
    drawings_.reserveOrders(firstOrder + from.nextOrder());
    changed();
}

// x is the offset into the row; the image always has the full picture height and is at least 1 x
// 1.
QImage CardLine::paintPicture(int x, int width) const {
    QImage picture(std::max(1, width), std::max(1, pictureHeight), kPictureFormat);
    picture.fill(skinColor(background));
    QPainter painter(&picture);
    const QRect area = picture.rect();
    for (const RowDrawing& drawing : drawings_.decoded()) {
        const QRect clip = drawing.clip.translated(-x, 0) & area;
        if (clip.isEmpty()) {
            continue;
        }
        // Save and restore keep each drawing's clip, translation and composition mode from
        // reaching the next drawing.
        painter.save();
        painter.setClipRect(clip);
        painter.translate(drawing.moved.x() - x, drawing.moved.y());
        paintDrawing(painter, drawing);
        painter.restore();
    }
    return picture;
}

// The stable sort keeps the stored sequence among equal orders; sorting is needed because moveArea
// and repeatArea append pieces that keep their old order.
std::vector<RowDrawing> CardLine::tracedDrawings() const {
    std::vector<RowDrawing> traced = drawings_.decoded();
    std::erase_if(traced, [](const RowDrawing& drawing) { return !drawing.traced; });
    std::stable_sort(traced.begin(), traced.end(),
                     [](const RowDrawing& a, const RowDrawing& b) { return a.order < b.order; });
    return traced;
}

namespace {

// Something the row shows to read, where it stands on the row.
struct ShownPiece {
    QRect place;
    QString text;
};

// Adds the left and right margins to the sum of the per-character advances.
int advanceOf(QStringView text, const FontRecord& font) {
    const GlyphAdvances& advances = font.advances();
    int width = font.margin().left + font.margin().right;
    for (const QChar c : text) {
        width += advances.of(c);
    }
    return width;
}

// The pieces side by side on one line, left to right, a blank between two that stand apart.
QString joinLine(std::vector<const ShownPiece*>& line) {
    std::stable_sort(line.begin(), line.end(), [](const ShownPiece* a, const ShownPiece* b) {
        return a->place.left() < b->place.left();
    });
    QString out;
    int end = 0;
    for (const ShownPiece* piece : line) {
        if (piece->place.left() > end && !out.isEmpty() && !out.endsWith(u' ') &&
            !piece->text.startsWith(u' ')) {
            out += u' ';
        }
        out += piece->text;
        end = piece->place.left() + piece->place.width();
    }
    while (out.endsWith(u' ')) {
        out.chop(1);
    }
    return out;
}

}  // namespace

QStringList CardLine::shownLines() const {
    std::vector<ShownPiece> pieces;
    for (const RowDrawing& drawing : tracedDrawings()) {
        // at plus moved is where the drawing stands after every shift.
        const QPoint at = drawing.at + drawing.moved;
        if (const auto* text = std::get_if<RowText>(&drawing.what)) {
            if (text->texts != nullptr && text->font != nullptr) {
                const QStringView run = text->texts->run(text->start, text->count);
                // Measured as the layout measured it, so that texts drawn one after the other
                // meet exactly.
                pieces.push_back(
                    {QRect(at.x(), at.y(), advanceOf(run, *text->font), text->font->height()),
                     run.toString()});
            }
        } else if (const auto* box =
                       std::get_if<std::shared_ptr<const RowPictureBox>>(&drawing.what)) {
            // A box with empty text contributes nothing.
            if (!(*box)->text.isEmpty()) {
                pieces.push_back({(*box)->box.translated(drawing.moved), (*box)->text});
            }
        } else if (const auto* frame =
                       std::get_if<std::shared_ptr<const FrameRecord>>(&drawing.what)) {
            pieces.push_back({QRect(at, QSize((*frame)->outerWidth(), (*frame)->outerHeight())),
                              "[" + (*frame)->text().contents() + "]"});
        } else if (const auto* title =
                       std::get_if<std::shared_ptr<const TitleRecord>>(&drawing.what)) {
            // A title takes a 1x1 place at its point.
            pieces.push_back({QRect(at, QSize(1, 1)), (*title)->titleText()});
        }
    }
    // A table row's cells hold lines of their own one under the other: a piece starting above
    // the bottom of a line's first piece stands beside it.
    std::stable_sort(pieces.begin(), pieces.end(), [](const ShownPiece& a, const ShownPiece& b) {
        return a.place.top() < b.place.top();
    });
    QStringList lines;
    std::vector<const ShownPiece*> line;
    for (const ShownPiece& piece : pieces) {
        const QRect& first = line.empty() ? piece.place : line.front()->place;
        // For example, with a first piece at top 0 and height 12, a piece at top 11 joins the line
        // and a piece at top 12 starts a new one.
        if (piece.place.top() >= first.top() + first.height()) {
            lines << joinLine(line);
            line.clear();
        }
        line.push_back(&piece);
    }
    // The last line is always added, so a row with nothing to read gives one empty line.
    lines << joinLine(line);
    return lines;
}

// Pieces are joined without separators; fills and animation frames add nothing.
QString CardLine::trace() const {
    QString out;
    for (const RowDrawing& drawing : tracedDrawings()) {
        if (const auto* text = std::get_if<RowText>(&drawing.what)) {
            if (text->texts != nullptr) {
                out += text->texts->run(text->start, text->count);
            }
        } else if (const auto* box =
                       std::get_if<std::shared_ptr<const RowPictureBox>>(&drawing.what)) {
            // Uses the box's size field rather than the pixel size of its picture.
            out += QString("[img %1x%2]").arg((*box)->size.width()).arg((*box)->size.height());
        } else if (const auto* frame =
                       std::get_if<std::shared_ptr<const FrameRecord>>(&drawing.what)) {
            out += "[" + (*frame)->text().contents() + "]";
        } else if (const auto* title =
                       std::get_if<std::shared_ptr<const TitleRecord>>(&drawing.what)) {
            out += "[title " + (*title)->titleText() + "]";
        } else if (std::holds_alternative<std::shared_ptr<const PictureOrText>>(drawing.what)) {
            out += "[more]";
        }
    }
    return out;
}
