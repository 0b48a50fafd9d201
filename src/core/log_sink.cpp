#include "core/log_sink.h"

namespace {

class DiscardingLogSink : public LogSink {
public:
    void logTraffic(int, const QString&) override {}
    void addMessage(const QString&, int) override {}
    void clearMessages() override {}
    void refresh() override {}
};

DiscardingLogSink discardingSink;
LogSink* currentSink = &discardingSink;

}  // namespace

QString sourceMessageText(int sourceLine, const QString& text) {
    return QStringLiteral("Line %1: ").arg(sourceLine) + text;
}

LogSink& logSink() {
    return *currentSink;
}

void setLogSink(LogSink* sink) {
    currentSink = sink ? sink : &discardingSink;
}
