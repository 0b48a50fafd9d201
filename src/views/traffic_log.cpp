#include "views/traffic_log.h"

#include "config/config_store.h"
#include "views/log_lines.h"
#include "views/view_commands.h"

#include <algorithm>

TrafficLog::TrafficLog(QObject* parent)
    : TextViewModel("logviewer", view_window::kTraffic, StoresLayout::Yes, parent) {}

void TrafficLog::logTraffic(int level, const QString& text) {
    logTraffic(level, text, QTime::currentTime());
}

void TrafficLog::logTraffic(int level, const QString& text, const QTime& time) {
    if (level < level_) {
        return;
    }
    // The reader who scrolled to the end watches the traffic arrive; one who scrolled up reads.
    const bool follow = showsEnd();
    const QString stamp = timeStamp(time);
    const int tag = std::clamp(level, 0, 3);
    for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
        appendLineKeepingSelection(stamp + boundedLogLine(line), tag);
    }
    trimToLineCount(sizeLimit_ > 0 ? std::min(sizeLimit_, kMaxLogLines) : kMaxLogLines);
    if (follow) {
        scrollToEnd();
    }
    refresh();
}

void TrafficLog::applyLogSettings(const ConfigStore& config, SettingsNotice notice) {
    const int oldLevel = level_;
    const int oldSize = sizeLimit_;
    level_ = config.getInt("logviewer.level");
    sizeLimit_ = config.getInt("logviewer.size");
    const bool shrank = sizeLimit_ > 0 && (oldSize <= 0 || sizeLimit_ < oldSize);
    if (notice == SettingsNotice::Announce && (shrank || level_ != oldLevel)) {
        logTraffic(3, QStringLiteral("Log parameters updated"));
    }
}

void TrafficLog::storeLogSettings(ConfigStore& config) const {
    config.setInt("logviewer.level", level_);
    config.setInt("logviewer.size", sizeLimit_);
}

QString TrafficLog::timeStamp(const QTime& time) {
    return QString::asprintf("[%02d:%02d:%02d.%03d] ", time.hour(), time.minute(), time.second(),
                             time.msec());
}
