#include "xhtml_browser/xhtml_box_paint.h"

#include "browser/input_field.h"
#include "config/skin_paint.h"
#include "xhtml_browser/xhtml_boxes.h"
#include "xhtml_browser/xhtml_fonts.h"
#include "xhtml_browser/xhtml_table.h"
#include "xhtml_browser/xhtml_table_paint.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

enum BorderStyle {
    Dotted = 3,
    Dashed = 4,
    Solid = 5,
    Double = 6,
    Groove = 7,
    Ridge = 8,
    Inset = 9,
    Outset = 10
};

// Fills the strip with on and off segments along its length.
void fillPattern(QPainter& painter, const QRect& strip, const QColor& colour, int on, int off) {
    const bool horizontal = strip.width() >= strip.height();
    const int length = horizontal ? strip.width() : strip.height();
    for (int at = 0; at < length; at += on + off) {
        const int piece = std::min(on, length - at);
        painter.fillRect(horizontal ? QRect(strip.x() + at, strip.y(), piece, strip.height())
                                    : QRect(strip.x(), strip.y() + at, strip.width(), piece),
                         colour);
    }
}

// Splits the strip across its thickness: the outer part (towards the box's edge) and the inner.
std::pair<QRect, QRect> splitStrip(const QRect& strip, int side, int outerThickness) {
    switch (side) {
        case 0:  // left
            return {QRect(strip.x(), strip.y(), outerThickness, strip.height()),
                    QRect(strip.x() + outerThickness, strip.y(), strip.width() - outerThickness,
                          strip.height())};
        case 1:  // top
            return {QRect(strip.x(), strip.y(), strip.width(), outerThickness),
                    QRect(strip.x(), strip.y() + outerThickness, strip.width(),
                          strip.height() - outerThickness)};
        case 2:  // right
            return {QRect(strip.right() - outerThickness + 1, strip.y(), outerThickness,
                          strip.height()),
                    QRect(strip.x(), strip.y(), strip.width() - outerThickness, strip.height())};
        default:  // bottom
            return {QRect(strip.x(), strip.bottom() - outerThickness + 1, strip.width(),
                          outerThickness),
                    QRect(strip.x(), strip.y(), strip.width(), strip.height() - outerThickness)};
    }
}

void paintBorderSide(QPainter& painter, const QRect& strip, int side, const CssBorderSide& border,
                     int gapColour) {
    const QColor colour = skinColor(border.colour);
    const QColor dark = colour.darker(160);
    const QColor light = colour.lighter(160);
    const bool topLeft = side == 0 || side == 1;
    const int width = border.width;
    switch (border.style) {
        case Dotted:
            fillPattern(painter, strip, colour, width, width);
            break;
        case Dashed:
            fillPattern(painter, strip, colour, 3 * width, 2 * width);
            break;
        case Solid:
            painter.fillRect(strip, colour);
            break;
        case Double: {
            if (width < 3) {
                painter.fillRect(strip, colour);
                break;
            }
            const int line = (width + 1) / 3;
            const auto [outer, rest] = splitStrip(strip, side, line);
            const auto [gap, inner] = splitStrip(rest, side, width - 2 * line);
            painter.fillRect(outer, colour);
            if (gapColour != -1) {
                painter.fillRect(gap, skinColor(gapColour));
            }
            painter.fillRect(inner, colour);
            break;
        }
        case Groove:
        case Ridge: {
            const auto [outer, inner] = splitStrip(strip, side, width / 2);
            const bool groove = border.style == Groove;
            painter.fillRect(outer, groove ? dark : light);
            painter.fillRect(inner, groove ? light : dark);
            break;
        }
        case Inset:
            painter.fillRect(strip, topLeft ? dark : light);
            break;
        case Outset:
            painter.fillRect(strip, topLeft ? light : dark);
            break;
        default:
            break;  // none, hidden
    }
}

void paintBorders(QPainter& painter, const XBlock& block, const QRect& borderBox) {
    const auto& b = block.borders;
    const QRect strips[] = {
        QRect(borderBox.x(), borderBox.y(), b[0].width, borderBox.height()),
        QRect(borderBox.x(), borderBox.y(), borderBox.width(), b[1].width),
        QRect(borderBox.right() - b[2].width + 1, borderBox.y(), b[2].width, borderBox.height()),
        QRect(borderBox.x(), borderBox.bottom() - b[3].width + 1, borderBox.width(), b[3].width),
    };
    for (int side = 0; side < 4; ++side) {
        if (b[side].width > 0) {
            paintBorderSide(painter, strips[side], side, b[side], block.background);
        }
    }
}

// The picture from the position the style gives, repeated back to the box's edges and on
// across it in the repeated directions.
void paintBackgroundPicture(QPainter& painter, const XBlock& block, const QRect& box,
                            const QRect& area) {
    const QImage& picture = block.backgroundPicture->picture;
    if (picture.isNull()) {
        return;
    }
    const QPoint offset =
        cssBackgroundPosition(block.backgroundPosition, box.size(), picture.size());
    int startX = offset.x();
    int startY = offset.y();
    const bool repeatX = (block.backgroundRepeat & kCssRepeatX) != 0;
    const bool repeatY = (block.backgroundRepeat & kCssRepeatY) != 0;
    if (repeatX && startX > 0) {
        startX -= (startX + picture.width() - 1) / picture.width() * picture.width();
    }
    if (repeatY && startY > 0) {
        startY -= (startY + picture.height() - 1) / picture.height() * picture.height();
    }
    const QRect visible = box.intersected(area);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    for (int y = startY;; y += picture.height()) {
        if (box.y() + y + picture.height() > visible.y() && box.y() + y <= visible.bottom()) {
            for (int x = startX;; x += picture.width()) {
                if (box.x() + x + picture.width() > visible.x() && box.x() + x <= visible.right()) {
                    painter.drawImage(box.x() + x, box.y() + y, picture);
                }
                if (!repeatX || x + picture.width() >= box.width()) {
                    break;
                }
            }
        }
        if (!repeatY || y + picture.height() >= box.height()) {
            break;
        }
    }
    painter.restore();
}

// A frame in the run's colour with the run's text inside, clipped to it.
void paintFramedText(QPainter& painter, const XRun& run, const QRect& place, int indent) {
    painter.save();
    painter.setPen(skinColor(run.colour));
    painter.drawRect(place.adjusted(0, 0, -1, -1));
    painter.setClipRect(place.adjusted(1, 1, -1, -1), Qt::IntersectClip);
    run.font->record().drawText(painter, place.x() + indent, place.y() + 1, run.text,
                                int(run.text.size()));
    painter.restore();
}

void paintCheckMark(QPainter& painter, const XRun& run, const QRect& place) {
    painter.save();
    painter.setPen(skinColor(run.colour));
    const QRect box = place.adjusted(0, 0, -1, -1);
    const QRect inside = box.adjusted(2, 2, -2, -2);
    if (run.kind == XRunKind::CheckBox) {
        painter.drawRect(box);
        if (run.checked) {
            painter.drawLine(inside.topLeft(), inside.bottomRight());
            painter.drawLine(inside.bottomLeft(), inside.topRight());
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        if (run.checked) {
            painter.setBrush(skinColor(run.colour));
            painter.drawEllipse(inside);
        }
    }
    painter.restore();
}

// A select's button: its label framed, and a small arrow at the right saying a list opens.
void paintSelect(QPainter& painter, const XRun& run, const QRect& place) {
    const int arrow = std::max(3, run.font->height() / 4);
    paintFramedText(painter, run, place.adjusted(0, 0, -(2 * arrow + 2), 0), 3);
    painter.save();
    painter.setPen(skinColor(run.colour));
    painter.drawRect(place.adjusted(0, 0, -1, -1));
    painter.setBrush(skinColor(run.colour));
    const QPoint tip(place.right() - arrow - 1, place.center().y() + arrow / 2);
    const QPoint corners[3] = {tip, tip + QPoint(-arrow, -arrow), tip + QPoint(arrow, -arrow)};
    painter.drawPolygon(corners, 3);
    painter.restore();
}

void paintRun(QPainter& painter, const XRun& run, QPoint at) {
    const QRect place(at.x() + run.x, at.y() + run.y, run.width, run.height);
    switch (run.kind) {
        case XRunKind::Text:
            run.font->record().drawText(painter, place.x(), place.y(), run.text,
                                        int(run.text.size()));
            break;
        case XRunKind::Picture:
            if (run.picture) {
                painter.drawImage(place, run.picture->picture);
            } else if (run.skinPicture) {
                painter.drawImage(place, *run.skinPicture);
            }
            break;
        case XRunKind::AltBox:
            paintFramedText(painter, run, place, 2);
            break;
        case XRunKind::Field:
            if (run.field) {
                run.field->paint(painter, place.x(), place.y());
            }
            break;
        case XRunKind::Select:
            paintSelect(painter, run, place);
            break;
        case XRunKind::Button:
            paintFramedText(painter, run, place, 3);
            break;
        case XRunKind::CheckBox:
        case XRunKind::RadioButton:
            paintCheckMark(painter, run, place);
            break;
        case XRunKind::Rule:
            painter.fillRect(place, skinColor(run.colour));
            break;
        case XRunKind::Anchor:
            break;
    }
}

void paintLine(QPainter& painter, const XLine& line, QPoint at, const QRect& area) {
    for (const XRun& run : line.runs) {
        if (run.x + at.x() <= area.right() && run.x + run.width + at.x() >= area.x()) {
            paintRun(painter, run, at);
        }
    }
}

}  // namespace

void paintXBlock(QPainter& painter, const XBlock& block, QPoint origin, const QRect& area) {
    const QPoint position = origin + QPoint(block.x, block.y);
    const QRect outer(position, QSize(block.width, block.height));
    // Only the vertical extent tells: a table inside may be wider than its block.
    if (outer.bottom() < area.top() || outer.top() > area.bottom()) {
        return;
    }
    const QRect borderBox = outer.adjusted(block.margins.left, block.margins.top,
                                           -block.margins.right, -block.margins.bottom);
    if (block.outerColour != -1 && block.parent == nullptr) {
        // Inner blocks' margins lie on their parent's background, already painted.
        const QColor colour = skinColor(block.outerColour);
        painter.fillRect(QRect(outer.x(), outer.y(), outer.width(), block.margins.top), colour);
        painter.fillRect(
            QRect(outer.x(), borderBox.bottom() + 1, outer.width(), block.margins.bottom), colour);
        painter.fillRect(QRect(outer.x(), borderBox.y(), block.margins.left, borderBox.height()),
                         colour);
        painter.fillRect(
            QRect(borderBox.right() + 1, borderBox.y(), block.margins.right, borderBox.height()),
            colour);
    }
    const QRect paddingBox = borderBox.adjusted(block.borders[0].width, block.borders[1].width,
                                                -block.borders[2].width, -block.borders[3].width);
    if (block.background != -1) {
        painter.fillRect(paddingBox, skinColor(block.background));
    }
    if (block.backgroundPicture) {
        paintBackgroundPicture(painter, block, paddingBox, area);
    }
    paintBorders(painter, block, borderBox);

    QPoint content = position + QPoint(block.contentX(), block.contentY());
    if (block.kind == XBox::Kind::Table) {
        paintXTableGrid(painter, static_cast<const XTable&>(block), content, area);
        return;
    }
    if (block.marquee) {
        painter.save();
        painter.setClipRect(
            QRect(content, QSize(block.innerWidth(), paddingBox.bottom() + 1 - content.y())),
            Qt::IntersectClip);
        content.rx() += block.marquee->offset();
    }
    // Children are stacked downwards: skip those above the area without looking at them.
    const auto first = std::partition_point(
        block.children.begin(), block.children.end(), [&](const std::unique_ptr<XBox>& child) {
            return content.y() + child->y + child->height <= area.y();
        });
    for (auto child = first; child != block.children.end(); ++child) {
        if (content.y() + (*child)->y > area.bottom()) {
            break;
        }
        if ((*child)->kind != XBox::Kind::Line) {
            paintXBlock(painter, static_cast<const XBlock&>(**child), content, area);
        } else {
            const auto& line = static_cast<const XLine&>(**child);
            paintLine(painter, line, content + QPoint(line.x, line.y), area);
        }
    }
    if (block.marquee) {
        painter.restore();
    }
}
