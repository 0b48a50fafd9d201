#pragma once

#include <QString>
#include <QStringList>

class ConfigStore;

// The addresses the user went to, most recent first, at most url.size of them, no two equal
// regardless of case (as the drop-down list compares them).
class AddressHistory {
public:
    // url.size and url.%d; empty entries are skipped.
    void load(const ConfigStore& config);
    void store(ConfigStore& config) const;

    // A load started for this address: it moves to the top.
    void add(const QString& address);
    // A new url.size: the oldest entries beyond it go.
    void setLimit(int limit);
    void clear() { entries_.clear(); }

    const QStringList& entries() const { return entries_; }
    int limit() const { return limit_; }

private:
    QStringList entries_;
    int limit_ = 0;
};

// The typed address is read up to this many characters.
inline constexpr int kMaxTypedAddress = 1024;
