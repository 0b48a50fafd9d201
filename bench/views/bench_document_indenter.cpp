// Indent document on pages delivered as one long line: markup and a style sheet at 100 KB and
// 1 MB, whose processor-time ratio shows whether the indenters stay linear, and a pathological
// page of elements nested ever deeper.
#include "cpu_times_reporter.h"
#include "views/document_indenter.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray oneLine(const char* chunk, qsizetype size) {
    const QByteArray piece(chunk);
    return piece.repeated(size / piece.size() + 1).left(size);
}

const char kMarkupChunk[] =
    "<div class=\"item\"><p>Some <b>bold</b> and <a href=\"n.html?a=1&amp;b=2\">linked</a> text "
    "with <img src=\"p.png\" alt=\"a picture\"/> inside<br/>and a second line</p><!-- note -->"
    "<pre> kept  as is </pre><table><tr><td>cell</td><td>cell</td></tr></table></div>";
const char kCssChunk[] =
    "@media handheld{p.note{color:#333;margin:0 2px}}a:link{color:blue;text-decoration:none}"
    "/* comment */h1,h2{font-weight:bold;content:\"x;{\"}";

void BM_IndentMarkup(benchmark::State& state) {
    const QByteArray page = oneLine(kMarkupChunk, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(indentMarkup(page));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_IndentMarkup)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_IndentCss(benchmark::State& state) {
    const QByteArray sheet = oneLine(kCssChunk, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(indentCss(sheet));
    }
    state.SetBytesProcessed(state.iterations() * sheet.size());
}
BENCHMARK(BM_IndentCss)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// 1 MB of start tags never closed: the indent is capped, so the output stays linear too.
void BM_IndentDeepNesting(benchmark::State& state) {
    const QByteArray page = oneLine("<div>", 1024 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(indentMarkup(page));
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_IndentDeepNesting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CpuTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("markup 1 MB / 100 KB (processor time)", "BM_IndentMarkup/1048576",
                        "BM_IndentMarkup/102400", " (10.24 when linear; goal <= 11)");
    reporter.printRatio("style sheet 1 MB / 100 KB (processor time)", "BM_IndentCss/1048576",
                        "BM_IndentCss/102400", " (10.24 when linear; goal <= 11)");
    benchmark::Shutdown();
    return 0;
}
