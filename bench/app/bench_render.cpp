// Times zembra-render from process start to the written PNG on a small deck, and shows where the
// time goes as the renderer itself reports it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString renderer = QCoreApplication::applicationDirPath() + "/zembra-render";
    QTemporaryDir dir;
    QFile deck(dir.filePath("bench.wml"));
    if (!deck.open(QIODevice::WriteOnly) || deck.write(kDeck) < 0)
        return 1;
    deck.close();

    std::vector<double> walls;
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
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n')) {
            const auto match = phaseLine.match(line.trimmed());
            if (match.hasMatch())
                phases[match.captured(1)] += match.captured(2).toDouble() / kRuns;
        }
    }
    std::sort(walls.begin(), walls.end());
    std::printf("zembra-render, process start to PNG, %d runs: median %.1f ms, best %.1f ms\n",
                kRuns, walls[walls.size() / 2], walls.front());
    for (auto it = phases.cbegin(); it != phases.cend(); ++it) {
        std::printf("  %-16s %6.1f ms (mean)\n", qPrintable(it.key()), it.value());
    }
    return 0;
}
