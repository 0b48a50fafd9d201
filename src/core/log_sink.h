#pragma once

#include <QString>

class ConfigStore;

// Colour tags of log lines; an entry's level is also its tag.
enum LogTag : int {
    kLogTagWhite = 0,   // data: request bodies
    kLogTagGreen = 1,   // events and headers; parser warnings
    kLogTagYellow = 2,  // errors; parser warnings of level 2
    kLogTagRed = 3,     // parser errors; notices of the program itself
};

// Whether applying new log settings tells the reader about it in the log itself.
enum class SettingsNotice { Silent, Announce };

// The text of a parser message on the messages view: "Line %d: " and the message.
QString sourceMessageText(int sourceLine, const QString& text);

// The entry points that fill the traffic and messages views. The program talks to whichever
// sink is installed: the views in the window, a recorder in tests and headless runs.
// User-interface thread only.
class LogSink {
public:
    virtual ~LogSink() = default;
    // level 0 data, 1 events, 2 errors, 3 notices of the program; text may hold several lines
    // separated by CR LF.
    virtual void logTraffic(int level, const QString& text) = 0;
    virtual void addMessage(const QString& text, int tag) = 0;
    virtual void clearMessages() = 0;
    // Lets the views catch up after a batch of messages.
    virtual void refresh() = 0;

    // A parser message about a line of the document's source; the messages view can then take
    // the reader to that line.
    virtual void addSourceMessage(int sourceLine, const QString& text, int tag) {
        addMessage(sourceMessageText(sourceLine, text), tag);
    }
    // The traffic view's logviewer.level and logviewer.size; Announce (after the options
    // dialog) logs "Log parameters updated" when the size shrank or the level changed.
    virtual void applyLogSettings(const ConfigStore&, SettingsNotice) {}
    virtual void storeLogSettings(ConfigStore&) const {}
};

LogSink& logSink();
// Installs a sink (not owned); nullptr restores the default, which keeps nothing.
void setLogSink(LogSink* sink);
