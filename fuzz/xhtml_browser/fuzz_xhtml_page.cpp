// Any bytes read as an XHTML page with its own style sheets: the view lays it out on a colour
// phone, walks the focus, clicks and types into what it lands on, runs its clock and paints,
// within its bounds and without touching anything it does not own.
#include "core/key_codes.h"
#include "fuzz_phone.h"
#include "markup/libxml_types.h"
#include "net/url.h"
#include "xhtml_browser/xhtml_view.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace {

XhtmlView* view = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzPhone& phone = startFuzzPhone(argc, argv);
    view = new XhtmlView(phone.main, phone.config, phone.resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlDocument page(xmlReadMemory(
        reinterpret_cast<const char*>(data), int(size), "fuzz.html", nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (page && xmlDocGetRootElement(page.get())) {
        view->showDocument(page.get(), Url::parse(QStringLiteral("http://fuzz/page.html")));
        for (int code : {keycode::kDown, keycode::kDown, keycode::kOk, keycode::kRight,
                         keycode::kDown, keycode::kUp, keycode::kOk}) {
            view->onKey(code);
            view->onChar('2', false);
            view->onTick();
        }
        view->contentText();
        view->layoutDump();
        QImage screen(view->frame().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter painter(&screen);
        view->paint(painter);
    }
    view->resetView();
    return 0;
}
