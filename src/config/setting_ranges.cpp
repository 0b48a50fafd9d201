#include "config/setting_ranges.h"

#include "config/config_store.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The largest count of entries a list of the window keeps.
constexpr int kLargestCount = 32767;

constexpr std::array<std::pair<const char*, SettingRange>, 5> kRanges{{
    {"logviewer.size", {0, kLargestCount}},
    {"url.size", {0, kLargestCount}},
    {"max_page_size", {0, 1 << 20}},  // in kilobytes
    {"http.proxy.port", {0, 65535}},
    {"phone.timer", {0, 100}},  // in tenths of a second
}};

}  // namespace

std::optional<SettingRange> settingRange(const QByteArray& key) {
    for (const auto& [name, range] : kRanges) {
        if (key == name)
            return range;
    }
    return std::nullopt;
}

void clampRangedSettings(ConfigStore& store) {
    for (const auto& [name, range] : kRanges) {
        if (!store.contains(name))
            continue;
        const int value = store.getInt(name);
        const int clamped = std::clamp(value, range.minimum, range.maximum);
        if (clamped != value)
            store.setInt(name, clamped);
    }
}
