#pragma once

#include "browser/card_line.h"
#include "browser/layout_flags.h"
#include "browser/row_picture_cache.h"
#include "browser/row_texts.h"
#include "browser/title_record.h"
#include "config/font_record.h"
#include "config/picture_or_text.h"
#include "config/screen_bars.h"
#include "config/style_values.h"
#include "images/display_conversion.h"

#include <QExplicitlySharedDataPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

class FrameRecord;
class PhoneConfig;
class QPainter;

// Whether a line break adds the skin's spacing between strings.
enum class BreakSpacing { None, BetweenStrings };

// A range of rows, both ends included; (-1, -1) has a meaning of its own for each live range.
struct RowRange {
    int first = -1;
    int last = -1;
};

// The screen of a WML card without any window: an optional title band, a view in which the
// card's rows are shown, and two scroll bars. The layout fills the rows through the placement
// operations; each answers the current row index, or kStop when the row it would draw on is
// not live (a partial redraw then seeks the next item to redraw). Rows keep what was drawn on
// them; painting paints the pictures of the rows shown, keeps the recent ones within a budget,
// and copies them onto any QPainter.
class CardView {
public:
    static constexpr int kStop = -1;

    CardView(const PhoneConfig& config, QSize screenSize);
    // A table cell: rows width pixels wide on background, with the card's text settings and
    // no title, bars or horizontal scrolling; at most maxRows rows (a line break past them
    // answers kStop).
    CardView(const CardView& card, int width, int background, int maxRows);

    // Placement, on the current row.
    int addText(const QString& text, int flags);
    int lineBreak(BreakSpacing spacing);
    int addLineSpace(int pixels);
    // The picture (already converted for the device), shown at size, in a box of margins and
    // border; out receives the picture's place on the row. text is what it shows to read (a
    // field drawn in place).
    int placeImage(const QImage& picture, QSize size, const RectRecord& margins,
                   const LineRecord& border, int flags, QRect* out, const QString& text = {});
    int placeFrame(const FrameRecord& frame, int flags);
    int placeTitleRow(const TitleRecord& title);
    // A block of width x height on the current row (after a break when the row has content),
    // drawn by draw with the block's top-left corner on the row: the rows of a table.
    int placeBlock(int width, int height, const std::function<void(CardLine&, QPoint)>& draw);
    int setHAlign(int code);
    int setVAlign(int code);
    // Makes font current on the current row and returns the previous one.
    const FontRecord* setFont(const FontRecord* font);
    int setTitle(const QString& text);
    bool isLineVisible(int row) const;
    bool isLineLive(int row) const;
    // Makes row current and replaces it by a copy of snapshot, or an empty row for none.
    int restoreLine(int row, const RowSnapshot* snapshot);
    RowSnapshot currentSnapshot() const;
    void resetRows();
    // Row tops and scroll ranges; repaints.
    void finishLayout();

    void setLiveRanges(RowRange first, RowRange second);
    void setNoWrapType(NoWrapType type) { noWrapType_ = type; }

    // View.
    void paint(QPainter& painter, const QRect& dirty) const;
    // Copies width pixels of a row's picture from x to at.
    void paintRowPart(QPainter& painter, int row, QPoint at, int x, int width) const;
    void scrollDown();
    void scrollUp();
    void scrollLeft();
    void scrollRight();
    void scrollTo(int x, int y);
    void setMarqueeRow(int row) { marqueeRow_ = row; }
    void setMarqueeOffset(int offset);
    void clearMarquee();
    // Appends a gap of gapWidth pixels in gapColour and a copy of the row's first view width,
    // so that the running row continues seamlessly.
    void addTrailer(int row, int gapWidth, int gapColour);
    // Draws picture (converted) over a place on a row, as an animation frame changes.
    void redrawPicture(int row, const QRect& place, const QImage& picture);
    // Asks for the rows of a range to be painted again (after a partial redraw).
    void invalidateRows(RowRange range);
    void invalidateView();

    // Called with the area to repaint, in screen coordinates.
    void setRepaintHandler(std::function<void(const QRect&)> handler);

    int currentRow() const { return currentRow_; }
    int rowCount() const { return int(rows_.size()); }
    const CardLine& row(int index) const { return rows_[index]; }
    const CardLine& current() const { return rows_[currentRow_]; }
    // The rows made so far, leaving the view with none until the next reset.
    std::vector<CardLine> takeRows() { return std::exchange(rows_, {}); }
    bool currentRowHasContent() const { return !rows_[currentRow_].isEmpty(); }
    QSize screenSize() const { return screen_; }
    QRect viewRect() const { return view_; }
    int viewWidth() const { return view_.width(); }
    int hScrollPos() const { return hScrollPos_; }
    int vScrollPos() const { return vScrollPos_; }
    int marqueeRow() const { return marqueeRow_; }
    int marqueeOffset() const { return marqueeOffset_; }
    int background() const { return background_; }
    const FontRecord& defaultFont() const { return defaultFont_; }
    const TitleRecord& activeTitle() const { return titled_ ? cardTitle_ : defaultTitle_; }
    bool titled() const { return titled_; }
    // The first row whose top is at or below y, or -1.
    int rowAtOrBelow(int y) const;
    int widestRow() const;
    int contentBottom() const;
    // Bytes held by the pictures of rows painted lately, and their budget.
    std::int64_t rowPictureBytes() const { return pictures_.bytes(); }
    std::int64_t rowPictureBudget() const { return pictures_.budget(); }
    // Characters kept for the texts drawn on the rows.
    qsizetype keptTextChars() const { return texts_->size(); }

private:
    CardLine& cur() { return rows_[currentRow_]; }
    CardLine newRowAfter(const CardLine& previous) const;
    void updateGeometry();
    void startRows();
    void alignRow(CardLine& line);
    void finishWideRow(CardLine& line);
    int pageEnd(const CardLine& line) const;
    // How many characters of text from start fit before limit; cut allows cutting a word.
    // width receives theirs, margins included.
    int fitCount(const QString& text, int start, const FontRecord& font, int penX, int limit,
                 bool rowHasContent, int* width) const;
    // Draws count characters of text from start, width pixels wide (margins included); the
    // text is kept in the store at kept.
    int drawTextRun(const QString& text, qsizetype kept, int start, int count, int width,
                    const FontRecord& font);
    // The general rule for an object of width x height; returns the x where it goes and sets
    // y, or kStop.
    int placeObject(int width, int height, int flags, int* x, int* y);
    int objectRowY(CardLine& line, int height);
    void repaint(const QRect& area) const;
    QRect rowRectOnScreen(int row) const;

    QSize screen_;
    TitleRecord cardTitle_;
    TitleRecord defaultTitle_;
    bool titled_ = false;
    ScrollBarRecord vScroll_;
    ScrollBarRecord hScroll_;
    int vMaxStep_ = 0;
    int hMaxStep_ = 0;
    int vStyle_ = 0;
    ScreenBarSides barSides_;
    PictureOrText marker_;
    int markerVAlign_ = 0;
    FontRecord defaultFont_;
    int background_ = 0;
    int spaceBetweenStrings_ = 0;
    bool spaceAfterBreak_ = false;
    NoWrapType noWrapType_ = NoWrapType::None;

    // Shared with the views of table cells, whose rows become part of this view's rows.
    QExplicitlySharedDataPointer<RowTexts> texts_;
    std::vector<CardLine> rows_;
    int maxRows_ = std::numeric_limits<int>::max();
    int currentRow_ = 0;
    RowPen pen_;
    RowRange live1_;
    RowRange live2_;
    QRect view_;
    int hScrollPos_ = 0;
    int vScrollPos_ = 0;
    int marqueeRow_ = -1;
    int marqueeOffset_ = 0;
    std::function<void(const QRect&)> repaintHandler_;
    mutable RowPictureCache pictures_;
};
