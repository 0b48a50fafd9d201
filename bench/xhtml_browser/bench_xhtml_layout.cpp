// The XHTML layout on generated pages of 100 KB and 1 MB (headings, paragraphs with inline
// elements and links, lists, rules) on the colour phone with its device sheets: laying the
// body out, and painting the first screen of the result. The time per byte should not grow
// with the size: the ratio printed after the table should stay near 10.
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "cpu_times_reporter.h"
#include "css/css_cascade.h"
#include "css/css_parser.h"
#include "css/css_xml_element.h"
#include "markup/libxml_types.h"
#include "markup/tree_access.h"
#include "net/resource_provider.h"
#include "xhtml_browser/xhtml_page_layout.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

namespace {

class NoResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString&) override { return nullptr; }
};

// Where the generated text goes: into paragraphs, or straight into body, which makes the whole
// page one block.
enum class TextPlace { Paragraphs, Body };

QByteArray generatedPage(qsizetype size, TextPlace place = TextPlace::Paragraphs) {
    const QByteArray open = place == TextPlace::Paragraphs ? "<p>" : "";
    const QByteArray close = place == TextPlace::Paragraphs ? "</p>" : "<br/>";
    QByteArray page =
        "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>"
        "Bench</title><style type=\"text/css\">.note { color: #804000; font-style: italic }"
        " h2 { background-color: #e0e0ff } li { color: #202020 }</style></head><body>";
    static const char* const kWords[] = {"handset", "page",  "news",  "weather", "sport",
                                         "markets", "today", "phone", "screen",  "link"};
    for (int i = 0; page.size() < size; ++i) {
        page += "<h2>Section " + QByteArray::number(i) + "</h2>" + open;
        for (int w = 0; w < 60; ++w) {
            page += kWords[(i + w) % 10];
            page += w % 13 == 5 ? " <span class=\"note\">aside</span> " : " ";
            if (w % 20 == 19) {
                page += "<a href=\"item" + QByteArray::number(i * 3 + w) + ".html\">more</a> ";
            }
        }
        page += close + "<ul><li>first point</li><li>second point with <b>bold</b></li></ul>";
        if (i % 5 == 4) {
            page += "<hr/>";
        }
    }
    return page + "</body></html>";
}

struct Device {
    ConfigStore main;
    PhoneConfig phone{QStringLiteral(ZEMBRA_DATA_DIR)};
    CssStyleSheet defaults, document, mandatory;
    CssCascade cascade{defaults, document, mandatory};
    NoResources resources;

    Device() {
        main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg"));
        DeviceCatalogue catalogue;
        catalogue.loadCatalogue(main);
        phone.loadDevice(catalogue, 1);
        using DeviceSheet = std::pair<const char*, CssStyleSheet*>;
        for (const auto& [key, sheet] :
             {DeviceSheet{"css.default", &defaults}, DeviceSheet{"css.mandatory", &mandatory}}) {
            QFile file(phone.programPath(phone.store().getString(key)));
            file.open(QIODevice::ReadOnly);
            CssParser(QString::fromUtf8(file.readAll())).replaceSheet(*sheet);
        }
        cascade.setFeatureMask(CssFeatureMask(phone.store().getInt("css.flags")));
    }

    XhtmlLayoutEnvironment environment() {
        return {
            phone,
            [this](const xmlNode* element, QStringView state, const CssDeclarationBlock* parent) {
                return cascade.computedStyle(CssXmlElement(element), state, parent);
            },
            resources};
    }
};

struct Page {
    XmlDocument tree;
    const xmlNode* body = nullptr;
    qsizetype bytes = 0;
};

Page parsedPage(Device& device, qsizetype size, TextPlace place = TextPlace::Paragraphs) {
    const QByteArray text = generatedPage(size, place);
    Page page;
    page.bytes = text.size();
    page.tree = XmlDocument(xmlReadMemory(text.constData(), int(text.size()), "bench.html", "UTF-8",
                                          XML_PARSE_NONET | XML_PARSE_HUGE));
    const xmlNode* html = xmlDocGetRootElement(page.tree.get());
    device.document.clear();
    CssParser(textContent(findElement(findElement(html, "head"), "style")))
        .parseInto(device.document);
    page.body = findElement(html, "body");
    return page;
}

Device& device() {
    static Device shared;
    return shared;
}

void BM_LayOut(benchmark::State& state) {
    Device& phone = device();
    const Page page = parsedPage(phone, state.range(0));
    XhtmlPageLayout layout(phone.environment());
    for (auto _ : state) {
        layout.layOut(page.body, 176);
        benchmark::DoNotOptimize(layout.pageSize());
    }
    state.counters["lines_px"] = layout.pageSize().height();
    state.counters["links"] = double(layout.links().size());
    state.SetBytesProcessed(state.iterations() * page.bytes);
}
BENCHMARK(BM_LayOut)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_PaintFirstScreen(benchmark::State& state) {
    Device& phone = device();
    const Page page = parsedPage(phone, state.range(0));
    XhtmlPageLayout layout(phone.environment());
    layout.layOut(page.body, 176);
    QImage screen(176, 208, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        layout.paint(painter, QRect(0, 0, 176, 208));
    }
}
BENCHMARK(BM_PaintFirstScreen)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);

// DOWN from link to link: the focus look goes from one link to the next, in paragraphs
// (argument 0) or with the links straight in body (1).
void BM_FocusNextLink(benchmark::State& state) {
    Device& phone = device();
    const TextPlace place = state.range(0) == 0 ? TextPlace::Paragraphs : TextPlace::Body;
    const Page page = parsedPage(phone, 1024 * 1024, place);
    XhtmlPageLayout layout(phone.environment());
    layout.layOut(page.body, 176);
    const int links = int(layout.links().size());
    int next = 0;
    for (auto _ : state) {
        layout.setFocusedLink(next);
        next = (next + 1) % std::max(1, std::min(links, 50));
    }
}
BENCHMARK(BM_FocusNextLink)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CpuTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("layout 1 MB / 100 KB (processor time)", "BM_LayOut/1048576",
                        "BM_LayOut/102400", " (10.24 when linear; goal <= 11)");
    benchmark::Shutdown();
    return 0;
}
