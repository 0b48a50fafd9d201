/*
 * Builds one sprite strip for a handset's screen: radio, check, group and dropdown icons in plain
 * and "_sel" variants, a "more" marker, bullets on colour screens, and a title band when
 * titleHeight is positive. Each sprite is painted into its own opaque image on the colour it will
 * sit on. paintSprites then lays them out in one row and records each name and rectangle in
 * places, which find searches by name. Sizes come from iconSize and the screen width.
 */
#include "sprite_sheet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

struct Sprite {
    QString name;
    QImage image;
};

// Every sprite is drawn on the colour it will sit on, since skin pictures have no alpha.
Sprite sprite(const PhoneDesign& d, const QString& name, QSize size, QColor background,
              const std::function<void(QPainter&, QRectF)>& draw) {
    // The draw callback gets a rectangle at origin 0,0 the size of the image, and it runs before
    // sprite returns.
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    // A monochrome screen has no grey levels: its sprites are drawn pixel-hard.
    p.setRenderHint(QPainter::Antialiasing, !d.monochrome);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return Sprite{name, image};
}

void drawRadio(QPainter& p, QRectF r, QColor ink, bool on) {
    // The ring is inset half a pixel to sit on the outer pixels. The dot is inset 30% per side, so
    // its diameter is 40% of the width: pixels 3 to 7 on a 10-pixel icon.
    const QRectF ring = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    if (on) {
        const qreal inset = r.width() * 0.3;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    }
}

void drawCheck(QPainter& p, QRectF r, QColor ink, bool on) {
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    if (on) {
        // Tick points are fractions of the width, which assumes a square icon: at 12 they are
        // (2.64,6), (5.04,8.64) and (9.6,3.12). Widths above 9 get a 2-pixel stroke.
        const qreal w = r.width();
        QPainterPath tick;
        tick.moveTo(w * 0.22, w * 0.50);
        tick.lineTo(w * 0.42, w * 0.72);
        tick.lineTo(w * 0.80, w * 0.26);
        p.setPen(QPen(ink, w > 9 ? 2 : 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(tick);
    }
}

void drawTriangle(QPainter& p, QRectF r, QColor ink, bool down) {
    const QPointF c = r.center();
    // s is half the long side, at least 1.5. Down gives a flat top and a point below; otherwise
    // the triangle points right. The extra 0.5 pushes the point out half a pixel.
    const qreal s = std::max(1.5, r.width() * 0.28);
    QPolygonF t;
    if (down) {
        t << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x() + s, c.y() - s / 2)
          << QPointF(c.x(), c.y() + s / 2 + 0.5);
    } else {
        t << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y() + s)
          << QPointF(c.x() + s / 2 + 0.5, c.y());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(t);
}

}  // namespace

const SpriteSheet::Place* SpriteSheet::find(const QString& name) const {
    // Linear scan that returns the first match, or nullptr when absent. The pointer refers into
    // places and lasts only while places is not grown.
    for (const Place& place : places) {
        if (place.name == name) {
            return &place;
        }
    }
    return nullptr;
}

SpriteSheet paintSprites(const PhoneDesign& d) {
    const PhonePalette& c = d.palette;
    const int n = d.iconSize;
    const QSize icon(n, n);
    std::vector<Sprite> sprites;

    // List-menu icons for radio and check lists, plain and on the selection bar.
    struct State {
        const char* suffix;
        QColor background;
        QColor ink;
    };
    // The second state repeats every icon on the selection bar's colours, with names ending in
    // "_sel".
    const State states[] = {{"", c.screen, c.ink}, {"_sel", c.highlight, c.highlightInk}};
    for (const State& s : states) {
        const QString suffix = QString::fromLatin1(s.suffix);
        // Each lambda runs inside sprite() during its iteration, so capturing s by reference sees
        // the current state.
        sprites.push_back(sprite(d, "radio_off" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawRadio(p, r, s.ink, false); }));
        sprites.push_back(sprite(d, "radio_on" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawRadio(p, r, s.ink, true); }));
        sprites.push_back(sprite(d, "check_off" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawCheck(p, r, s.ink, false); }));
        sprites.push_back(sprite(d, "check_on" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawCheck(p, r, s.ink, true); }));
        sprites.push_back(sprite(d, "group" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawTriangle(p, r, s.ink, false); }));
        sprites.push_back(sprite(d, "dropdown" + suffix, icon, s.background,
                                 [&](QPainter& p, QRectF r) { drawTriangle(p, r, s.ink, true); }));
    }
    // The marker at the right edge of a row wider than the screen.
    sprites.push_back(sprite(d, "more", QSize(n / 2 + 2, n), c.screen, [&](QPainter& p, QRectF r) {
        // The triangle's size follows the width, so widening the rectangle 2 pixels per side
        // enlarges it while keeping its centre: with n = 12 the sprite is 8 wide, r becomes 12
        // wide, and s = 3.36.
        drawTriangle(p, r.adjusted(-2, 0, 2, 0), c.ink, false);
    }));

    // Bullet sprites exist only for colour screens.
    if (!d.monochrome) {
        const qreal dot = n * 0.22;
        sprites.push_back(sprite(d, "bullet_disc", icon, c.screen, [&](QPainter& p, QRectF r) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.ink);
            p.drawEllipse(r.center(), dot, dot);
        }));
        sprites.push_back(sprite(d, "bullet_circle", icon, c.screen, [&](QPainter& p, QRectF r) {
            p.setPen(QPen(c.ink, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.center(), dot, dot);
        }));
        sprites.push_back(sprite(d, "bullet_square", icon, c.screen, [&](QPainter& p, QRectF r) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.ink);
            // The |1 forces an odd side so the square centres on whole pixels: n = 12 gives dot
            // 2.64, side 5 and x 3. x is used for both axes, which relies on the square icon.
            const int side = int(2 * dot) | 1;
            const int x = (int(r.width()) - side) / 2;
            p.drawRect(x, x, side, side);
        }));
    }
    if (d.titleHeight > 0) {
        const QSize band(d.screen.width(), d.titleHeight);
        // The band is as wide as the screen. Antialiasing is off so the dark bottom rule and the
        // light top rule stay one pixel sharp.
        sprites.push_back(sprite(d, "title_bg", band, c.highlight, [&](QPainter& p, QRectF r) {
            QLinearGradient fill(0, 0, 0, r.height());
            fill.setColorAt(0, c.highlight.lighter(135));
            fill.setColorAt(0.5, c.highlight);
            fill.setColorAt(1, c.highlight.darker(125));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(r, fill);
            p.setPen(c.highlight.darker(170));
            p.drawLine(QPointF(0, r.height() - 1), QPointF(r.width(), r.height() - 1));
            p.setPen(c.highlight.lighter(160));
            p.drawLine(QPointF(0, 0), QPointF(r.width(), 0));
        }));
    }

    // One row, a pixel of the screen colour between neighbours.
    SpriteSheet sheet;
    // Each sprite starts at the running x, which then advances by its width plus 1. The final gap
    // is trimmed: widths 12, 12 and 8 place sprites at 0, 13 and 26 on a sheet 34 wide. Shorter
    // sprites sit at the top, with screen colour below them.
    int width = 0;
    int height = 0;
    for (const Sprite& s : sprites) {
        sheet.places.push_back({s.name, QRect(QPoint(width, 0), s.image.size())});
        width += s.image.width() + 1;
        height = std::max(height, s.image.height());
    }
    sheet.image = QImage(QSize(width - 1, height), QImage::Format_RGB32);
    sheet.image.fill(c.screen);
    QPainter p(&sheet.image);
    // places and sprites share index order.
    for (size_t i = 0; i < sprites.size(); ++i) {
        p.drawImage(sheet.places[i].rect.topLeft(), sprites[i].image);
    }
    p.end();
    return sheet;
}
