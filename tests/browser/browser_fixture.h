#pragma once

#include "browser/wml_browser.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "net/loaded_document.h"
#include "net/resource_provider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

// Serves the pictures a test deck asks for; unknown addresses are still loading.
class FakeResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString& address) override;
    bool isPending(const QString& address) override { return pending.count(address) != 0; }
    // Arrives: no longer pending.
    void add(const QString& address, const QByteArray& contentType, const QByteArray& data);
    int requests = 0;
    // Addresses still being fetched; any other unknown one has failed.
    std::set<QString> pending;

private:
    std::map<QString, LoadedDocument> documents_;
};

// Keeps the traffic view's lines for the lifetime of the object.
class TrafficLines : public LogSink {
public:
    TrafficLines() { setLogSink(this); }
    ~TrafficLines() override { setLogSink(nullptr); }
    void logTraffic(int, const QString& text) override { lines.append(text); }
    void addMessage(const QString&, int) override {}
    void clearMessages() override {}
    void refresh() override {}
    QStringList lines;
};

// Keeps the messages view's lines for the lifetime of the object; a message about a source line
// as "line: text (tag)".
class MessageLines : public LogSink {
public:
    MessageLines() { setLogSink(this); }
    ~MessageLines() override { setLogSink(nullptr); }
    void logTraffic(int, const QString&) override {}
    void addMessage(const QString& text, int) override { lines.append(text); }
    void addSourceMessage(int line, const QString& text, int tag) override {
        lines.append(QString("%1: %2 (%3)").arg(line).arg(text).arg(tag));
    }
    void clearMessages() override {}
    void refresh() override {}
    QStringList lines;
};

XmlDocument parseDeck(const QByteArray& text);
// A deck of one card holding body, with an optional card attribute text.
QByteArray oneCardDeck(const QByteArray& body, const QByteArray& cardAttributes = {});

// A WML browser on one of the shipped devices (0 mono96, 1 colour176, 2 large240), headless;
// tests change phone keys with set() before showing a card.
class BrowserFixture {
public:
    explicit BrowserFixture(int device = 1);

    void set(const char* key, const QString& value) { phone.store().setString(key, value); }
    void setMain(const char* key, const QString& value) { main.setString(key, value); }
    bool show(const QByteArray& deckText, const QString& cardId = {});
    QString dump() const { return browser->layoutDump(); }
    // The traces of the rows, one per line.
    QString rowTexts() const;

    ConfigStore main;
    PhoneConfig phone;
    FakeResources resources;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
    std::unique_ptr<WmlBrowser> browser;
    XmlDocument deck;
    QStringList actions;
    std::vector<WmlTask> tasks;
};
