/*
 * Paints each toolbar picture with QPainter onto a transparent 16 by 16 pixmap, so the program
 * needs no image files. drawingOf maps a command identifier to a drawing, which is either a named
 * painter routine or a lambda around a shared helper such as arrow. commandIcon wraps that drawing
 * in an icon, or gives an empty icon when the command has no entry. Helpers such as page and
 * textLines are composed by several drawings. Each picture gets a fresh painter, so no pen, brush
 * or font carries from one picture to the next.
 */
#include "app/toolbar_icons.h"

#include "app/command_ids.h"

#include <QPainter>
#include <QPolygonF>

#include <functional>

namespace {

using namespace command;
using Drawing = std::function<void(QPainter&)>;

// The side of every picture in pixels; all coordinates below assume a 0 to 16 square.
constexpr int kSize = 16;

QPixmap draw(const Drawing& drawing) {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before any drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing(painter);
    return pixmap;
}

void page(QPainter& p, QRectF rect) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(rect);
}

void textLines(QPainter& p, QRectF area, int count) {
    p.setPen(QPen(QColor(60, 90, 160), 1));
    for (int i = 0; i < count; ++i) {
        // Rows are 2.5 pixels apart, starting half a pixel down, and odd rows end 2 pixels short
        // so the lines look like ragged text: in a 9 wide area, rows 0 and 2 are 9 long and rows 1
        // and 3 are 7.
        const qreal y = area.top() + 0.5 + i * 2.5;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right() - (i % 2) * 2, y));
    }
}

void arrow(QPainter& p, bool pointsRight, QColor colour) {
    // The point, the base of the head and the end of the shaft mirror across x = 8: pointing right
    // they are 14.5, 8.5 and 2; pointing left they are 1.5, 7.5 and 14.
    const qreal tip = pointsRight ? 14.5 : 1.5;
    const qreal base = pointsRight ? 8.5 : 7.5;
    const qreal tail = pointsRight ? 2 : 14;
    // The outline is the fill colour darkened to two thirds of its brightness.
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    // The seven points trace a head that spreads from its point at height 8 out to 2.5 and 13.5,
    // and a shaft between heights 5.5 and 10.5.
    p.drawPolygon(QPolygonF({{tip, 8},
                             {base, 2.5},
                             {base, 5.5},
                             {tail, 5.5},
                             {tail, 10.5},
                             {base, 10.5},
                             {base, 13.5}}));
}

void folder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(250, 210, 90));
    p.drawPolygon(
        QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
}

void disk(QPainter& p) {
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(60, 100, 200));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

void stopSign(QPainter& p) {
    p.setPen(QPen(QColor(140, 0, 0), 1));
    p.setBrush(QColor(220, 40, 30));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

void reloadArrow(QPainter& p) {
    const QColor green(30, 140, 40);
    p.setPen(QPen(green, 2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the arc starts at 100 degrees and sweeps 290,
    // which leaves a 70 degree gap near the top where the arrow head sits.
    p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({{7, 0.5}, {11.5, 3.2}, {7, 6}}));
}

void sourcePage(QPainter& p) {
    page(p, QRectF(2.5, 0.5, 11, 15));
    p.setPen(QPen(QColor(150, 0, 0), 1.3));
    p.drawPolyline(QPolygonF({QPointF(7, 4), QPointF(4.5, 8), QPointF(7, 12)}));
    p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(11.5, 8), QPointF(9, 12)}));
}

void messageList(QPainter& p) {
    page(p, QRectF(0.5, 1.5, 15, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 0));
    for (int i = 0; i < 3; ++i) {
        // The three bullets sit 3.5 pixels apart at heights 3.5, 7 and 10.5, beside four text
        // lines that start at height 4.5.
        p.drawEllipse(QRectF(2.5, 3.5 + i * 3.5, 2.5, 2.5));
    }
    textLines(p, QRectF(6.5, 4.5, 7.5, 10), 4);
}

void contextVariables(QPainter& p) {
    page(p, QRectF(0.5, 1.5, 15, 13));
    // Copying the painter's font and changing only its size and weight keeps the family the
    // painter started with.
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 110, 0));
    // The text box matches the page rectangle, so the sign is centred on the page.
    p.drawText(QRectF(0.5, 1.5, 15, 13), Qt::AlignCenter, QStringLiteral("$"));
}

void traffic(QPainter& p) {
    p.save();
    // Halving the height lets the full-size arrow fit in the top half; translating by 16 in the
    // scaled system then moves down 8 real pixels, so the second arrow fills the bottom half.
    p.scale(1, 0.5);
    arrow(p, true, QColor(40, 120, 210));
    p.translate(0, 16);
    arrow(p, false, QColor(220, 120, 30));
    // restore undoes the scale and the translation.
    p.restore();
}

void selectAll(QPainter& p) {
    textLines(p, QRectF(3.5, 4.5, 9, 8), 4);
    // The dotted frame around the text lines stands for a selection.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void copyPages(QPainter& p) {
    page(p, QRectF(1.5, 1.5, 8, 10));
    textLines(p, QRectF(3, 3.5, 5, 6), 3);
    page(p, QRectF(6.5, 4.5, 8, 10));
    textLines(p, QRectF(8, 6.5, 5, 6), 3);
}

void magnifier(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(100, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void unwrap(QPainter& p) {
    p.setPen(QPen(QColor(60, 90, 160), 1.5));
    p.drawLine(QPointF(1, 3.5), QPointF(15, 3.5));
    p.drawLine(QPointF(1, 12.5), QPointF(15, 12.5));
    p.setPen(QPen(QColor(30, 140, 40), 1.5));
    p.drawLine(QPointF(1, 8), QPointF(14, 8));
    p.drawPolyline(QPolygonF({QPointF(11, 5.5), QPointF(14, 8), QPointF(11, 10.5)}));
}

void entityPage(QPainter& p) {
    page(p, QRectF(2.5, 0.5, 11, 15));
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(200, 0, 0));
    p.drawText(QRectF(2.5, 0.5, 11, 15), Qt::AlignCenter, QStringLiteral("&"));
}

// A request form: header lines and a pen that edits them.
void requestForm(QPainter& p) {
    page(p, QRectF(1.5, 0.5, 11, 15));
    textLines(p, QRectF(3.5, 3, 7, 10), 4);
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.setBrush(QColor(240, 190, 60));
    // The slanted five-point polygon is the pen, drawn over the page's right edge with its nib at
    // the lower left.
    p.drawPolygon(QPolygonF(
        {QPointF(15, 6), QPointF(8, 13), QPointF(6.5, 14.5), QPointF(7, 12.5), QPointF(14, 5.5)}));
}

void globe(QPainter& p) {
    p.setPen(QPen(QColor(20, 70, 140), 1));
    p.setBrush(QColor(110, 170, 240));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    // The narrower ellipse draws the meridian, and with the two lines through the centre at 8 it
    // forms the globe's grid.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
}

void bookmarkRibbon(QPainter& p) {
    p.setPen(QPen(QColor(150, 30, 30), 1));
    p.setBrush(QColor(220, 60, 60));
    p.drawPolygon(QPolygonF({{3.5, 1.5}, {11.5, 1.5}, {11.5, 14.5}, {7.5, 10.5}, {3.5, 14.5}}));
    p.setPen(QPen(QColor(30, 140, 40), 2));
    // The green plus overlaps the ribbon's upper right corner.
    p.drawLine(QPointF(12, 3), QPointF(12, 9));
    p.drawLine(QPointF(9, 6), QPointF(15, 6));
}

void questionMark(QPainter& p) {
    p.setPen(QPen(QColor(20, 70, 140), 1));
    p.setBrush(QColor(70, 130, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0.5, 0.5, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
}

Drawing drawingOf(int command) {
    switch (command) {
        case Open:
            return folder;
        case Save:
            return disk;
        case Stop:
            return stopSign;
        case Reload:
            return reloadArrow;
        case Back:
            return [](QPainter& p) { arrow(p, false, QColor(40, 150, 60)); };
        case Forward:
            return [](QPainter& p) { arrow(p, true, QColor(40, 150, 60)); };
        case ViewSource:
            return sourcePage;
        case ViewMessages:
            return messageList;
        case ViewWmlContext:
            return contextVariables;
        case ViewTraffic:
            return traffic;
        case SelectAll:
            return selectAll;
        case Copy:
            return copyPages;
        case Search:
            return magnifier;
        case UnwrapMode:
            return unwrap;
        case DecodeEntities:
            return entityPage;
        case OpenInBrowser:
        // Both browser commands share the globe picture.
        case OpenWebPage:
            return globe;
        case RequestProperties:
            return requestForm;
        case AddBookmark:
            return bookmarkRibbon;
        case HelpContents:
            return questionMark;
        default:
            // Commands without a picture get an empty function, which commandIcon tests for.
            return {};
    }
}

}  // namespace

QIcon commandIcon(int command) {
    const Drawing drawing = drawingOf(command);
    // A command with no drawing gets a null QIcon rather than a blank pixmap.
    return drawing ? QIcon(draw(drawing)) : QIcon();
}

QPixmap errorIcon() {
    // The error mark reuses the stop sign drawing, so the status bar mark and the Stop button
    // always look the same.
    return draw(stopSign);
}
