#pragma once

#include <QByteArray>

#include <optional>

class ConfigStore;

// The values a numeric setting of the main configuration may take. A hand-edited file or
// store may hold anything; counts that size loops and lists are kept within these, so a
// value such as url.size=2147483647 cannot stall start-up.
struct SettingRange {
    int minimum = 0;
    int maximum = 0;
};

std::optional<SettingRange> settingRange(const QByteArray& key);

// Replaces every ranged value outside its range with the nearest bound.
void clampRangedSettings(ConfigStore& store);
