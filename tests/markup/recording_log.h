#pragma once

#include "core/log_sink.h"
#include "markup/parser_pipeline.h"
#include "net/loaded_document.h"

#include <QSignalSpy>
#include <QString>

#include <vector>

// Keeps the messages-view lines a test produced and installs itself for the test's lifetime.
class RecordingLog : public LogSink {
public:
    struct Entry {
        QString text;  // as the messages view shows it
        int level;
        int sourceLine;  // -1 for a message given without a line
    };

    RecordingLog() { setLogSink(this); }
    ~RecordingLog() override { setLogSink(nullptr); }

    void logTraffic(int, const QString&) override {}
    void addMessage(const QString& text, int tag) override { messages.push_back({text, tag, -1}); }
    void addSourceMessage(int sourceLine, const QString& text, int tag) override {
        messages.push_back({sourceMessageText(sourceLine, text), tag, sourceLine});
    }
    void clearMessages() override { messages.clear(); }
    void refresh() override { ++refreshes; }

    bool contains(const QString& fragment) const {
        for (const Entry& entry : messages) {
            if (entry.text.contains(fragment)) {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> messages;
    int refreshes = 0;
};

inline LoadedDocument makeDocument(
    const QByteArray& data, const QByteArray& charset,
    const QString& address = QStringLiteral("http://example.org/a")) {
    LoadedDocument document;
    document.data = data;
    document.charset = charset;
    document.address.text = address;
    document.state = LoadedDocument::Loaded;
    return document;
}

inline ParserSettings settingsFor(DtdUse use, bool tolerant = true) {
    ParserSettings settings;
    settings.tolerant = tolerant;
    settings.dtdUse = use;
    return settings;
}

// Runs a parse to its end, on the worker or not, and finishes it the way the main frame does.
inline bool parseToEnd(ParserPipeline& pipeline, MarkupKind kind, const LoadedDocument& document,
                       const ParserSettings& settings) {
    QSignalSpy finished(&pipeline, &ParserPipeline::parseFinished);
    const bool now = kind == MarkupKind::Xml ? pipeline.parseXml(document, settings)
                                             : pipeline.parseHtml(document, settings);
    if (!now && (!pipeline.isParsing() || !finished.wait(30000))) {
        return false;
    }
    return pipeline.finishParse();
}
