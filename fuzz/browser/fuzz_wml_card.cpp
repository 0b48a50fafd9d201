// Any bytes read as a deck: the WML browser shows its first card on a colour phone, moves the
// focus, animates and paints, within its bounds and without touching anything it does not own.
#include "browser/wml_browser.h"
#include "fuzz_phone.h"
#include "markup/libxml_types.h"

#include <cstddef>
#include <cstdint>

namespace {

WmlBrowser* browser = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzPhone& phone = startFuzzPhone(argc, argv);
    browser = new WmlBrowser(phone.main, phone.config, phone.resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlDocument deck(xmlReadMemory(
        reinterpret_cast<const char*>(data), int(size), "fuzz.wml", nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (deck && browser->showCard(deck.get(), QString())) {
        for (int i = 0; i < 3; ++i) {
            browser->focusNext();
            browser->onTick();
        }
        browser->focusPrevious();
        browser->cardAsText();
        browser->renderScreen();
    }
    browser->closeDeck();
    return 0;
}
