#include "net/navigation_history.h"

void NavigationHistory::add(const NavigationRequest& request) {
    visited_.insert(request.address.text);
    if (hasCurrent()) {
        const NavigationRequest& entry = current();
        if (entry.address.text == request.address.text && entry.method == request.method &&
            entry.body == request.body) {
            return;
        }
    }
    entries_.resize(position_);
    entries_.push_back(request);
    entries_.back().reload = false;
    position_ = int(entries_.size());
}

bool NavigationHistory::back() {
    if (!canGoBack()) {
        return false;
    }
    --position_;
    return true;
}

bool NavigationHistory::forward() {
    if (!canGoForward()) {
        return false;
    }
    ++position_;
    return true;
}
