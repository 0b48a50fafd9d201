#pragma once

#include "net/loaded_document.h"

#include <QSet>
#include <QString>

#include <vector>

// The frame's Back/Forward list. Positions count from 1; 0 means empty.
class NavigationHistory {
public:
    // Adds the request after the current entry, dropping the entries ahead, unless the current
    // entry is the same request (address text, method and body).
    void add(const NavigationRequest& request);

    bool canGoBack() const { return position_ > 1; }
    bool canGoForward() const { return position_ < int(entries_.size()); }
    bool back();
    bool forward();

    int position() const { return position_; }
    int size() const { return int(entries_.size()); }
    // Whether an entry ever added had this address, entries dropped since included.
    bool wasVisited(const QString& address) const { return visited_.contains(address); }
    // The current entry; only valid while position() > 0.
    const NavigationRequest& current() const { return entries_[position_ - 1]; }
    bool hasCurrent() const { return position_ > 0; }

private:
    std::vector<NavigationRequest> entries_;
    int position_ = 0;
    QSet<QString> visited_;
};
