// Draws the program's icon, a handset showing a few lines of a card, at each size the desktop
// asks for: icon_painter OUT_DIR SIZE... writes OUT_DIR/SIZE/zembra.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Paints on a transparent square: a rounded body, a light screen with three dark bars standing for
// lines of text, and a three-by-three grid of ellipse keys below the screen.
QImage paintIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit grid, so every size has the same proportions.
    painter.scale(size / 64.0, size / 64.0);

    QPainterPath body;
    body.addRoundedRect(QRectF(14, 2, 36, 60), 7, 7);
    painter.fillPath(body, QColor(0x2b, 0x3a, 0x4a));
    painter.setPen(QPen(QColor(0x16, 0x20, 0x2a), 1.5));
    painter.drawPath(body);

    const QRectF screen(18, 8, 28, 26);
    painter.fillRect(screen, QColor(0xc8, 0xe6, 0xa0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x23, 0x40, 0x1a));
    // Each pair is a bar's top and width in grid units. Every bar starts at x 21 and is 3 units
    // high.
    constexpr double kTextLines[][2] = {{12, 20}, {18, 16}, {24, 18}};  // top, width
    for (const auto& line : kTextLines)
        painter.drawRect(QRectF(21, line[0], line[1], 3));

    painter.setBrush(QColor(0xd8, 0xdd, 0xe3));
    // A column step of 9 and a row step of 7 put the keys between x 20 and 44 and y 39 and 57.5,
    // inside the body's 14 to 50 by 2 to 62.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.drawEllipse(QRectF(20 + column * 9, 39 + row * 7, 6, 4.5));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets it paint with no display. A platform the caller has already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Exit code 2 means a usage error and 1 means a failed write.
    if (arguments.size() < 3) {
        std::fprintf(stderr, "Usage: icon_painter OUT_DIR SIZE...\n");
        return 2;
    }
    // Each argument after the folder is one size, written to OUT_DIR/SIZE. A size that is not a
    // number or is below 8 stops the run with code 1. Icons already written for earlier sizes stay
    // on disk.
    for (const QString& text : arguments.mid(2)) {
        bool number = false;
        const int size = text.toInt(&number);
        const QString folder = arguments[1] + '/' + text;
        if (!number || size < 8 || !QDir().mkpath(folder) ||
            !paintIcon(size).save(folder + QStringLiteral("/zembra.png"))) {
            std::fprintf(stderr, "icon_painter: can't write the %s icon\n", qPrintable(text));
            return 1;
        }
    }
    return 0;
}
