// Traffic view costs: appending log lines, painting one frame at 1 000 and 100 000 lines (the
// frame must not grow with the line count), and a single 1 MB line with and without wrap.
#include "config/config_store.h"
#include "views/traffic_log.h"
#include "views/zm_log_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QTime kStamp(10, 20, 30, 400);

QString logText(int i) {
    return QStringLiteral("GET /deck/page%1.wml HTTP/1.1 -> 200 OK, text/vnd.wap.wml, %2 bytes")
        .arg(i)
        .arg(i * 7 % 10000);
}

// A traffic view of the usual size with its window, as the frame shows it.
struct Fixture {
    explicit Fixture(bool wrap) {
        config.setInt("logviewer.wrap", wrap ? 1 : 0);
        log.loadLayout(config);
        viewer = std::make_unique<ZmLogViewer>(log, config);
        viewer->resize(560, 220);
        viewer->show();
        QApplication::processEvents();
        image = QImage(viewer->viewport()->size(), QImage::Format_RGB32);
    }
    void fill(int lines) {
        for (int i = 0; i < lines; ++i) {
            log.logTraffic(1, logText(i), kStamp);
        }
    }
    void paint() { viewer->viewport()->render(&image); }

    ConfigStore config;
    TrafficLog log;
    std::unique_ptr<ZmLogViewer> viewer;
    QImage image;
};

void BM_AppendLogLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fixture fixture(true);
        state.ResumeTiming();
        fixture.fill(static_cast<int>(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AppendLogLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame: scroll by a row (so the rows are laid out again) and paint the viewport.
void BM_PaintFrame(benchmark::State& state) {
    Fixture fixture(true);
    fixture.fill(static_cast<int>(state.range(0)));
    fixture.log.setVerticalValue(fixture.log.verticalBar().maximum / 2);
    int direction = 1;
    for (auto _ : state) {
        fixture.log.scrollRows(direction);
        direction = -direction;
        fixture.paint();
    }
}
BENCHMARK(BM_PaintFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A 1 MB line: without wrap each frame scrolls right by a page step, with wrap down a row.
void BM_LongLine(benchmark::State& state) {
    const bool wrap = state.range(0) != 0;
    Fixture fixture(wrap);
    QString line(1 << 20, u'x');
    for (qsizetype i = 0; i < line.size(); i += 7) {
        line[i] = QChar(static_cast<char16_t>(u'a' + i % 26));
    }
    fixture.log.appendLine(line, 0);
    const int step = fixture.log.columns() / 5 + 1;
    for (auto _ : state) {
        if (wrap) {
            fixture.log.scrollRows(1);
        } else {
            fixture.log.scrollColumns(step);
        }
        fixture.paint();
    }
    state.SetLabel(wrap ? "wrap on, scrolling down" : "wrap off, scrolling right");
}
BENCHMARK(BM_LongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double microsecondsPerFrame(int lines) {
    Fixture fixture(true);
    fixture.fill(lines);
    fixture.log.setVerticalValue(fixture.log.verticalBar().maximum / 2);
    constexpr int kFrames = 300;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kFrames; ++i) {
        fixture.log.scrollRows(i % 2 ? -1 : 1);
        fixture.paint();
    }
    return timer.nsecsElapsed() / 1000.0 / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double small = microsecondsPerFrame(1000);
    const double large = microsecondsPerFrame(100000);
    std::printf(
        "paint per frame: %.1f us at 1000 lines, %.1f us at 100000 lines, ratio %.2f "
        "(goal <= 1.5)\n",
        small, large, large / small);
    return 0;
}
