#pragma once

#include "core/log_sink.h"
#include "views/text_view_model.h"

#include <QTime>

// The traffic view's content: time-stamped lines of the HTTP exchange and local-file reads,
// filtered by a minimum level and kept to a maximum number of lines. An entry's level is its
// line's colour tag.
class TrafficLog : public TextViewModel {
    Q_OBJECT

public:
    explicit TrafficLog(QObject* parent = nullptr);

    // Every non-empty line of text (separated by CR LF) gets the same stamp of the local time.
    void logTraffic(int level, const QString& text);
    void logTraffic(int level, const QString& text, const QTime& time);
    void clearLog() { clearLines(); }

    void applyLogSettings(const ConfigStore& config,
                          SettingsNotice notice = SettingsNotice::Silent);
    void storeLogSettings(ConfigStore& config) const;
    int level() const { return level_; }
    // 0 or less keeps every line: an absent logviewer.size must not silently empty the log.
    int sizeLimit() const { return sizeLimit_; }
    void setLevel(int level) { level_ = level; }
    void setSizeLimit(int size) { sizeLimit_ = size; }

    // "[hh:mm:ss.mmm] ", the prefix of every traffic line.
    static QString timeStamp(const QTime& time);

private:
    int level_ = 0;
    int sizeLimit_ = 0;
};
