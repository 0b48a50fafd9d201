#pragma once

#include "config/picture_or_text.h"
#include "config/style_values.h"
#include "config/text_record.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>

class PhoneConfig;
class QPainter;

// A decorated box read under prefix P: an outer row (P:left_out, the box, P:right_out) and,
// inside the box, an inner row (P:left_in, the text record P:text, P:right_in). The selected
// state takes the /selected variants of the inner decorations, border, fill and margin.
class FrameRecord {
public:
    FrameRecord() = default;
    FrameRecord(const PhoneConfig& config, const QByteArray& prefix);

    // Also selects the text; run layout afterwards.
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    TextRecord& text() { return text_; }
    const TextRecord& text() const { return text_; }

    // The box is at least this big (an alt box standing in for a picture of that size).
    void setMinimumBoxSize(QSize size);
    // Replaces the margin of the current state (an alt box takes the picture's margins).
    void setCurrentMargin(const RectRecord& margin);

    // Places every part; run after changing the selected state or the text. The box only
    // grows: it keeps the largest size any layout needed.
    void layout();
    // Paints the frame with its margin's top-left corner at (x, y).
    void paint(QPainter& painter, int x, int y) const;

    int outerWidth() const { return outerWidth_; }
    int outerHeight() const { return outerHeight_; }
    // The box, relative to the frame's margin corner.
    QPoint boxPosition() const { return boxPos_; }
    QSize boxSize() const { return QSize(boxWidth_, boxHeight_); }
    QPoint textPosition() const { return textPos_; }
    const RectRecord& currentMargin() const { return selected_ ? selectedMargin_ : margin_; }

private:
    const PictureOrText& currentLeftIn() const { return selected_ ? selectedLeftIn_ : leftIn_; }
    const PictureOrText& currentRightIn() const { return selected_ ? selectedRightIn_ : rightIn_; }
    const LineRecord& currentBorder() const { return selected_ ? selectedBorder_ : border_; }

    PictureOrText leftOut_;
    PictureOrText leftIn_;
    PictureOrText rightIn_;
    PictureOrText rightOut_;
    PictureOrText selectedLeftIn_;
    PictureOrText selectedRightIn_;
    int inAlign_ = 0;
    int outAlign_ = 0;
    LineRecord border_;
    LineRecord selectedBorder_;
    int bgcolor_ = 0;
    int selectedBgcolor_ = 0;
    int textAlign_ = 0;
    TextRecord text_;
    RectRecord margin_;
    RectRecord selectedMargin_;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    bool selected_ = false;

    QPoint leftOutPos_;
    QPoint leftInPos_;
    QPoint textPos_;
    QPoint rightInPos_;
    QPoint rightOutPos_;
    QPoint boxPos_;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
};
