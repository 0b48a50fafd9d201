// Any bytes read as a deck: the WML browser shows its first card on a colour phone, moves the
// focus, animates and paints, within its bounds and without touching anything it does not own.
#include "browser/wml_browser.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "net/resource_provider.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SilentNotifier : public Notifier {
public:
    void show(const Notice&, QWidget*) override {}
    Answer ask(const Question& question, QWidget*) override {
        return Answer{question.defaultAnswer, question.checked};
    }
};

// Pictures are never there: the layout falls back to alt texts.
class NoResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString&) override { return nullptr; }
};

struct Phone {
    ConfigStore main;
    DeviceCatalogue catalogue;
    PhoneConfig config{QStringLiteral(ZEMBRA_DATA_DIR)};
    NoResources resources;
    SilentNotifier notices;
    std::unique_ptr<WmlBrowser> browser;
};

Phone* phone = nullptr;

}  // namespace

// The desktop's font configuration keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    phone = new Phone;
    setNotifier(&phone->notices);
    if (!phone->main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")) ||
        !phone->catalogue.loadCatalogue(phone->main) ||
        !phone->config.loadDevice(phone->catalogue, 1)) {
        std::abort();
    }
    phone->browser = std::make_unique<WmlBrowser>(phone->main, phone->config, phone->resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlDocument deck(xmlReadMemory(
        reinterpret_cast<const char*>(data), int(size), "fuzz.wml", nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    WmlBrowser& browser = *phone->browser;
    if (deck && browser.showCard(deck.get(), QString())) {
        for (int i = 0; i < 3; ++i) {
            browser.focusNext();
            browser.onTick();
        }
        browser.focusPrevious();
        browser.cardAsText();
        browser.renderScreen();
    }
    browser.closeDeck();
    return 0;
}
