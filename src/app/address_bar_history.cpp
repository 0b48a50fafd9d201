#include "app/address_bar_history.h"

#include "config/config_store.h"

#include <algorithm>

void AddressHistory::load(const ConfigStore& config) {
    entries_.clear();
    limit_ = config.getInt("url.size");
    for (int i = 0; i < limit_; ++i) {
        const QString address = config.getStringAt("url.%d", i);
        if (!address.isEmpty()) {
            entries_.append(address);
        }
    }
}

void AddressHistory::store(ConfigStore& config) const {
    config.setInt("url.size", limit_);
    for (int i = 0; i < entries_.size(); ++i) {
        config.setStringAt("url.%d", i, entries_[i]);
    }
    // Slots the list no longer fills are emptied, or a stale address would come back as a
    // second copy on the next start.
    for (int i = int(entries_.size()); i < limit_; ++i) {
        config.setStringAt("url.%d", i, QString());
    }
}

void AddressHistory::add(const QString& address) {
    entries_.removeIf([&address](const QString& entry) {
        return entry.compare(address, Qt::CaseInsensitive) == 0;
    });
    entries_.prepend(address);
    setLimit(limit_);
}

void AddressHistory::setLimit(int limit) {
    limit_ = limit;
    while (entries_.size() > std::max(limit_, 0)) {
        entries_.removeLast();
    }
}
