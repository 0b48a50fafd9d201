// The floor for any Qt renderer: start, paint a picture of the given size with a few lines of
// text and save it as a PNG, nothing more. zembra-render's benchmarks compare against it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QImage picture(std::atoi(argv[1]), std::atoi(argv[2]), QImage::Format_RGB32);
    if (picture.isNull())
        return 2;
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        for (int y = 20; y < picture.height(); y += 20)
            painter.drawText(10, y, QStringLiteral("A line of text on the screen"));
    }
    return picture.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
