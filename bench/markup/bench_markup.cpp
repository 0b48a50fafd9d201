// The whole parser pipeline (ampersand repair, parse, tree) on a generated 1 MB WML deck and a
// 1 MB XHTML page, against `xmllint --noout` on the same files. Prints pipeline/xmllint per
// document; the pipeline should stay within 1.3 times xmllint.
//
// Each pipeline run frees the previous tree, as the program does before every parse, and glibc
// coalesces those many small chunks during the next parse; a one-shot xmllint process exits
// before paying that. The pipeline figures therefore swing with the heap's state from run to
// run; compare several runs, and BM_Libxml2 (the parser alone in this process) beside them.
#include "markup/dtd_catalogue.h"
#include "markup/parser_pipeline.h"
#include "markup/text_repair.h"
#include "net/loaded_document.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

namespace {

constexpr qsizetype kDocumentSize = 1024 * 1024;

enum class Sample { Wml, Xhtml };

QByteArray wmlCard(int n) {
    const QByteArray id = QByteArray::number(n);
    const QByteArray next = QByteArray::number(n + 1);
    return "<card id=\"c" + id + "\" title=\"Card " + id +
           "\">\n<onevent type=\"onenterforward\"><refresh><setvar name=\"v\" value=\"" + id +
           "\"/></refresh></onevent>\n<p align=\"left\">Paragraph " + id +
           " with <b>bold</b>, <i>italic</i> and a <a href=\"#c" + next +
           "\">link</a> &amp; text \xC3\xA9 \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC &#233;.<br/>\n"
           "<select name=\"s\" title=\"Choose\"><option value=\"1\">One</option>"
           "<option value=\"2\" onpick=\"/x?a=1&amp;b=2\">Two</option></select>\n"
           "<input name=\"i\" type=\"text\" format=\"*M\" value=\"$(v)\"/></p>\n"
           "<do type=\"accept\" label=\"Next\"><go href=\"#c" +
           next + "\" method=\"get\"><postfield name=\"n\" value=\"" + id +
           "\"/></go></do>\n</card>\n";
}

QByteArray xhtmlItem(int n) {
    const QByteArray id = QByteArray::number(n);
    return "<div class=\"item\" id=\"i" + id + "\"><h2>Item " + id +
           "</h2>\n<p>Some text of item " + id +
           " with <em>emphasis</em>, <strong>strong</strong> words \xC3\xA9 &#8364; and a "
           "<a href=\"/item?id=" +
           id +
           "&amp;x=1\">link</a> <img src=\"i.png\" alt=\"pic\" width=\"16\" height=\"16\"/></p>\n"
           "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>\n"
           "<form action=\"/f\" method=\"post\"><p><input type=\"text\" name=\"q\" value=\"" +
           id + "\"/><input type=\"submit\" value=\"Go\"/></p></form></div>\n";
}

QByteArray generate(Sample sample) {
    QByteArray text;
    if (sample == Sample::Wml) {
        text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD "
            "WML 1.3//EN\" \"http://www.wapforum.org/DTD/wml13.dtd\">\n<wml>\n";
        for (int n = 0; text.size() < kDocumentSize; ++n) {
            text += wmlCard(n);
        }
        return text + "</wml>\n";
    }
    text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD "
        "XHTML Mobile 1.0//EN\" \"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n";
    for (int n = 0; text.size() < kDocumentSize; ++n) {
        text += xhtmlItem(n);
    }
    return text + "</body></html>\n";
}

struct Samples {
    QTemporaryDir directory;
    std::map<Sample, QByteArray> text;
    std::map<Sample, QString> path;

    Samples() {
        for (Sample sample : {Sample::Wml, Sample::Xhtml}) {
            text[sample] = generate(sample);
            path[sample] = directory.filePath(sample == Sample::Wml ? "deck.wml" : "page.xhtml");
            QFile file(path[sample]);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(text[sample]) != text[sample].size()) {
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(path[sample]));
                std::exit(1);
            }
        }
    }
};

Samples& samples() {
    static Samples shared;
    return shared;
}

void BM_Pipeline(benchmark::State& state, Sample sample) {
    ParserPipeline pipeline;
    pipeline.initParser(QStringLiteral(ZEMBRA_DATA_DIR));
    LoadedDocument document;
    document.data = samples().text[sample];
    document.charset = "utf-8";
    document.address.text = QStringLiteral("http://example.org/document");
    ParserSettings settings;
    settings.tolerant = true;
    for (auto _ : state) {
        if (!pipeline.parseXml(document, settings) || !pipeline.finishParse()) {
            state.SkipWithError("the document did not parse");
            break;
        }
        pipeline.freeParse();
        pipeline.clearErrors();
    }
    state.SetBytesProcessed(state.iterations() * document.data.size());
}
BENCHMARK_CAPTURE(BM_Pipeline, wml, Sample::Wml)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pipeline, xhtml, Sample::Xhtml)->UseRealTime()->Unit(benchmark::kMillisecond);

double childCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The process is timed as a whole, start-up included; its processor time is kept as the
// cpu_ms counter, which is steadier than the wall clock on a busy machine.
void BM_Xmllint(benchmark::State& state, Sample sample) {
    const QString path = samples().path[sample];
    const double cpuBefore = childCpuMilliseconds();
    for (auto _ : state) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        if (!xmllint.waitForFinished(60000) || xmllint.exitStatus() != QProcess::NormalExit ||
            xmllint.exitCode() != 0) {
            state.SkipWithError("xmllint failed (is libxml2-utils installed?)");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * samples().text[sample].size());
    state.counters["cpu_ms"] = (childCpuMilliseconds() - cpuBefore) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_Xmllint, wml, Sample::Wml)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Xmllint, xhtml, Sample::Xhtml)->UseRealTime()->Unit(benchmark::kMillisecond);

// libxml2 alone in this process with the pipeline's options: what the pipeline adds on top.
void BM_Libxml2(benchmark::State& state, Sample sample) {
    const QByteArray& text = samples().text[sample];
    const int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_RECOVER |
                        XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;
    for (auto _ : state) {
        XmlDocument tree(
            xmlReadMemory(text.constData(), int(text.size()), "document", nullptr, options));
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK_CAPTURE(BM_Libxml2, wml, Sample::Wml)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libxml2, xhtml, Sample::Xhtml)->UseRealTime()->Unit(benchmark::kMillisecond);

// The repair alone, the pipeline's own work before the parser sees the text.
void BM_RepairAmpersands(benchmark::State& state, Sample sample) {
    const QByteArray& text = samples().text[sample];
    for (auto _ : state) {
        benchmark::DoNotOptimize(repairAmpersands(text, 65001));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK_CAPTURE(BM_RepairAmpersands, wml, Sample::Wml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepairAmpersands, xhtml, Sample::Xhtml)->Unit(benchmark::kMillisecond);

// DOCTYPE redirection on hostile text: declarations that all run on to one far end. The
// reported complexity should be linear (oN), the time per declaration flat across sizes.
void BM_DtdRedirection(benchmark::State& state) {
    DtdCatalogue catalogue;
    catalogue.load(QStringLiteral(ZEMBRA_DATA_DIR "/DTD"));
    const QByteArray text =
        "<!-- " + QByteArray("<!DOCTYPE \"a\" ").repeated(state.range(0)) + "-->\n<wml/>";
    for (auto _ : state) {
        QByteArray copy = text;
        catalogue.substitute(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DtdRedirection)
    ->RangeMultiplier(4)
    ->Range(8 * 1024, 128 * 1024)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

struct Times {
    double real = 0;  // milliseconds
    double cpu = 0;
};

// Keeps each run's times so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            const std::string suffix = "/real_time";
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                name.resize(name.size() - suffix.size());
            }
            if (!run.error_occurred) {
                const auto childCpu = run.counters.find("cpu_ms");
                times[name] = {run.GetAdjustedRealTime(), childCpu != run.counters.end()
                                                              ? double(childCpu->second)
                                                              : run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"wml", "xhtml"}) {
        const auto pipeline = reporter.times.find(std::string("BM_Pipeline/") + name);
        const auto xmllint = reporter.times.find(std::string("BM_Xmllint/") + name);
        if (pipeline != reporter.times.end() && xmllint != reporter.times.end()) {
            std::cout << std::fixed << std::setprecision(2) << name
                      << " pipeline/xmllint: real time "
                      << pipeline->second.real / xmllint->second.real << ", processor time "
                      << pipeline->second.cpu / xmllint->second.cpu << " (goal <= 1.3)\n";
        }
    }
    benchmark::Shutdown();
    return 0;
}
