#pragma once

// What the XHTML view's tests give it: the page's resources and a log to read.
#include "core/log_sink.h"
#include "net/loaded_document.h"
#include "net/resource_provider.h"
#include "net/url.h"

#include <QStringList>

#include <map>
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
