#include "net/encodings.h"

#include <benchmark/benchmark.h>

namespace {

// Tree access converts every text node and attribute on its own, so short pieces dominate.
void BM_ShortTextToUnicode(benchmark::State& state) {
    const int codePage = int(state.range(0));
    const QByteArray bytes = *fromUnicode(u"Welcome to the mobile deck", codePage);
    for (auto _ : state) {
        benchmark::DoNotOptimize(toUnicode(bytes, codePage));
    }
}
BENCHMARK(BM_ShortTextToUnicode)->Arg(65001)->Arg(1252)->Arg(1251)->Arg(932);

// The source view converts a whole page at once.
void BM_PageToUnicode(benchmark::State& state) {
    const int codePage = int(state.range(0));
    const QByteArray bytes =
        fromUnicode(QStringLiteral("<p>Text of a page</p>\n").repeated(5000), codePage).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(toUnicode(bytes, codePage));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PageToUnicode)->Arg(65001)->Arg(1251)->Arg(932);

void BM_ShortTextFromUnicode(benchmark::State& state) {
    const int codePage = int(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fromUnicode(u"name=value&other=text", codePage));
    }
}
BENCHMARK(BM_ShortTextFromUnicode)->Arg(65001)->Arg(1251)->Arg(932);

}  // namespace

BENCHMARK_MAIN();
