// Any bytes read as an XHTML page with its own style sheets: the view lays it out on a colour
// phone, walks the focus, clicks and types into what it lands on, runs its clock and paints,
// within its bounds and without touching anything it does not own.
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "net/resource_provider.h"
#include "net/url.h"
#include "xhtml_browser/xhtml_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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

// Linked sheets and pictures are never there: the page shows with its own sheets and the
// pictures' alternative texts.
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
    std::unique_ptr<XhtmlView> view;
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
    phone->view = std::make_unique<XhtmlView>(phone->main, phone->config, phone->resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlDocument page(xmlReadMemory(
        reinterpret_cast<const char*>(data), int(size), "fuzz.html", nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    XhtmlView& view = *phone->view;
    if (page && xmlDocGetRootElement(page.get())) {
        view.showDocument(page.get(), Url::parse(QStringLiteral("http://fuzz/page.html")));
        for (int code : {keycode::kDown, keycode::kDown, keycode::kOk, keycode::kRight,
                         keycode::kDown, keycode::kUp, keycode::kOk}) {
            view.onKey(code);
            view.onChar('2', false);
            view.onTick();
        }
        view.contentText();
        view.layoutDump();
        QImage screen(view.frame().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter painter(&screen);
        view.paint(painter);
    }
    view.resetView();
    return 0;
}
