#pragma once

#include <QString>

// Colour tags of log lines; an entry's level is also its tag.
enum LogTag : int {
    kLogTagWhite = 0,   // data: raw headers and bodies
    kLogTagGreen = 1,   // events; parser warnings
    kLogTagYellow = 2,  // errors; parser warnings of level 2
    kLogTagRed = 3,     // parser errors; notices of the program itself
};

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
};

LogSink& logSink();
// Installs a sink (not owned); nullptr restores the default, which keeps nothing.
void setLogSink(LogSink* sink);
