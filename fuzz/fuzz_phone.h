#pragma once

// What the browser fuzz targets share: a colour phone's configuration from the data folder,
// notices answered without a window, and no pictures or style sheets ever arriving.
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"
#include "net/resource_provider.h"

#include <QGuiApplication>

#include <cstdlib>

class SilentNotifier : public Notifier {
public:
    void show(const Notice&, QWidget*) override {}
    Answer ask(const Question& question, QWidget*) override {
        return Answer{question.defaultAnswer, question.checked};
    }
};

// Pictures and linked sheets never arrive: layouts fall back to alternative texts.
class NoResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString&) override { return nullptr; }
};

struct FuzzPhone {
    ConfigStore main;
    DeviceCatalogue catalogue;
    PhoneConfig config{QStringLiteral(ZEMBRA_DATA_DIR)};
    NoResources resources;
    SilentNotifier notices;
};

// Starts the application offscreen and loads the colour phone; aborts when the shipped
// configuration cannot be read, as no input could then be tried.
inline FuzzPhone& startFuzzPhone(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    auto* phone = new FuzzPhone;
    setNotifier(&phone->notices);
    if (!phone->main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")) ||
        !phone->catalogue.loadCatalogue(phone->main) ||
        !phone->config.loadDevice(phone->catalogue, 1)) {
        std::abort();
    }
    return *phone;
}

// The desktop's font configuration keeps its caches for the life of the process. Defined
// here for the one fuzz target each binary holds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
