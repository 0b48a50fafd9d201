#pragma once

#include "app/session.h"
#include "config/config_store.h"
#include "core/log_sink.h"
#include "core/notice.h"
#include "core/page_display.h"

#include "loopback_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class RecordingDisplay : public PageDisplay {
public:
    void closeDeck() override {}
    void showWml(xmlDocPtr tree, const QString& cardId) override {
        decks.push_back(cardId);
        lastTree = tree;
    }
    bool showXhtml(xmlDocPtr, const QString&) override { return false; }
    void resourceLoaded() override { ++resourcesLoaded; }
    void clearWmlContext() override {}

    std::vector<QString> decks;
    xmlDocPtr lastTree = nullptr;
    int resourcesLoaded = 0;
};

const QByteArray kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"one\"><p>One</p></card></wml>\n";
const QByteArray kWmlType = "Content-Type: Text/VND.WAP.WML; Charset=\"UTF-8\"\r\n";

// A session with the shipped configuration, a loopback server with one deck, and what the
// session showed and said.
class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
        config.setInt("xmlparser.use_dtd", 0);
        config.setInt("logviewer.level", 0);  // raw headers and bodies too
        ASSERT_TRUE(session.start());
        session.setPageDisplay(&display);
        QObject::connect(&session, &Session::loadFinished,
                         [this](bool shown) { finished.push_back(shown); });
        server.add("/deck.wml", httpReply("200 OK", kWmlType, kDeck));
    }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

    // Types an address and waits until the load has ended.
    void load(const QByteArray& path) {
        session.openAddress(server.address(path));
        ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    }

    // The traffic view's lines without their stamps; Events leaves out the request heads (the
    // request line and the header lines) and the reply's header lines, which depend on the
    // device and the server.
    enum class Lines { All, Events };
    QString trafficText(Lines which = Lines::All) {
        static const QRegularExpression header(
            QStringLiteral("^([!#$%&'*+.^_`|~0-9A-Za-z-]+: |[A-Z]+ \\S+ HTTP/\\d\\.\\d$)"));
        const TrafficLog& traffic = session.traffic();
        QStringList lines;
        for (int i = 0; i < traffic.lineCount(); ++i) {
            const QString line = traffic.line(i).section(' ', 1);
            // Failures ("host: error") are tagged as errors, headers as events.
            if (which == Lines::All || traffic.tag(i) != kLogTagGreen ||
                !header.match(line).hasMatch())
                lines << line;
        }
        return lines.join('\n');
    }

    ConfigStore config;
    Session session{config, QString(ZEMBRA_DATA_DIR)};
    RecordingDisplay display;
    RecordingNotifier notices;
    ScopedNotifier scopedNotices{&notices};
    LoopbackHttpServer server;
    std::vector<bool> finished;
};
