#pragma once

// What the XHTML view's tests give it: the page's resources and a log to read.
#include "core/log_sink.h"
#include "net/loaded_document.h"
#include "net/resource_provider.h"
#include "net/url.h"

#include "config/action_command.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "recording_navigator.h"
#include "xhtml_browser/xhtml_view.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

inline const Url kPageAddress = Url::parse(QStringLiteral("http://h/site/page.html"));

// Serves resources by their address resolved against kPageAddress; the ones marked pending
// keep the page waiting, unknown ones have failed.
class PageResources : public ResourceProvider {
public:
    const LoadedDocument* getResource(const QString& address) override {
        const QString absolute = resolve(kPageAddress, address).text;
        asked.push_back(absolute);
        const auto found = documents.find(absolute);
        return found == documents.end() || pending.count(absolute) ? nullptr : &found->second;
    }
    bool isPending(const QString& address) override {
        return pending.count(resolve(kPageAddress, address).text) > 0;
    }
    void add(const QString& address, const QByteArray& data, int status = 200,
             const QByteArray& type = "text/css") {
        LoadedDocument& document = documents[address];
        document.address = Url::parse(address);
        document.state = LoadedDocument::Loaded;
        document.status = status;
        document.contentType = type;
        document.charset = "utf-8";
        document.data = data;
    }

    std::map<QString, LoadedDocument> documents;
    std::set<QString> pending;
    QStringList asked;
};

class RecordingLog : public LogSink {
public:
    RecordingLog() { setLogSink(this); }
    ~RecordingLog() override { setLogSink(nullptr); }
    void logTraffic(int, const QString& text) override { traffic << text; }
    void addMessage(const QString& text, int tag) override {
        messages << text;
        tags.push_back(tag);
    }
    void clearMessages() override {}
    void refresh() override {}

    QStringList traffic;
    QStringList messages;
    std::vector<int> tags;
};

// The view of a page on the Colour 176, its actions and requests recorded.
class XhtmlViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
        ASSERT_TRUE(catalogue.loadCatalogue(main));
        ASSERT_TRUE(phone.loadDevice(catalogue, 1));
        navigator.address = kPageAddress;
    }
    XhtmlView& view() {
        if (!view_) {
            view_ = std::make_unique<XhtmlView>(main, phone, resources);
            view_->setNavigator(&navigator);
            XhtmlViewHooks hooks;
            hooks.runAction = [this](const QString& action) {
                actions << action;
                // As the phone routes them while the page is on top.
                if (executeActions) {
                    for (const ActionCommand& command : parseActions(action))
                        view_->execute(command);
                }
            };
            hooks.openList = [this](const std::shared_ptr<SelectGroups>&, int group, QPoint) {
                openedLists.push_back(group);
            };
            hooks.openInput = [this](const std::shared_ptr<InputField>& field) {
                openedField = field;
            };
            view_->setHooks(hooks);
        }
        return *view_;
    }
    void show(const QByteArray& page, const QString& fragment = QString()) {
        document.reset(
            xmlReadMemory(page.constData(), int(page.size()), nullptr, nullptr, XML_PARSE_NONET));
        ASSERT_TRUE(document);
        Url address = kPageAddress;
        address.setFragment(fragment);
        view().showDocument(document.get(), address);
    }
    void tick(int count) {
        for (int i = 0; i < count; ++i)
            view().onTick();
    }
    // A page of paragraphs long enough to scroll, with links and a named place far down.
    static QByteArray longPage() {
        QByteArray page =
            "<html><head><title>Long</title></head><body>"
            "<p><a href=\"#part\">to the part</a></p>"
            "<p><a href=\"other.html\" accesskey=\"2\">other</a></p>";
        for (int i = 0; i < 40; ++i)
            page += "<p>Paragraph " + QByteArray::number(i) + "</p>";
        page += "<p><a name=\"part\" id=\"part\">The part</a></p>";
        for (int i = 0; i < 40; ++i)
            page += "<p>More " + QByteArray::number(i) + "</p>";
        return page + "<p><a href=\"page.html?q=1\">query</a></p></body></html>";
    }
    int anchorY(const QString& name) {
        for (const XhtmlAnchor& anchor : view().layout()->anchors()) {
            if (anchor.name == name)
                return anchor.y;
        }
        ADD_FAILURE() << "no anchor " << name.toStdString();
        return -1;
    }

    RecordingLog log;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
    ConfigStore main;
    DeviceCatalogue catalogue;
    PhoneConfig phone{QStringLiteral(ZEMBRA_DATA_DIR)};
    PageResources resources;
    RecordingNavigator navigator;
    QStringList actions;
    bool executeActions = false;
    // The selects whose list menus the view opened, and the field given to the input window.
    std::vector<int> openedLists;
    std::shared_ptr<InputField> openedField;
    XmlDocument document;
    std::unique_ptr<XhtmlView> view_;
};
