#include "config/scroll_bar_record.h"

#include "config/config_store.h"
#include "config/skin_paint.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kStyleBackgroundWhenIdle = 1;
constexpr int kStyleFixedBox = 2;
constexpr qint64 kMaxBarPixels = qint64(4096) * 4096;

}  // namespace

ScrollBarRecord::ScrollBarRecord(Orientation orientation, const ConfigStore& store,
                                 const QByteArray& prefix)
    : orientation_(orientation) {
    const QByteArray key =
        prefix + (orientation == Orientation::Vertical ? ":vscroll" : ":hscroll");
    drawn_ = store.getStyledString(key + ".type") == QLatin1String("line");
    if (!drawn_) {
        return;
    }
    style_ = store.getStyledInt(key + ".style");
    x_ = store.getStyledInt(key + ".pos.x");
    y_ = store.getStyledInt(key + ".pos.y");
    length_ = store.getStyledInt(key + ".length");
    width_ = store.getStyledInt(key + ".width");
    boxLength_ = store.getStyledInt(key + ".box_length");
    boxWidth_ = store.getStyledInt(key + ".box_width");
    ruleColor_ = store.getStyledInt(key + ".rule_color");
    boxColor_ = store.getStyledInt(key + ".box_color");
    ruleStyle_ = store.getStyledInt(key + ".rule_style");
}

void ScrollBarRecord::setRange(int minimum, int maximum, int position) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    setPosition(position != -1 ? position : position_);
}

void ScrollBarRecord::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void ScrollBarRecord::place(int x, int y) {
    x_ = x;
    y_ = y;
}

int ScrollBarRecord::thickness() const {
    return drawn_ ? std::max(width_, boxWidth_) : 0;
}

QRect ScrollBarRecord::area() const {
    if (!drawn_) {
        return {};
    }
    if (orientation_ == Orientation::Vertical) {
        return QRect(x_, y_, thickness(), length_);
    }
    return QRect(x_, y_, length_, thickness());
}

int ScrollBarRecord::boxLength() const {
    if (style_ & kStyleFixedBox) {
        return boxLength_;
    }
    const qint64 total = qint64(page_) + maximum_ - minimum_;
    const qint64 length = total > 0 ? qint64(length_) * page_ / total : length_;
    return int(std::max<qint64>(length, boxLength_));
}

int ScrollBarRecord::boxOffset() const {
    if (minimum_ >= maximum_) {
        return 0;
    }
    return int(qint64(position_ - minimum_) * (length_ - boxLength()) /
               (qint64(maximum_) - minimum_));
}

void ScrollBarRecord::paint(QPainter& painter) const {
    const QRect bar = area();
    // The length and thickness come from the skin; a bar larger than any screen is not drawn.
    if (bar.isEmpty() || qint64(bar.width()) * bar.height() > kMaxBarPixels) {
        return;
    }
    const QColor background = skinColor(background_);
    if (maximum_ == minimum_ && (style_ & kStyleBackgroundWhenIdle)) {
        painter.fillRect(bar, background);
        return;
    }
    // Laid out as if vertical: "across" is the thickness, "along" the length.
    const int across = thickness();
    const int ruleStart = (across - width_) / 2;
    const int boxStart = (across - boxWidth_) / 2;
    const int boxFrom = boxOffset();
    const int boxTo = boxFrom + boxLength();
    // The dotted rule is a checker on the surface, so neighbouring bars line up.
    const QPoint origin = painter.deviceTransform().map(QPoint(bar.x(), bar.y()));
    const QRgb backgroundPixel = background.rgba();
    const QRgb rulePixel = skinColor(ruleColor_).rgba();
    const QRgb boxPixel = skinColor(boxColor_).rgba();

    QImage pixels(bar.size(), QImage::Format_ARGB32);
    for (int row = 0; row < bar.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(row));
        for (int column = 0; column < bar.width(); ++column) {
            const bool vertical = orientation_ == Orientation::Vertical;
            const int acrossAt = vertical ? column : row;
            const int alongAt = vertical ? row : column;
            QRgb pixel = backgroundPixel;
            if (acrossAt >= boxStart && acrossAt < boxStart + boxWidth_ && alongAt >= boxFrom &&
                alongAt < boxTo) {
                pixel = boxPixel;
            } else if (acrossAt >= ruleStart && acrossAt < ruleStart + width_) {
                const bool gap =
                    ruleStyle_ != 0 && ((origin.x() + column + origin.y() + row) & 1) == 0;
                pixel = gap ? backgroundPixel : rulePixel;
            }
            line[column] = pixel;
        }
    }
    painter.drawImage(bar.topLeft(), pixels);
}
