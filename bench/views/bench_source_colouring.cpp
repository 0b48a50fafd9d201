// Source view costs on a 1 MB XHTML page: colouring alone, the whole showing (colouring, cutting
// into lines, filling the view) as written and with entities decoded, 1 MB of hostile patterns,
// and one painted frame of the coloured view.
#include "config/config_store.h"
#include "views/source_colouring.h"
#include "views/source_text.h"
#include "views/zm_src_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// About 1 MB of page: tags with attributes, entities, comments, a style element.
QString megabytePage() {
    const QString chunk = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile "
        "1.0//EN\">\n"
        "<html><head><style type=\"text/css\">\n  a:hover { color: red; } /* links */\n"
        "  @import url(x.css);\n</style></head>\n<body class=\"main\">\n"
        "<!-- a comment with <markup> inside -->\n"
        "\t<p id='p1'>Caf&eacute; &amp; bar &#233; &lt;tag&gt; &unknown; text</p>\n"
        "\t<a href=\"page.wml?x=1&amp;y=2\" title=\"go\">Link</a><br/>\n</body></html>\n");
    QString page;
    page.reserve(1 << 20);
    while (page.size() < (1 << 20)) {
        page += chunk;
    }
    return page;
}

const QString& page() {
    static const QString text = megabytePage();
    return text;
}

void BM_HighlightMarkup(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(highlightMarkup(page()));
    }
    state.SetBytesProcessed(state.iterations() * page().size() * 2);
}
BENCHMARK(BM_HighlightMarkup)->Unit(benchmark::kMillisecond);

void BM_ShowSource(benchmark::State& state) {
    const EntityDisplay entities =
        state.range(0) != 0 ? EntityDisplay::Decoded : EntityDisplay::AsWritten;
    SourceText source;
    source.setTabWidth(4);
    for (auto _ : state) {
        source.showSource(page(), SourceSyntax::Markup, entities);
    }
    state.SetBytesProcessed(state.iterations() * page().size() * 2);
}
BENCHMARK(BM_ShowSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1 MB of one hostile pattern repeated: every walk must stay linear.
void BM_HighlightHostile(benchmark::State& state) {
    static const char16_t* const kPatterns[] = {u"&", u"&a", u"<", u"<!", u"\"", u"<style>@"};
    const QString pattern = QString::fromUtf16(kPatterns[state.range(0)]);
    const QString text = pattern.repeated((1 << 20) / pattern.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            shownLines(text, highlightMarkup(text), EntityDisplay::Decoded, 4));
    }
    state.SetLabel(pattern.toStdString());
}
BENCHMARK(BM_HighlightHostile)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One frame of a coloured 1 MB page in a window: scroll a row and paint.
void BM_PaintColouredFrame(benchmark::State& state) {
    ConfigStore config;
    config.setInt("srcviewer.color.element", 8388608);
    SourceText source;
    source.showSource(page(), SourceSyntax::Markup, EntityDisplay::AsWritten);
    ZmSrcViewer viewer(source, config);
    viewer.resize(560, 420);
    viewer.show();
    QApplication::processEvents();
    QImage image(viewer.viewport()->size(), QImage::Format_RGB32);
    source.setVerticalValue(source.verticalBar().maximum / 2);
    int direction = 1;
    for (auto _ : state) {
        source.scrollRows(direction);
        direction = -direction;
        viewer.viewport()->render(&image);
    }
}
BENCHMARK(BM_PaintColouredFrame)->Unit(benchmark::kMicrosecond);

// The whole showing with the view's window open, as the frame does it.
double millisecondsToShowInWindow() {
    ConfigStore config;
    SourceText source;
    ZmSrcViewer viewer(source, config);
    viewer.resize(560, 420);
    viewer.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    source.showSource(page(), SourceSyntax::Markup, EntityDisplay::AsWritten);
    source.refresh();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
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
    std::printf("1 MB page coloured and shown in an open source view: %.0f ms (goal < 1000 ms)\n",
                millisecondsToShowInWindow());
    return 0;
}
