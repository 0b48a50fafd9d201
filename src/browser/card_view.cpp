/*
 * Lays out a card as a stack of rows, each a CardLine with its own raster, and paints and scrolls
 * that stack inside a view area left over by the header title and the scroll bars. A pen (pen_)
 * tracks the next free x and the last object's vertical box on the current row. addText,
 * placeObject and placeImage or placeFrame add content there and break to a new row when it does
 * not fit. Each of them returns the current row index or kStop, and finishLayout then stacks the
 * row tops and sets the scroll ranges. Live ranges limit a redraw to chosen rows. paint and the
 * scroll methods read the stacked rows, and every change of view is reported through the repaint
 * handler.
 */
#include "browser/card_view.h"

#include "browser/background_release.h"
#include "config/config_store.h"
#include "config/frame_record.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

namespace {

// Bit tested in vStyle_: when set, one scroll step is shortened so it stops at the edge of the
// next row instead of moving the full maximum step.
constexpr int kScrollStepToRow = 0x4;

}  // namespace

// Matches are exact and case-sensitive; any other text, the empty string included, gives
// PageByPage.
NoWrapType noWrapTypeFromText(const QString& text) {
    if (text == QLatin1String("none")) {
        return NoWrapType::None;
    }
    if (text == QLatin1String("hscroll")) {
        return NoWrapType::HScroll;
    }
    if (text == QLatin1String("running")) {
        return NoWrapType::Running;
    }
    if (text == QLatin1String("framed")) {
        return NoWrapType::Framed;
    }
    return NoWrapType::PageByPage;
}

// Every field read by resetRows must be set before it runs at the end, because it calls
// updateGeometry (title, bars, barSides_) and startRows (view_ width, background_, defaultFont_).
CardView::CardView(const PhoneConfig& config, QSize screenSize)
    : screen_(screenSize),
      cardTitle_(config, ":card"),
      defaultTitle_(config, ":card/default"),
      vScroll_(ScrollBarRecord::Orientation::Vertical, config.store(), ":card"),
      hScroll_(ScrollBarRecord::Orientation::Horizontal, config.store(), ":card"),
      marker_(config, ":p.nowrap.marker"),
      defaultFont_(config.defaultFont()) {
    const ConfigStore& store = config.store();
    cardTitle_.setWidth(screen_.width());
    defaultTitle_.setWidth(screen_.width());
    const int barBackground = store.getStyledInt(":card:bgcolor");
    vScroll_.setBackground(barBackground);
    hScroll_.setBackground(barBackground);
    vMaxStep_ = store.getStyledInt(":card:vscroll.maxstep");
    hMaxStep_ = store.getStyledInt(":card:hscroll.maxstep");
    vStyle_ = store.getStyledInt(":card:vscroll.style");
    barSides_ = configuredBarSides(vScroll_, hScroll_, screen_);
    vScroll_.setStep(vMaxStep_);
    hScroll_.setStep(hMaxStep_);
    markerVAlign_ = store.getInt("p.nowrap.marker.valign");
    background_ = defaultFont_.bgcolor();
    spaceBetweenStrings_ = store.getInt("p.space.between_strings");
    // Any nonzero setting keeps a space that falls at the start of a wrapped row; zero makes
    // addText drop it.
    spaceAfterBreak_ = store.getInt("p.space.after_break") != 0;
    noWrapType_ = noWrapTypeFromText(store.getString("p.nowrap.type"));
    resetRows();
}

// Builds a one-title-less sub-view width pixels wide and kMaxRowHeight tall, with at least one
// column and one allowed row. It has no scroll bars or title, so view_ is the whole area, and it
// starts from the same texts_ as card. It calls startRows directly instead of resetRows, so no
// geometry is computed.
CardView::CardView(const CardView& card, int width, int background, int maxRows)
    : screen_(std::max(1, width), kMaxRowHeight),
      defaultFont_(card.defaultFont_),
      background_(background),
      spaceBetweenStrings_(card.spaceBetweenStrings_),
      spaceAfterBreak_(card.spaceAfterBreak_),
      texts_(card.texts_),
      maxRows_(std::max(1, maxRows)) {
    view_ = QRect(QPoint(0, 0), screen_);
    startRows();
}

void CardView::setRepaintHandler(std::function<void(const QRect&)> handler) {
    repaintHandler_ = std::move(handler);
}

// Does nothing when no handler is set or the area is empty, so callers may pass an empty union.
void CardView::repaint(const QRect& area) const {
    if (repaintHandler_ && !area.isEmpty()) {
        repaintHandler_(area);
    }
}

// Only a Header title takes room above the view; other title types leave its full height to the
// bars and rows.
void CardView::updateGeometry() {
    const TitleRecord& title = activeTitle();
    const int header = title.type() == TitleRecord::Type::Header ? title.height() : 0;
    view_ = placeScreenBars(screen_, header, barSides_, vScroll_, hScroll_);
}

// The new row inherits width limit, background, font and both alignments; its top, height, content
// and used width start at their defaults.
CardLine CardView::newRowAfter(const CardLine& previous) const {
    CardLine line;
    line.widthLimit = previous.widthLimit;
    line.background = previous.background;
    line.font = previous.font;
    line.hAlign = previous.hAlign;
    line.vAlign = previous.vAlign;
    line.ensureRaster(line.widthLimit, 16);
    return line;
}

// std::exchange leaves rows_ empty, which startRows relies on when it pushes the single first row
// as row 0.
void CardView::resetRows() {
    releaseInBackground(std::exchange(rows_, {}));
    // The rows left behind keep the old texts as long as they need them.
    texts_.reset(new RowTexts);
    pictures_.clear();
    cardTitle_.setTitleText(QString());
    titled_ = false;
    hScrollPos_ = 0;
    vScrollPos_ = 0;
    vScroll_.setRange(0, 0, 0);
    hScroll_.setRange(0, 0, 0);
    // Must come before startRows, since the first row's width limit is taken from view_.
    updateGeometry();
    startRows();
}

// Clearing both live ranges to their defaults makes every row live again (see isLineLive), and the
// marquee is switched off.
void CardView::startRows() {
    CardLine first;
    first.widthLimit = view_.width();
    first.background = background_;
    first.font = &defaultFont_;
    first.ensureRaster(first.widthLimit, 16);
    rows_.push_back(std::move(first));
    currentRow_ = 0;
    pen_ = RowPen{};
    live1_ = RowRange{};
    live2_ = RowRange{};
    marqueeRow_ = -1;
    marqueeOffset_ = 0;
}

void CardView::setLiveRanges(RowRange first, RowRange second) {
    live1_ = first;
    live2_ = second;
}

// A first range of {-1, -1} means no partial redraw, so every row is live; the second range counts
// only when its first is not -1. Example: live1 {3, 5}, live2 {-1, -1}: row 4 is live, row 6 is
// not.
bool CardView::isLineLive(int row) const {
    if (live1_.first == -1 && live1_.last == -1) {
        return true;
    }
    const auto inside = [row](RowRange range) { return row >= range.first && row <= range.last; };
    return inside(live1_) || (live2_.first != -1 && inside(live2_));
}

bool CardView::isLineVisible(int row) const {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    const int y = rows_[row].top;
    // The row's height is the gap to the next row's top when there is one, else its own height.
    const int h = row + 1 < rowCount() ? rows_[row + 1].top - y : rows_[row].height;
    const int viewTop = vScrollPos_;
    const int viewBottom = vScrollPos_ + view_.height();
    if (y >= viewTop && y + h <= viewBottom) {
        return true;
    }
    // A row taller than a scroll step can never be seen whole; being partly in view counts.
    if (h + vMaxStep_ >= view_.height()) {
        return (y >= viewTop && y < viewBottom) || (y + h > viewTop && y + h <= viewBottom);
    }
    return false;
}

// A null font restores the default; the font it replaces is returned so the caller can put it
// back.
const FontRecord* CardView::setFont(const FontRecord* font) {
    const FontRecord* previous = cur().font;
    cur().font = font != nullptr ? font : &defaultFont_;
    return previous;
}

int CardView::setHAlign(int code) {
    cur().hAlign = code & kAlignHorizontalMask;
    return currentRow_;
}

int CardView::setVAlign(int code) {
    cur().vAlign = code & kAlignVerticalMask;
    return currentRow_;
}

// Negative pixels shrink the row; the result is kept between 0 and kMaxRowHeight. A row outside
// the live ranges is left alone and kStop returned.
int CardView::addLineSpace(int pixels) {
    if (!isLineLive(currentRow_)) {
        return kStop;
    }
    CardLine& line = cur();
    line.height = std::clamp(line.height + pixels, 0, kMaxRowHeight);
    line.ensureRaster(line.usedWidth, line.height);
    return currentRow_;
}

// Only rows with content and an alignment past kAlignLeft move. Example: a view 100 wide and 40
// used: right shifts by 59, center by 29. Nothing moves when the shift is not positive or the row
// is wider than the view. The pen moves with the content.
void CardView::alignRow(CardLine& line) {
    if (line.isEmpty() || line.hAlign <= kAlignLeft) {
        return;
    }
    const int width = view_.width();
    int shift = 0;
    if (line.hAlign == kAlignRight) {
        shift = width - line.usedWidth - 1;
    } else if (line.hAlign == kAlignCenter) {
        shift = (width - line.usedWidth) / 2 - 1;
    }
    if (shift <= 0 || line.usedWidth > width) {
        return;
    }
    line.shiftContent(shift, 0);
    line.usedWidth += shift;
    pen_.penX += shift;
}

// End of the width-sized page that holds the pen. Example: width 100 and penX 150 give 200; penX
// 200 is the start of a page, so it gives 300.
int CardView::pageEnd(const CardLine& line) const {
    const int width = std::max(1, line.widthLimit);
    return width * (pen_.penX / width + 1);
}

// Pads a row wider than the view to the end of its last page, so the next content starts on a page
// boundary; only Framed and PageByPage do this, and a row already ending on a boundary is left
// alone.
void CardView::finishWideRow(CardLine& line) {
    const int width = std::max(1, line.widthLimit);
    if (noWrapType_ != NoWrapType::Framed && noWrapType_ != NoWrapType::PageByPage) {
        return;
    }
    if (line.usedWidth % width == 0) {
        return;
    }
    // Example: width 100 and 250 used: the page starts at 200 and ends at 300, with 50 used.
    // Framed with right alignment shifts those 50 by 49, with center by 24.
    const int pageStart = line.usedWidth / width * width;
    const int end = pageStart + width;
    const int partial = line.usedWidth - pageStart;
    int shift = 0;
    if (noWrapType_ == NoWrapType::Framed) {
        if (line.hAlign == kAlignRight) {
            shift = width - partial - 1;
        } else if (line.hAlign == kAlignCenter) {
            shift = (width - partial) / 2 - 1;
        }
    }
    line.ensureRaster(end, line.height);
    if (shift > 0) {
        line.moveArea(QRect(pageStart, 0, partial, line.height),
                      QRect(pageStart, 0, width, line.pictureHeight), shift);
    }
    // The pen is set to the padded width, capped at kMaxRowWidth.
    line.usedWidth = std::min(end, kMaxRowWidth);
    pen_.penX = line.usedWidth;
}

// An empty row is not broken, so repeated breaks never stack blank rows.
int CardView::lineBreak(BreakSpacing spacing) {
    CardLine& line = cur();
    if (line.isEmpty()) {
        return currentRow_;
    }
    // Alignment and extra spacing are applied only to live rows; rows wider than the view are
    // page-padded instead of aligned.
    if (isLineLive(currentRow_)) {
        if (line.usedWidth > view_.width()) {
            finishWideRow(line);
        } else {
            alignRow(line);
            if (spacing == BreakSpacing::BetweenStrings) {
                line.height = std::min(line.height + spaceBetweenStrings_, kMaxRowHeight);
                line.ensureRaster(line.usedWidth, line.height);
            }
        }
    }
    line.settle();
    // Kept so that, when the following row is not live, the row moved onto still gets this row's
    // font.
    const FontRecord* font = line.font;
    // On the last row with maxRows_ already reached, no row is added and the current row stays the
    // same.
    if (currentRow_ + 1 == rowCount() && rowCount() >= maxRows_) {
        return kStop;
    }
    CardLine next = newRowAfter(line);
    if (currentRow_ + 1 == rowCount()) {
        rows_.push_back(std::move(next));
    } else if (!isLineLive(currentRow_ + 1)) {
        ++currentRow_;
        pen_ = RowPen{};
        cur().font = font;
        return kStop;
    } else {
        // A replaced row keeps the top of the row it replaces.
        next.top = rows_[currentRow_ + 1].top;
        rows_[currentRow_ + 1] = std::move(next);
    }
    ++currentRow_;
    pen_ = RowPen{};
    return currentRow_;
}

// pen_.objectTop and objectHeight hold the box of the previous object on the row, and vAlign
// places the new height against it; an unknown alignment puts it at 0. Example: bottom alignment,
// a previous box at 0 and 10 high, new height 16: y is -6, so the content moves down 6, the row
// grows by 6 and y becomes 0.
int CardView::objectRowY(CardLine& line, int height) {
    int y = 0;
    switch (line.vAlign) {
        case kAlignBottom:
            y = pen_.objectTop + pen_.objectHeight - height;
            break;
        case kAlignMiddle:
            y = (pen_.objectHeight - height) / 2 + pen_.objectTop;
            break;
        case kAlignTop:
            y = pen_.objectTop;
            break;
        default:
            break;
    }
    if (y < 0) {
        line.shiftContent(0, -y);
        line.height += -y;
        y = 0;
    }
    line.height = std::clamp(std::max(line.height, y + height), 0, kMaxRowHeight);
    pen_.objectTop = y;
    pen_.objectHeight = height;
    line.ensureRaster(line.usedWidth, line.height);
    return y;
}

// Returns how many characters from start fit before limit and writes their width, margins
// included, to width. A character whose advance would reach limit exactly does not fit. When not
// all fit, the break goes before the last space found, searching back from the first character
// that does not fit. Example: margins 0, every advance 6, penX 0, limit 30, text "ab cdef": five
// characters fit, 'd' does not, and the search finds the space at index 2, giving 2 characters and
// width 12.
int CardView::fitCount(const QString& text, int start, const FontRecord& font, int penX, int limit,
                       bool rowHasContent, int* width) const {
    const GlyphAdvances& advances = font.advances();
    const int margins = font.margin().left + font.margin().right;
    const int n = int(text.size()) - start;
    // Each character is measured once: the width of the characters that fit is what is drawn.
    int measured = margins;
    int i = 0;
    for (; i < n; ++i) {
        const int advance = advances.of(text[start + i]);
        if (penX + measured + advance >= limit) {
            break;
        }
        measured += advance;
    }
    if (i == n) {
        *width = measured;
        return n;
    }
    int fitting = measured;
    for (int j = i; j >= 1; --j) {
        if (text[start + j] == ' ') {
            *width = fitting;
            return j;
        }
        fitting -= advances.of(text[start + j - 1]);
    }
    // No space to break at on a row that already has content: nothing fits here, and the caller
    // breaks the row and tries again.
    if (rowHasContent) {
        *width = margins;
        return 0;
    }
    // A word wider than an empty row is cut; at least one character so the text moves on.
    if (i == 0) {
        *width = margins + advances.of(text[start]);
        return 1;
    }
    *width = measured;
    return i;
}

// A negative width means the run was not measured; it is then measured here, character by
// character, and cut so the pen stays below kMaxRowWidth. kept + start is the run's position in
// the stored texts, which RowText refers to instead of copying the characters.
int CardView::drawTextRun(const QString& text, qsizetype kept, int start, int count, int width,
                          const FontRecord& font) {
    CardLine& line = cur();
    if (count <= 0 || pen_.penX >= kMaxRowWidth) {
        return currentRow_;
    }
    if (width < 0 || pen_.penX + width >= kMaxRowWidth) {
        // Nothing past the widest row is kept, so nothing past it is measured or drawn.
        const GlyphAdvances& advances = font.advances();
        width = font.margin().left + font.margin().right;
        int drawn = 0;
        while (drawn < count && pen_.penX + width < kMaxRowWidth) {
            width += advances.of(text[start + drawn]);
            ++drawn;
        }
        count = drawn;
    }
    // Places the run by the font height against the previous object, which may grow the row or
    // shift its content down.
    const int y = objectRowY(line, font.height());
    line.ensureRaster(pen_.penX + width, line.height);
    line.draw(RowText{texts_.data(), kept + start, count, &font}, QPoint(pen_.penX, y));
    pen_.penX = std::min(pen_.penX + width, kMaxRowWidth);
    line.usedWidth = std::max(line.usedWidth, pen_.penX);
    return currentRow_;
}

// Draws text from the pen onward, wrapping by row width or, when kNoWrap is set, by page. A row
// outside the live ranges gives kStop at once.
int CardView::addText(const QString& text, int flags) {
    if (!isLineLive(currentRow_)) {
        return kStop;
    }
    const bool noWrap = (flags & kNoWrap) != 0;
    const bool partialRedraw = live1_.first != -1 || live1_.last != -1;
    // During a partial redraw the text is stored with addOnce instead of add; kept is where it
    // sits in the stored texts.
    const qsizetype kept = partialRedraw ? texts_->addOnce(text) : texts_->add(text);
    int position = 0;
    const int n = int(text.size());
    while (position < n) {
        CardLine& line = cur();
        const FontRecord& font = line.font != nullptr ? *line.font : defaultFont_;
        // HScroll and Running never wrap: the rest of the text goes on this row in one unmeasured
        // run that drawTextRun cuts at kMaxRowWidth.
        if (noWrap && (noWrapType_ == NoWrapType::HScroll || noWrapType_ == NoWrapType::Running)) {
            return drawTextRun(text, kept, position, n - position, -1, font);
        }
        const int width = std::max(1, line.widthLimit);
        const int limit = noWrap ? pageEnd(line) : width;
        // For no-wrap text the row counts as having content when the pen is not at the start of a
        // page.
        const bool hasContent = noWrap ? pen_.penX % width != 0 : !line.isEmpty();
        int runWidth = 0;
        const int count = fitCount(text, position, font, pen_.penX, limit, hasContent, &runWidth);
        drawTextRun(text, kept, position, count, runWidth, font);
        position += count;
        if (position >= n) {
            break;
        }
        // When finishWideRow does not reach a page boundary (types None, HScroll and Running
        // return early), or the row is at its maximum width, the rest of the text is dropped.
        if (noWrap) {
            // The rest starts on the next page of the same row.
            finishWideRow(line);
            if (pen_.penX >= kMaxRowWidth || pen_.penX % width != 0) {
                break;
            }
            continue;
        }
        // A failed break passes kStop up, and the text after it is not drawn.
        if (lineBreak(BreakSpacing::BetweenStrings) == kStop) {
            return kStop;
        }
        // Unless the text is preformatted or spaceAfterBreak_ is set, the space the wrap broke at
        // is skipped so the new row does not start with it.
        if ((flags & kPreformatted) == 0 && text[position] == ' ' && !spaceAfterBreak_) {
            ++position;
        }
    }
    return currentRow_;
}

// Reserves width by height at the pen and writes the position to x and y. No-wrap objects that do
// not fit the rest of the page go to the next page. Wrapped objects that do not fit the rest of a
// non-empty row go to a new row. An object wider than an empty row is placed anyway and overflows
// it.
int CardView::placeObject(int width, int height, int flags, int* x, int* y) {
    if (!isLineLive(currentRow_)) {
        return kStop;
    }
    CardLine* line = &cur();
    const int rowWidth = std::max(1, line->widthLimit);
    if ((flags & kNoWrap) != 0) {
        if (pageEnd(*line) - pen_.penX < width && pen_.penX % rowWidth != 0) {
            finishWideRow(*line);
        }
    } else if (!line->isEmpty() && std::max(0, rowWidth - pen_.penX) < width) {
        if (lineBreak(BreakSpacing::BetweenStrings) == kStop) {
            return kStop;
        }
        // The current row changed and rows_ may have grown, so the reference is fetched again.
        line = &cur();
    }
    *y = objectRowY(*line, height);
    *x = pen_.penX;
    line->ensureRaster(pen_.penX + width, line->height);
    pen_.penX = std::min(pen_.penX + width, kMaxRowWidth);
    line->usedWidth = std::max(line->usedWidth, pen_.penX);
    return currentRow_;
}

// The border surrounds the picture and the margins surround the border. Example: size 20 by 10,
// border 2, all margins 1: the box is 24 by 14, the reserved area 26 by 16, the box sits at (x+1,
// y+1) and out receives (x+3, y+3, 20, 10). A negative border counts as 0.
int CardView::placeImage(const QImage& picture, QSize size, const RectRecord& margins,
                         const LineRecord& border, int flags, QRect* out, const QString& text) {
    const int borderWidth = std::max(0, border.line);
    const int boxWidth = size.width() + 2 * borderWidth;
    const int boxHeight = size.height() + 2 * borderWidth;
    int x = 0;
    int y = 0;
    if (placeObject(boxWidth + margins.left + margins.right,
                    boxHeight + margins.top + margins.bottom, flags, &x, &y) == kStop) {
        return kStop;
    }
    CardLine& line = cur();
    const QRect box(x + margins.left, y + margins.top, boxWidth, boxHeight);
    line.draw(std::make_shared<const RowPictureBox>(
        RowPictureBox{picture, size, box, border, line.background, text}));
    if (out != nullptr) {
        *out = QRect(box.topLeft() + QPoint(borderWidth, borderWidth), size);
    }
    return currentRow_;
}

int CardView::placeFrame(const FrameRecord& frame, int flags) {
    int x = 0;
    int y = 0;
    if (placeObject(frame.outerWidth(), frame.outerHeight(), flags, &x, &y) == kStop) {
        return kStop;
    }
    cur().draw(std::make_shared<const FrameRecord>(frame), QPoint(x, y));
    return currentRow_;
}

// Breaks first unless the row is empty; titles other than String then add nothing. A String title
// fills a row as wide as the view and at least offset plus height tall, then breaks again with no
// extra spacing, and that break's result is returned.
int CardView::placeTitleRow(const TitleRecord& title) {
    if (!isLineLive(currentRow_)) {
        return kStop;
    }
    if (!cur().isEmpty() && lineBreak(BreakSpacing::None) == kStop) {
        return kStop;
    }
    if (title.type() != TitleRecord::Type::String) {
        return currentRow_;
    }
    CardLine& line = cur();
    const int width = view_.width();
    line.height = std::max(line.height, title.offset() + title.height());
    line.ensureRaster(width, line.height);
    line.draw(std::make_shared<const TitleRecord>(title), QPoint(),
              QRect(0, 0, width, line.height));
    pen_.penX = width;
    line.usedWidth = width;
    return lineBreak(BreakSpacing::None);
}

// Sizes are clamped to the row limits and the block always wraps, never no-wrap; draw receives the
// row and the position reserved on it.
int CardView::placeBlock(int width, int height,
                         const std::function<void(CardLine&, QPoint)>& draw) {
    int x = 0;
    int y = 0;
    if (placeObject(std::clamp(width, 0, kMaxRowWidth), std::clamp(height, 0, kMaxRowHeight), 0, &x,
                    &y) == kStop) {
        return kStop;
    }
    draw(cur(), QPoint(x, y));
    return currentRow_;
}

// The title may change the header height and so the view, so every row's width limit is reset to
// the new view width.
int CardView::setTitle(const QString& text) {
    cardTitle_.setTitleText(text);
    titled_ = true;
    updateGeometry();
    for (CardLine& line : rows_) {
        line.widthLimit = view_.width();
    }
    if (cardTitle_.type() == TitleRecord::Type::String) {
        return placeTitleRow(cardTitle_);
    }
    return currentRow_;
}

RowSnapshot CardView::currentSnapshot() const {
    return RowSnapshot{current(), pen_};
}

// With a snapshot the row and pen return to what the snapshot holds; without one the row becomes
// blank, carrying the previous row's settings (row 0 carries its own). The row keeps its top
// either way, and drawing continues on it.
int CardView::restoreLine(int row, const RowSnapshot* snapshot) {
    if (row < 0 || row >= rowCount()) {
        return kStop;
    }
    const int top = rows_[row].top;
    if (snapshot != nullptr) {
        rows_[row] = snapshot->line;
        pen_ = snapshot->pen;
    } else {
        rows_[row] = newRowAfter(row > 0 ? rows_[row - 1] : rows_[row]);
        pen_ = RowPen{};
    }
    rows_[row].top = top;
    currentRow_ = row;
    return row;
}

int CardView::widestRow() const {
    int widest = 0;
    for (const CardLine& line : rows_) {
        widest = std::max(widest, line.usedWidth);
    }
    return widest;
}

// Relies on rows_ never being empty: startRows always leaves at least one row.
int CardView::contentBottom() const {
    const CardLine& last = rows_.back();
    return last.top + last.height;
}

// Row tops are only made consecutive here, each row starting where the one above ends. Example:
// content 350 high in a view 100 high gives a vertical range of 0 to 250; content narrower than
// the view gives a horizontal range of 0 to 0.
void CardView::finishLayout() {
    int top = 0;
    for (CardLine& line : rows_) {
        line.top = top;
        top += line.height;
    }
    const int width = view_.width();
    const int height = view_.height();
    vScroll_.setRange(0, std::max(0, contentBottom() - height), vScrollPos_);
    vScroll_.setPage(height);
    hScroll_.setRange(0, std::max(width, widestRow()) - width, hScrollPos_);
    hScroll_.setPage(width);
    repaint(QRect(QPoint(0, 0), screen_));
}

// First row whose top is at or below y, or -1; the bisection needs tops in order, as finishLayout
// leaves them.
int CardView::rowAtOrBelow(int y) const {
    const auto it =
        std::lower_bound(rows_.begin(), rows_.end(), y,
                         [](const CardLine& line, int value) { return line.top < value; });
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

// The rectangle is at least the row's own height even when the next row's top is nearer, and is
// clipped to the view.
QRect CardView::rowRectOnScreen(int row) const {
    const CardLine& line = rows_[row];
    const int next = row + 1 < rowCount() ? rows_[row + 1].top : line.top + line.height;
    return QRect(view_.left(), view_.top() + line.top - vScrollPos_, view_.width(),
                 std::max(next - line.top, line.height))
        .intersected(view_);
}

// A negative first row means nothing to redraw; the last row is cut to the rows that exist.
void CardView::invalidateRows(RowRange range) {
    if (range.first < 0) {
        return;
    }
    QRect area;
    const int last = std::min(range.last, rowCount() - 1);
    for (int row = range.first; row <= last; ++row) {
        area |= rowRectOnScreen(row);
    }
    repaint(area);
}

void CardView::invalidateView() {
    repaint(view_);
}

// The header is painted only when the dirty area reaches above the view. vScrollPos_ may go below
// 0 after scrollUp, and the gap above the first row is then filled with the background.
void CardView::paint(QPainter& painter, const QRect& dirty) const {
    const TitleRecord& title = activeTitle();
    if (dirty.top() < view_.top() && title.type() == TitleRecord::Type::Header) {
        painter.fillRect(0, 0, screen_.width(), view_.top(), skinColor(background_));
        title.drawTitle(painter);
    }
    vScroll_.paint(painter);
    hScroll_.paint(painter);
    painter.save();
    painter.setClipRect(view_.intersected(dirty));
    const QColor background = skinColor(background_);
    const int viewTop = vScrollPos_;
    const int viewBottom = vScrollPos_ + view_.height();
    if (rowCount() == 1 && rows_[0].isEmpty()) {
        painter.fillRect(view_, background);
        painter.restore();
        return;
    }
    if (viewTop < 0) {
        painter.fillRect(view_.left(), view_.top(), view_.width(), -viewTop, background);
    }
    // Row bottoms grow with the index: the first row reaching into the view is bisected.
    const auto first = std::upper_bound(
        rows_.begin(), rows_.end(), viewTop,
        [](int value, const CardLine& line) { return line.top + line.height > value; });
    int row = int(first - rows_.begin());
    for (; row < rowCount() && rows_[row].top < viewBottom; ++row) {
        const CardLine& line = rows_[row];
        const int y = view_.top() + line.top - vScrollPos_;
        // Example: 300 wide used and drawn, offset 250 and view 100: 50 columns are copied and the
        // right 50 filled with the background.
        const int offset = hScrollPos_ + (row == marqueeRow_ ? marqueeOffset_ : 0);
        const int copyWidth =
            std::clamp(std::min(line.usedWidth, line.pictureWidth) - offset, 0, view_.width());
        const int copyHeight = std::min(line.height, line.pictureHeight);
        if (copyWidth > 0 && copyHeight > 0) {
            paintRowPart(painter, row, QPoint(view_.left(), y), offset, copyWidth);
        }
        painter.fillRect(view_.left() + copyWidth, y, view_.width() - copyWidth, line.height,
                         background);
        if (copyHeight < line.height) {
            painter.fillRect(view_.left(), y + copyHeight, copyWidth, line.height - copyHeight,
                             background);
        }
        // Rows wider than the view get the configured marker at the right edge, except the marquee
        // row.
        if (line.usedWidth > view_.width() && row != marqueeRow_ &&
            marker_.kind() != PictureOrText::Kind::None) {
            const int markerY = alignV(y, y + line.height, marker_.height(), markerVAlign_);
            marker_.paint(painter, view_.left() + view_.width() - marker_.width(), markerY);
        }
    }
    const int bottom = view_.top() + contentBottom() - vScrollPos_;
    if (bottom < view_.bottom() + 1) {
        painter.fillRect(view_.left(), bottom, view_.width(), view_.bottom() + 1 - bottom,
                         background);
    }
    painter.restore();
    // Runs after painting so the picture cache only drops pictures once this pass has used them.
    pictures_.trim();
}

// Copies width columns starting at x: from the cached whole picture when the cache keeps this row
// whole, else from a slice that the row paints itself.
void CardView::paintRowPart(QPainter& painter, int row, QPoint at, int x, int width) const {
    const CardLine& line = rows_[row];
    const int height = std::min(line.height, line.pictureHeight);
    if (width <= 0 || height <= 0) {
        return;
    }
    if (pictures_.keepsWhole(line)) {
        painter.drawImage(at.x(), at.y(), pictures_.picture(row, line), x, 0, width, height);
    } else {
        painter.drawImage(at.x(), at.y(), line.paintPicture(x, width), 0, 0, width, height);
    }
}

void CardView::scrollDown() {
    const int viewBottom = vScrollPos_ + view_.height();
    // The rows' bottoms grow with their index, so the first one below the view is found by
    // bisection.
    const auto it = std::upper_bound(
        rows_.begin(), rows_.end(), viewBottom,
        [](int value, const CardLine& line) { return line.top + line.height > value; });
    // Nothing to scroll when every row ends inside the view, or when the step is zero or less.
    if (it == rows_.end() || vMaxStep_ <= 0) {
        return;
    }
    int step = vMaxStep_;
    if (vStyle_ & kScrollStepToRow) {
        // Example: the view bottom at 100, the next row ending at 112 and a maximum step of 30:
        // the step becomes 12, bringing the row's bottom to the view's bottom.
        step = std::min(step, it->top + it->height - viewBottom);
    }
    vScrollPos_ += step;
    vScroll_.setPosition(vScrollPos_);
    repaint(QRect(QPoint(0, 0), screen_));
}

void CardView::scrollUp() {
    if (rowCount() < 2 || vMaxStep_ <= 0) {
        return;
    }
    // The last row is left out of the search, so a miss lands on it instead of past the end.
    const auto end = rows_.begin() + (rowCount() - 1);
    const auto it =
        std::lower_bound(rows_.begin(), end, vScrollPos_,
                         [](const CardLine& line, int value) { return line.top < value; });
    // No row above starts before the view top, so there is nothing to scroll up to.
    if (it == rows_.begin()) {
        return;
    }
    const CardLine& above = *(it - 1);
    int step = vMaxStep_;
    if (vStyle_ & kScrollStepToRow) {
        // Stops the view top at the top of the row above. Without the row bit, a full step can
        // take the position below 0.
        step = std::min(step, vScrollPos_ - above.top);
    }
    vScrollPos_ -= step;
    vScroll_.setPosition(vScrollPos_);
    repaint(QRect(QPoint(0, 0), screen_));
}

void CardView::scrollLeft() {
    if (!hScroll_.isDrawn()) {
        return;
    }
    // Never goes below 0.
    hScrollPos_ -= std::min(hMaxStep_, hScrollPos_);
    hScroll_.setPosition(hScrollPos_);
    repaint(QRect(QPoint(0, 0), screen_));
}

void CardView::scrollRight() {
    if (!hScroll_.isDrawn()) {
        return;
    }
    // Never past the widest row's overflow; the outer max keeps a step from moving left when the
    // view is already past it.
    hScrollPos_ += std::max(0, std::min(hMaxStep_, widestRow() - view_.width() - hScrollPos_));
    hScroll_.setPosition(hScrollPos_);
    repaint(QRect(QPoint(0, 0), screen_));
}

void CardView::scrollTo(int x, int y) {
    // The upper bound is applied before 0, so content shorter than the view scrolls to 0.
    vScrollPos_ = std::max(0, std::min(y, contentBottom() - view_.height()));
    hScrollPos_ = std::max(0, std::min(x, widestRow() - view_.width()));
    vScroll_.setPosition(vScrollPos_);
    hScroll_.setPosition(hScrollPos_);
    repaint(QRect(QPoint(0, 0), screen_));
}

void CardView::clearMarquee() {
    marqueeRow_ = -1;
    marqueeOffset_ = 0;
}

// An offset is kept only up to how far the marquee row runs past the view. Example: 300 used in a
// view 100 wide accepts offsets up to 200; anything else, or no marquee row, resets it to 0.
void CardView::setMarqueeOffset(int offset) {
    if (marqueeRow_ >= 0 && marqueeRow_ < rowCount() &&
        rows_[marqueeRow_].usedWidth - view_.width() >= offset) {
        marqueeOffset_ = offset;
    } else {
        marqueeOffset_ = 0;
    }
}

// Appends a gap of gapColour, then a copy of the row's first view-width pixels. Example: 300 used,
// a view 100 wide and a gap of 20: fill 300 to 320, copy 0 to 100 onto 320 to 420, and 420 used.
// Nothing is added when the result would pass kMaxRowWidth. The pen follows only when the row is
// the current one.
void CardView::addTrailer(int row, int gapWidth, int gapColour) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    CardLine& line = rows_[row];
    const int start = line.usedWidth;
    const int copyWidth = std::min(view_.width(), start);
    gapWidth = std::max(0, gapWidth);
    if (start + gapWidth + copyWidth > kMaxRowWidth) {
        return;
    }
    line.ensureRaster(start + gapWidth + copyWidth, line.height);
    line.draw(RowFill{QRect(start, 0, gapWidth, line.height), gapColour});
    line.repeatArea(QRect(0, 0, copyWidth, line.height), start + gapWidth);
    line.usedWidth = start + gapWidth + copyWidth;
    if (row == currentRow_) {
        pen_.penX = line.usedWidth;
    }
}

// Draws the picture onto the row's raster at place's top-left and asks for that row to be
// repainted.
void CardView::redrawPicture(int row, const QRect& place, const QImage& picture) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    rows_[row].drawFrameOver(picture, place.topLeft());
    invalidateRows(RowRange{row, row});
}
