// Card layout and painting of long decks, and focus moves whose cost must not grow with the
// length of the card (per-row rasters and live ranges redraw only the two items concerned).
#include "browser/deck_leniency.h"
#include "browser/wml_browser.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "net/resource_provider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class NoResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString&) override { return nullptr; }
};

struct Phone {
    Phone() : phone(QStringLiteral(ZEMBRA_DATA_DIR)) {
        main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg"));
        DeviceCatalogue catalogue;
        catalogue.loadCatalogue(main);
        phone.loadDevice(catalogue, 1);
        browser = std::make_unique<WmlBrowser>(main, phone, resources);
    }
    ConfigStore main;
    PhoneConfig phone;
    NoResources resources;
    std::unique_ptr<WmlBrowser> browser;
};

Phone& phone() {
    static Phone instance;
    return instance;
}

XmlDocument parse(const QByteArray& text) {
    return XmlDocument(xmlReadMemory(text.constData(), int(text.size()), "bench.wml", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_HUGE));
}

XmlDocument paragraphDeck(int paragraphs) {
    QByteArray text = "<wml><card title=\"Long\">";
    for (int i = 0; i < paragraphs; ++i) {
        text += "<p>Paragraph " + QByteArray::number(i) +
                " with <b>some bold</b> words that wrap onto a second row.</p>";
    }
    return parse(text + "</card></wml>");
}

XmlDocument linkDeck(int links) {
    QByteArray text = "<wml><card>";
    for (int i = 0; i < links; ++i) {
        text += "<p><a href=\"#l" + QByteArray::number(i) + "\">Link " + QByteArray::number(i) +
                "</a> and text</p>";
    }
    return parse(text + "</card><card id=\"next\"><p>Next card</p></card></wml>");
}

XmlDocument rowDeck(int rows) {
    QByteArray text = "<wml><card><p>";
    for (int i = 0; i < rows; ++i) {
        text += "Row " + QByteArray::number(i) + "<br/>";
    }
    return parse(text + "</p></card></wml>");
}

void BM_LayoutAndPaint5000Paragraphs(benchmark::State& state) {
    const XmlDocument deck = paragraphDeck(5000);
    WmlBrowser& browser = *phone().browser;
    for (auto _ : state) {
        browser.showCard(deck.get(), {});
        benchmark::DoNotOptimize(browser.renderScreen());
    }
    browser.closeDeck();
}
BENCHMARK(BM_LayoutAndPaint5000Paragraphs)->Unit(benchmark::kMillisecond);

void BM_FocusMove(benchmark::State& state) {
    const XmlDocument deck = linkDeck(int(state.range(0)));
    WmlBrowser& browser = *phone().browser;
    browser.showCard(deck.get(), {});
    for (auto _ : state) {
        browser.focusNext();
        browser.focusPrevious();
    }
    browser.closeDeck();
}
BENCHMARK(BM_FocusMove)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Decks built to make layout slow: a 100000-letter word (wrapped and on a nowrap line) and a
// megabyte attribute full of variable references whose values hold references again.
XmlDocument hostileDeck(const std::string& kind) {
    if (kind == "long_word") {
        const QByteArray word(100000, 'w');
        return parse("<wml><card><p>" + word + "</p><p mode=\"nowrap\">" + word +
                     "</p></card></wml>");
    }
    QByteArray references;
    while (references.size() < 1024 * 1024) {
        references += "$(v)$$";
    }
    return parse("<wml><card title=\"" + references + "\"><p><a href=\"" + references +
                 "\">$(v)</a></p></card></wml>");
}

void BM_HostileDeck(benchmark::State& state, const std::string& kind) {
    const XmlDocument deck = hostileDeck(kind);
    WmlBrowser& browser = *phone().browser;
    browser.context().setVariable("v", "$(v)$(v)");
    for (auto _ : state) {
        browser.showCard(deck.get(), {});
        benchmark::DoNotOptimize(browser.renderScreen());
    }
    browser.closeDeck();
}
BENCHMARK_CAPTURE(BM_HostileDeck, long_word, std::string("long_word"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileDeck, reference_attribute, std::string("references"))
    ->Unit(benchmark::kMillisecond);

// The lenient reading of a 4 MB deck as it arrives: a deck with nothing to recover, the usual
// case, and one written in upper case and full of font elements, which it rewrites.
void BM_ReadDeckLeniently(benchmark::State& state) {
    const QByteArray row = state.range(0) != 0
                               ? "<FONT SIZE=\"2\">Row</FONT> <A HREF=\"#n\">link</A><BR/>\n"
                               : "<b>Row</b> <a href=\"#n\">link</a><br/>\n";
    QByteArray text = "<wml><card><p>";
    while (text.size() < 4 * 1024 * 1024) {
        text += row;
    }
    text += "</p></card></wml>";
    for (auto _ : state) {
        state.PauseTiming();
        XmlDocument deck = parse(text);
        state.ResumeTiming();
        readDeckLeniently(deck.get());
        state.PauseTiming();
        deck.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadDeckLeniently)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Microseconds per focus move near the top of a card of links.
double focusMoveMicroseconds(int links) {
    const XmlDocument deck = linkDeck(links);
    WmlBrowser& browser = *phone().browser;
    browser.showCard(deck.get(), {});
    constexpr int kPairs = 300;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPairs; ++i) {
        browser.focusNext();
        browser.focusPrevious();
    }
    const double result = double(timer.nsecsElapsed()) / 1000.0 / (2 * kPairs);
    browser.closeDeck();
    return result;
}

// Microseconds to leave a card of links for a small card of the same deck, as OK on a link
// does: what leaving costs must not follow the size of the card left. The median round: on a
// shared machine a few rounds wait for the processor whatever the card.
double leaveCardMicroseconds(int links) {
    const XmlDocument deck = linkDeck(links);
    WmlBrowser& browser = *phone().browser;
    constexpr int kRounds = 31;
    std::vector<double> rounds;
    for (int i = 0; i < kRounds; ++i) {
        browser.showCard(deck.get(), {});
        QElapsedTimer timer;
        timer.start();
        browser.showCard(deck.get(), QStringLiteral("next"));
        rounds.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    browser.closeDeck();
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

// Microseconds per Page Down with its paint, well into a card of rows.
double pageDownMicroseconds(int rows) {
    const XmlDocument deck = rowDeck(rows);
    WmlBrowser& browser = *phone().browser;
    browser.showCard(deck.get(), {});
    CardView& view = browser.cardView();
    QImage screen(view.screenSize(), QImage::Format_RGB32);
    constexpr int kSteps = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSteps; ++i) {
        browser.onKey(2);
        QPainter painter(&screen);
        browser.paintScreen(painter);
    }
    const double result = double(timer.nsecsElapsed()) / 1000.0 / kSteps;
    browser.closeDeck();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StderrNotifier quiet;
    setNotifier(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double small = focusMoveMicroseconds(100);
    const double large = focusMoveMicroseconds(2000);
    std::printf(
        "focus move: %.1f us on 100 links, %.1f us on 2000 links, ratio 2000/100 %.2f "
        "(goal <= 1.5)\n",
        small, large, large / small);
    const double leaveSmall = leaveCardMicroseconds(100);
    const double leaveLarge = leaveCardMicroseconds(2000);
    std::printf(
        "leaving a card (OK on a link): %.1f us from 100 links, %.1f us from 2000 links, ratio "
        "%.2f (goal <= 1.5)\n",
        leaveSmall, leaveLarge, leaveLarge / leaveSmall);
    const double pageSmall = pageDownMicroseconds(1000);
    const double pageLarge = pageDownMicroseconds(100000);
    std::printf(
        "Page Down with paint: %.1f us on 1 000 rows, %.1f us on 100 000 rows, ratio %.2f "
        "(goal <= 1.5)\n",
        pageSmall, pageLarge, pageLarge / pageSmall);
    return 0;
}
