// Times zembra-render from process start to the written PNG on a small deck, and shows where the
// time goes as the renderer itself reports it; set against the Qt floor, a program that only
// paints a picture of the same size and saves it, run in turn with it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 10;

const char kDeck[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
    "<wml><card id=\"main\" title=\"Bench\"><p>A small deck with <b>bold</b>, "
    "<i>italic</i> and a <a href=\"#two\">link</a>.</p></card>"
    "<card id=\"two\" title=\"Two\"><p>Second card.</p></card></wml>\n";

// Milliseconds from process start to its end, or a negative value when it failed.
double runMilliseconds(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString renderer = QCoreApplication::applicationDirPath() + "/zembra-render";
    QTemporaryDir dir;
    QFile deck(dir.filePath("bench.wml"));
    if (!deck.open(QIODevice::WriteOnly) || deck.write(kDeck) < 0)
        return 1;
    deck.close();

    const QString floorProgram = QCoreApplication::applicationDirPath() + "/qt_paint_floor";
    std::vector<double> walls;
    std::vector<double> floors;
    QMap<QString, double> phases;
    static const QRegularExpression phaseLine(QStringLiteral("^(.+) ([0-9.]+) ms$"));
    for (int run = 0; run < kRuns; ++run) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(renderer, {"--timings", "--out", dir.filePath("shot.png"), deck.fileName()});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fprintf(stderr, "zembra-render failed: %s\n",
                         process.readAllStandardError().constData());
            return 1;
        }
        walls.push_back(double(clock.nsecsElapsed()) / 1e6);
        const QSize size = QImageReader(dir.filePath("shot.png")).size();
        floors.push_back(runMilliseconds(
            floorProgram, {QString::number(size.width()), QString::number(size.height()),
                           dir.filePath("floor.png")}));
        if (floors.back() < 0) {
            std::fprintf(stderr, "qt_paint_floor failed\n");
            return 1;
        }
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n')) {
            const auto match = phaseLine.match(line.trimmed());
            if (match.hasMatch())
                phases[match.captured(1)] += match.captured(2).toDouble() / kRuns;
        }
    }
    std::printf("zembra-render, process start to PNG, %d runs: median %.1f ms, best %.1f ms\n",
                kRuns, median(walls), *std::min_element(walls.begin(), walls.end()));
    std::printf("Qt floor (paint and save a PNG of that size): median %.1f ms\n", median(floors));
    std::printf("zembra-render / Qt floor: %.2f (at most 1.8)\n", median(walls) / median(floors));
    for (auto it = phases.cbegin(); it != phases.cend(); ++it) {
        std::printf("  %-16s %6.1f ms (mean)\n", qPrintable(it.key()), it.value());
    }
    return 0;
}
