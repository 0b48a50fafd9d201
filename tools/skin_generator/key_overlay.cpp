/*
 * Paints onto an RGB32 copy of the skin: the screen filled in translucent green, the label strip
 * outlined in blue, and each key's clickable quad filled in translucent magenta. Each key is
 * labelled with the first word of its value, in yellow over a black copy one pixel down and right,
 * so it stays readable on light and dark keys alike.
 */
#include "key_overlay.h"

#include <QFont>
#include <QPainter>

QImage paintKeyOverlay(const QImage& skin, const PhoneDesign& d) {
    QImage image = skin.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 200, 0), 1));
    p.setBrush(QColor(0, 200, 0, 40));
    // The half-pixel inset keeps each 1-pixel outline on the rectangle's own edge pixels.
    p.drawRect(QRectF(d.screen).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(0, 120, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(d.strip).adjusted(0.5, 0.5, -0.5, -0.5));

    QFont font("DejaVu Sans");
    font.setPixelSize(8);
    p.setFont(font);
    for (const KeyDesign& k : d.keys) {
        p.setPen(QPen(QColor(255, 0, 200), 1));
        p.setBrush(QColor(255, 0, 200, 60));
        p.drawPolygon(k.quad);
        const QRect bounds = k.quad.boundingRect();
        // For "2 a b c" the label is "2", and for "OK" it is the whole value.
        const QString label = k.value.section(' ', 0, 0);
        p.setPen(QColor(0, 0, 0));
        p.drawText(bounds.translated(1, 1), Qt::AlignCenter, label);
        p.setPen(QColor(255, 255, 0));
        p.drawText(bounds, Qt::AlignCenter, label);
    }
    p.end();
    return image;
}
