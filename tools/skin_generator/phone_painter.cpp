/*
 * Renders one handset picture from a PhoneDesign into an opaque RGB32 image. paintPhone fills the
 * image white, then calls the part painters back to front (shadow, body, faceplate, speaker,
 * brand, glass with screen and strip, the keys in list order, microphone), so later parts overdraw
 * earlier ones and the order matters. The helpers share nothing but the QPainter, whose pen and
 * brush each one sets before drawing, and the design's palette and geometry. All five nav looks
 * map to one nav pad drawn at navCentre, and the keys' hit quadrilaterals are never drawn.
 */
#include "phone_painter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// A rectangle whose 1-pixel outline falls exactly on the rectangle's outer pixels.
QRectF pixelRect(const QRect& r) {
    // With antialiasing, a 1-pixel pen on integer coordinates straddles two pixels; moving each
    // edge half a pixel inward centres the stroke on the outer pixels, e.g. QRect(10,10,20,20)
    // becomes 10.5..29.5 on both axes.
    return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
}

QFont uiFont(int pixelSize, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Four layers of alpha 14 build up where they overlap. Each is shifted down by i+1, shifted right
// by i-1 at its left edge, grown one pixel wider and rounded one pixel more, so the shadow is
// darkest under the body and fades to the lower right.
void paintShadow(QPainter& p, const PhoneDesign& d) {
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(QRectF(d.body).adjusted(i - 1, i + 1, i, i + 1), d.bodyRadius + i,
                          d.bodyRadius + i);
    }
}

// Three passes on one path: a horizontal gradient for rounded sides, a translucent vertical
// overlay that lightens the top quarter and darkens the lowest fifth, then the edge outline and a
// faint white rim one pixel inside with a radius one smaller.
void paintBody(QPainter& p, const PhoneDesign& d) {
    const PhonePalette& c = d.palette;
    const QRectF r = pixelRect(d.body);
    QPainterPath body;
    body.addRoundedRect(r, d.bodyRadius, d.bodyRadius);

    // Rounded sides: dark edges, a broad highlight left of centre.
    QLinearGradient sides(r.left(), 0, r.right(), 0);
    sides.setColorAt(0.0, c.bodyDark);
    sides.setColorAt(0.10, c.bodyLight);
    sides.setColorAt(0.32, c.bodyLight.lighter(106));
    sides.setColorAt(0.75, c.bodyLight.darker(112));
    sides.setColorAt(0.93, c.bodyDark.lighter(115));
    sides.setColorAt(1.0, c.bodyDark);
    p.setPen(Qt::NoPen);
    p.setBrush(sides);
    p.drawPath(body);

    // Light falls from above: the lower body darkens a little.
    QLinearGradient fall(0, r.top(), 0, r.bottom());
    fall.setColorAt(0.0, QColor(255, 255, 255, 40));
    fall.setColorAt(0.25, QColor(255, 255, 255, 0));
    fall.setColorAt(0.8, QColor(0, 0, 0, 0));
    fall.setColorAt(1.0, QColor(0, 0, 0, 45));
    p.setBrush(fall);
    p.drawPath(body);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.bodyEdge, 1));
    p.drawPath(body);
    QPainterPath rim;
    rim.addRoundedRect(r.adjusted(1, 1, -1, -1), d.bodyRadius - 1, d.bodyRadius - 1);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawPath(rim);
}

void paintFaceplate(QPainter& p, const PhoneDesign& d) {
    const PhonePalette& c = d.palette;
    // The plate is inset 5 pixels on the left, top and right, and its bottom row lands 7 pixels
    // below the glass's bottom row. With body.top 20 and glass.bottom 150, it has top 25 and
    // height 133, so its bottom is 157. Its corner radius is bodyRadius minus the inset, so the
    // corners stay concentric with the body's.
    const int inset = 5;
    const QRect plate(d.body.left() + inset, d.body.top() + inset, d.body.width() - 2 * inset,
                      d.glass.bottom() + 8 - d.body.top() - inset);
    const QRectF r = pixelRect(plate);
    const qreal radius = d.bodyRadius - inset;
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0.0, c.faceplate.lighter(125));
    fill.setColorAt(0.12, c.faceplate);
    fill.setColorAt(1.0, c.faceplate.darker(115));
    p.setBrush(fill);
    p.setPen(QPen(c.bodyEdge, 1));
    // Straight lower edge: the plate ends where the keys begin.
    QPainterPath path;
    // The path runs up the left side, round the top-left corner (from 180° sweeping -90°,
    // clockwise on screen), across, round the top-right corner and down; closeSubpath adds the
    // straight bottom edge.
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // A faint white line just below the straight edge reads as a lit lower lip.
    p.drawLine(QPointF(r.left() + 1, r.bottom() + 1), QPointF(r.right() - 1, r.bottom() + 1));
}

void paintSpeaker(QPainter& p, const PhoneDesign& d) {
    const QRectF r = pixelRect(d.speaker);
    const qreal radius = r.height() / 2;
    // A light outline one pixel lower, then the dark slot over it, leaves a bright line under the
    // slot as a bevel.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.translated(0, 1), radius, radius);
    QLinearGradient slot(0, r.top(), 0, r.bottom());
    slot.setColorAt(0, QColor(8, 8, 10));
    slot.setColorAt(1, QColor(50, 52, 58));
    p.setBrush(slot);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawRoundedRect(r, radius, radius);
    // A row of holes in the grille.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    // Holes of 2×1 pixels every 4 pixels on the slot's middle row. With left 100 and width 30
    // (right 129), x runs 104, 108 … 124, which gives six holes.
    for (int x = d.speaker.left() + 4; x < d.speaker.right() - 2; x += 4) {
        p.drawRect(x, d.speaker.top() + d.speaker.height() / 2, 2, 1);
    }
}

void paintBrand(QPainter& p, const PhoneDesign& d) {
    QFont font = uiFont(d.brandPixelSize, true);
    // Spacing is a fifth of the pixel size. The name is drawn twice: a translucent black copy one
    // pixel lower as a shadow, then the brand colour on top.
    font.setLetterSpacing(QFont::AbsoluteSpacing, d.brandPixelSize / 5.0);
    p.setFont(font);
    p.setPen(withAlpha(Qt::black, 90));
    p.drawText(d.brand.translated(0, 1), Qt::AlignCenter, "Zembra");
    p.setPen(d.palette.brand);
    p.drawText(d.brand, Qt::AlignCenter, "Zembra");
}

void paintGlass(QPainter& p, const PhoneDesign& d) {
    const PhonePalette& c = d.palette;
    const QRectF g = pixelRect(d.glass);
    // The same bevel trick as the speaker: a white outline one pixel lower, then the black-edged
    // glass over it.
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(g.translated(0, 1), 5, 5);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(c.glass);
    p.drawRoundedRect(g, 5, 5);

    // Gloss on the frame of the glass, a diagonal sheen from the top-left.
    QLinearGradient sheen(g.topLeft(), g.topLeft() + QPointF(g.width() * 0.6, g.height() * 0.5));
    // The jump from alpha 18 to 0 between stops 0.45 and 0.46 gives the reflection a sharp
    // diagonal edge.
    sheen.setColorAt(0.0, QColor(255, 255, 255, 55));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 18));
    sheen.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(g.adjusted(1, 1, -1, -1), 4, 4);

    // The active area is covered by the card window; painted anyway for a still picture.
    p.setBrush(c.screen);
    p.drawRect(d.screen);
    QLinearGradient strip(0, d.strip.top(), 0, d.strip.bottom());
    // lighter(100) returns the colour unchanged, so a monochrome strip is flat and gets a 1-pixel
    // ink rule along its top instead.
    strip.setColorAt(0, c.strip.lighter(d.monochrome ? 100 : 150));
    strip.setColorAt(1, c.strip);
    p.setBrush(strip);
    p.drawRect(d.strip);
    if (d.monochrome) {
        p.setPen(QPen(c.ink, 1));
        p.drawLine(d.strip.left(), d.strip.top(), d.strip.right(), d.strip.top());
    }
}

// A raised key: shadow below, body gradient, thin dark edge, bright top rim.
void paintKeyCap(QPainter& p, const QRect& box, qreal radius, QColor light, QColor dark) {
    // Order matters: a dark outline one pixel lower as a shadow, the filled cap with an outline
    // darker than its dark colour, then a white highlight along the top row, shortened by
    // 0.7×radius at each end so it stays off the rounded corners.
    const QRectF r = pixelRect(box);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawRoundedRect(r.translated(0, 1), radius, radius);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, light);
    fill.setColorAt(0.55, light.darker(108));
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.setPen(QPen(dark.darker(160), 1));
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    const QRectF rim = r.adjusted(1, 1, -1, -1);
    p.drawLine(QPointF(rim.left() + radius * 0.7, rim.top()),
               QPointF(rim.right() - radius * 0.7, rim.top()));
}

void paintSoftKey(QPainter& p, const PhoneDesign& d, const KeyDesign& k) {
    const PhonePalette& c = d.palette;
    // Pill-shaped cap (radius half the height) with a short bar, a third of the key width and 2
    // pixels tall, at its centre.
    paintKeyCap(p, k.box, k.box.height() / 2.0, c.keyLight, c.keyDark);
    const int w = k.box.width() / 3;
    p.setPen(Qt::NoPen);
    p.setBrush(c.keyHint);
    p.drawRect(k.box.center().x() - w / 2 + 1, k.box.center().y(), w, 2);
}

void paintArrow(QPainter& p, QPointF tip, QPointF direction, qreal size) {
    // side is direction turned 90°. The base sits size back from the tip and spans size on each
    // side: for direction (0,-1) and size 3 the corners are tip, tip+(3,3) and tip+(-3,3), an
    // arrow pointing up.
    const QPointF side(-direction.y(), direction.x());
    QPolygonF arrow(
        {tip, tip - direction * size + side * size, tip - direction * size - side * size});
    p.drawPolygon(arrow);
}

void paintNavPad(QPainter& p, const PhoneDesign& d) {
    const PhonePalette& c = d.palette;
    // The half-pixel offset puts the centre on a pixel's middle. Layers: a shadow ring 1.5 lower,
    // a lit ring, a radial dish highlight peaking near 0.9 r, four arrows, then the centre button.
    // With r = 40, the arrow tips lie 34.4 from the centre, each arrow is 4.8, and the button
    // radius is 18.4.
    const QPointF centre = QPointF(d.navCentre) + QPointF(0.5, 0.5);
    const qreal r = d.navRadius;

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.5));
    p.drawEllipse(centre + QPointF(0, 1.5), r, r);

    // A shallow dish: a ring lit from above, with a groove round the centre button.
    QLinearGradient ring(0, centre.y() - r, 0, centre.y() + r);
    ring.setColorAt(0, c.navLight);
    ring.setColorAt(1, c.navDark);
    p.setBrush(ring);
    p.setPen(QPen(c.navDark.darker(170), 1));
    p.drawEllipse(centre, r, r);
    QRadialGradient dish(centre, r);
    dish.setColorAt(0.55, QColor(0, 0, 0, 0));
    dish.setColorAt(0.9, QColor(255, 255, 255, 40));
    dish.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(dish);
    p.drawEllipse(centre, r - 1, r - 1);

    p.setBrush(c.keyHint.darker(d.monochrome ? 110 : 140));
    const qreal tip = r * 0.86;
    const qreal size = std::max(2.5, r * 0.12);
    paintArrow(p, centre + QPointF(0, -tip), QPointF(0, -1), size);
    paintArrow(p, centre + QPointF(0, tip), QPointF(0, 1), size);
    paintArrow(p, centre + QPointF(-tip, 0), QPointF(-1, 0), size);
    paintArrow(p, centre + QPointF(tip, 0), QPointF(1, 0), size);

    const qreal inner = r * 0.46;
    p.setPen(QPen(c.navDark.darker(150), 1));
    p.setBrush(c.navDark);
    // A dark disc 1.5 pixels wider than the button forms the groove round it.
    p.drawEllipse(centre, inner + 1.5, inner + 1.5);
    QLinearGradient button(0, centre.y() - inner, 0, centre.y() + inner);
    button.setColorAt(0, c.keyLight);
    button.setColorAt(1, c.keyDark);
    p.setBrush(button);
    p.setPen(QPen(c.keyDark.darker(150), 1));
    p.drawEllipse(centre, inner, inner);
    // Gloss centred up and to the left of the button's middle, fading to clear at 0.9 of its
    // radius.
    QRadialGradient gloss(centre - QPointF(inner * 0.3, inner * 0.45), inner * 0.9);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(centre, inner - 1, inner - 1);
}

// A handset receiver: a bowed grip with a round ear piece and mouth piece at its ends;
// turned over for the end key.
void paintReceiver(QPainter& p, QPointF centre, qreal size, qreal angle, QColor colour) {
    // Drawn in a local frame moved to centre and rotated by angle, so 180 turns the receiver over.
    // The outer save/restore returns the painter's transform for the following parts. The grip is
    // a curve bowing up between (±size, 0.35 size), stroked at least 2 pixels wide with round
    // caps; each end gets a rounded piece tilted ±25°.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    QPainterPath grip;
    grip.moveTo(-size, size * 0.35);
    grip.cubicTo(-size * 0.7, -size * 0.55, size * 0.7, -size * 0.55, size, size * 0.35);
    p.setPen(QPen(colour, std::max(2.0, size * 0.5), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const qreal side : {-1.0, 1.0}) {
        p.save();
        p.translate(side * size * 1.02, size * 0.42);
        p.rotate(side * 25);
        p.drawRoundedRect(QRectF(-size * 0.34, -size * 0.2, size * 0.68, size * 0.4), size * 0.15,
                          size * 0.15);
        p.restore();
    }
    p.restore();
}

void paintCallKey(QPainter& p, const KeyDesign& k, bool end) {
    // Fixed green and red colours, not taken from the palette. The symbol is 0.3 of the key height
    // and is drawn as a translucent black copy one pixel lower, then in white.
    const QColor light = end ? QColor(236, 92, 84) : QColor(96, 200, 110);
    const QColor dark = end ? QColor(150, 28, 30) : QColor(22, 120, 48);
    paintKeyCap(p, k.box, k.box.height() / 2.0, light, dark);
    const QPointF centre = QRectF(k.box).center();
    const qreal size = k.box.height() * 0.3;
    paintReceiver(p, centre + QPointF(0, 1), size, end ? 180 : 0, QColor(0, 0, 0, 70));
    paintReceiver(p, centre, size, end ? 180 : 0, Qt::white);
}

void paintClearKey(QPainter& p, const PhoneDesign& d, const KeyDesign& k) {
    const PhonePalette& c = d.palette;
    paintKeyCap(p, k.box, k.box.height() / 2.0, c.keyLight, c.keyDark);
    // The caption's pixel size is the key height minus 4.
    p.setFont(uiFont(k.box.height() - 4, true));
    p.setPen(c.keyText);
    p.drawText(k.box, Qt::AlignCenter, k.label);
}

void paintDigitKey(QPainter& p, const PhoneDesign& d, const KeyDesign& k) {
    const PhonePalette& c = d.palette;
    // Corner radius is 6 on monochrome handsets, otherwise 9 when bodyRadius exceeds 30, else 5.
    const qreal radius = d.monochrome ? 6 : (d.bodyRadius > 30 ? 9 : 5);
    paintKeyCap(p, k.box, radius, c.keyLight, c.keyDark);

    // Digit and letters side by side, the pair centred on the key.
    const QFont digitFont = uiFont(d.digitPixelSize, true);
    const QFont hintFont = uiFont(d.hintPixelSize, false);
    const QFontMetrics digitMetrics(digitFont);
    const QFontMetrics hintMetrics(hintFont);
    // Digit and letters are laid out as one run. The gap is 0 without letters, else max(2,
    // hintPixelSize/3). With left 20, width 60, digit width 10, gap 3 and hint width 27, x = 20 +
    // (60−40)/2 = 30 and the letters start at 43.
    const int gap = k.hint.isEmpty() ? 0 : std::max(2, d.hintPixelSize / 3);
    const int digitWidth = digitMetrics.horizontalAdvance(k.label);
    const int hintWidth = k.hint.isEmpty() ? 0 : hintMetrics.horizontalAdvance(k.hint);
    const int x = k.box.left() + (k.box.width() - digitWidth - gap - hintWidth) / 2;
    // Putting the baseline half the cap height below the key's middle centres capital-height
    // glyphs vertically; the letters share that baseline.
    const int baseline = k.box.top() + (k.box.height() + digitMetrics.capHeight()) / 2;
    p.setFont(digitFont);
    p.setPen(c.keyText);
    p.drawText(QPoint(x, baseline), k.label);
    if (!k.hint.isEmpty()) {
        p.setFont(hintFont);
        p.setPen(c.keyHint);
        p.drawText(QPoint(x + digitWidth + gap, baseline), k.hint);
    }
}

void paintMicrophone(QPainter& p, const PhoneDesign& d) {
    // A 2-pixel-radius hole, centred horizontally and 10.5 pixels above the body's bottom, with a
    // faint white ring one pixel lower as a bevel.
    const QPointF centre(d.body.center().x() + 0.5, d.body.bottom() - 10.5);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre + QPointF(0, 1), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 10, 12));
    p.drawEllipse(centre, 2, 2);
}

}  // namespace

QImage paintPhone(const PhoneDesign& d) {
    QImage image(d.picture, QImage::Format_RGB32);
    // RGB32 has no alpha, so everything outside the body stays white.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    paintShadow(p, d);
    paintBody(p, d);
    paintFaceplate(p, d);
    paintSpeaker(p, d);
    paintBrand(p, d);
    paintGlass(p, d);
    // Each nav look reaches the default branch, and navDone keeps the shared pad to a single
    // paint.
    bool navDone = false;
    for (const KeyDesign& k : d.keys) {
        switch (k.look) {
            case KeyLook::Soft:
                paintSoftKey(p, d, k);
                break;
            case KeyLook::Call:
                paintCallKey(p, k, false);
                break;
            case KeyLook::End:
                paintCallKey(p, k, true);
                break;
            case KeyLook::Clear:
                paintClearKey(p, d, k);
                break;
            case KeyLook::Digit:
                paintDigitKey(p, d, k);
                break;
            default:
                if (!navDone) {
                    paintNavPad(p, d);
                    navDone = true;
                }
        }
    }
    paintMicrophone(p, d);
    // Ends painting so the image is complete before it is returned.
    p.end();
    return image;
}
