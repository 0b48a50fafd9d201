#pragma once

#include "core/log_sink.h"
#include "views/message_list.h"
#include "views/traffic_log.h"

#include <iosfwd>

// The sink that fills the traffic and messages views. It writes into their content, which
// outlives the windows, so nothing is lost while a view is closed.
class ViewLogSink : public LogSink {
public:
    ViewLogSink(TrafficLog& traffic, MessageList& messages)
        : traffic_(traffic), messages_(messages) {}

    void logTraffic(int level, const QString& text) override { traffic_.logTraffic(level, text); }
    void addMessage(const QString& text, int tag) override { messages_.addMessage(text, tag); }
    void addSourceMessage(int sourceLine, const QString& text, int tag) override {
        messages_.addSourceMessage(sourceLine, text, tag);
    }
    void clearMessages() override { messages_.clearMessages(); }
    void refresh() override;
    void applyLogSettings(const ConfigStore& config, SettingsNotice notice) override {
        traffic_.applyLogSettings(config, notice);
    }
    void storeLogSettings(ConfigStore& config) const override { traffic_.storeLogSettings(config); }

    TrafficLog& traffic() const { return traffic_; }
    MessageList& messages() const { return messages_; }

private:
    TrafficLog& traffic_;
    MessageList& messages_;
};

namespace detail {
// Constructed before the sink that refers to them.
struct HeadlessLogContent {
    TrafficLog ownTraffic;
    MessageList ownMessages;
};
}  // namespace detail

// A sink without windows, for tests and the headless renderer: it keeps the same content the
// views would show (stamps, levels, limits), and prints it.
class HeadlessLogSink : private detail::HeadlessLogContent, public ViewLogSink {
public:
    HeadlessLogSink() : ViewLogSink(ownTraffic, ownMessages) {}

    // The traffic lines, then the message lines, one per output line in UTF-8.
    void print(std::ostream& out) const;
};
