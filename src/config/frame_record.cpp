#include "config/frame_record.h"

#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

FrameRecord::FrameRecord(const PhoneConfig& config, const QByteArray& prefix)
    : leftOut_(config, prefix + ":left_out"),
      leftIn_(config, prefix + ":left_in"),
      rightIn_(config, prefix + ":right_in"),
      rightOut_(config, prefix + ":right_out"),
      selectedLeftIn_(config, prefix + "/selected:left_in"),
      selectedRightIn_(config, prefix + "/selected:right_in"),
      inAlign_(config.store().getStyledInt(prefix + ":in_align")),
      outAlign_(config.store().getStyledInt(prefix + ":out_align")),
      border_(config.store().readLine(prefix + ":border")),
      selectedBorder_(config.store().readLine(prefix + "/selected:border")),
      bgcolor_(config.store().getStyledInt(prefix + ":bgcolor")),
      selectedBgcolor_(config.store().getStyledInt(prefix + "/selected:bgcolor")),
      textAlign_(config.store().getStyledInt(prefix + ":text_align")),
      text_(config, prefix + ":text"),
      margin_(config.store().readRect(prefix + ":margin")),
      selectedMargin_(config.store().readRect(prefix + "/selected:margin")),
      boxWidth_(config.store().getStyledInt(prefix + ":frame.width")),
      boxHeight_(config.store().getStyledInt(prefix + ":frame.height")) {}

void FrameRecord::setSelected(bool selected) {
    selected_ = selected;
    text_.setSelected(selected);
}

void FrameRecord::setMinimumBoxSize(QSize size) {
    boxWidth_ = std::max(boxWidth_, size.width());
    boxHeight_ = std::max(boxHeight_, size.height());
}

void FrameRecord::setCurrentMargin(const RectRecord& margin) {
    (selected_ ? selectedMargin_ : margin_) = margin;
}

void FrameRecord::layout() {
    const PictureOrText& leftIn = currentLeftIn();
    const PictureOrText& rightIn = currentRightIn();
    const int line = currentBorder().line;

    // Inner row: left in, text, right in, aligned against each other.
    const int textWidth = text_.width();
    const int textHeight = text_.height();
    const int innerHeight = std::max({leftIn.height(), textHeight, rightIn.height()});
    const QPoint leftInRow(0, alignV(0, innerHeight, leftIn.height(), inAlign_));
    const QPoint textRow(leftIn.width(), alignV(0, innerHeight, textHeight, inAlign_));
    const QPoint rightInRow(leftIn.width() + textWidth,
                            alignV(0, innerHeight, rightIn.height(), inAlign_));

    const int contentWidth = leftIn.width() + textWidth + rightIn.width() + 2 * line;
    const int contentHeight = innerHeight + 2 * line;
    boxWidth_ = std::max(boxWidth_, contentWidth);
    boxHeight_ = std::max(boxHeight_, contentHeight);

    const QPoint rowOffset(alignH(0, boxWidth_, contentWidth, inAlign_),
                           alignV(0, boxHeight_, contentHeight, inAlign_));
    const QPoint textOffset(alignH(0, boxWidth_, contentWidth, textAlign_),
                            alignV(0, boxHeight_, contentHeight, textAlign_));
    const QPoint border(line, line);

    // Outer row: left out, box, right out.
    const int outerRowHeight = std::max({leftOut_.height(), boxHeight_, rightOut_.height()});
    leftOutPos_ = QPoint(0, alignV(0, outerRowHeight, leftOut_.height(), outAlign_));
    boxPos_ = QPoint(leftOut_.width(), alignV(0, outerRowHeight, boxHeight_, outAlign_));
    rightOutPos_ = QPoint(leftOut_.width() + boxWidth_,
                          alignV(0, outerRowHeight, rightOut_.height(), outAlign_));

    leftInPos_ = boxPos_ + rowOffset + leftInRow + border;
    textPos_ = boxPos_ + textOffset + textRow + border;
    rightInPos_ = boxPos_ + rowOffset + rightInRow + border;

    const RectRecord& margin = currentMargin();
    outerWidth_ = rightOutPos_.x() + rightOut_.width() + margin.left + margin.right;
    outerHeight_ = outerRowHeight + margin.top + margin.bottom;
}

void FrameRecord::paint(QPainter& painter, int x, int y) const {
    const RectRecord& margin = currentMargin();
    const QPoint origin(x + margin.left, y + margin.top);
    const LineRecord& border = currentBorder();
    const QPoint box = origin + boxPos_;
    paintBox(painter, box.x(), box.y(), boxWidth_, boxHeight_, border.line, border.color,
             border.bcolor, selected_ ? selectedBgcolor_ : bgcolor_);
    const QPoint leftOut = origin + leftOutPos_;
    const QPoint rightOut = origin + rightOutPos_;
    const QPoint leftIn = origin + leftInPos_;
    const QPoint rightIn = origin + rightInPos_;
    const QPoint text = origin + textPos_;
    leftOut_.paint(painter, leftOut.x(), leftOut.y());
    rightOut_.paint(painter, rightOut.x(), rightOut.y());
    currentLeftIn().paint(painter, leftIn.x(), leftIn.y());
    currentRightIn().paint(painter, rightIn.x(), rightIn.y());
    text_.paint(painter, text.x(), text.y());
}
