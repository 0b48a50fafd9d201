#include "net/http_cache.h"

#include "net/http_headers.h"

#include <algorithm>

namespace {

constexpr qint64 kLongestLifetime = qint64(100) * 365 * 24 * 3600;

// How long a reply stays fresh, from its own headers: max-age wins over Expires; no-cache and
// a missing lifetime make it stale at once (it is still revalidated with its validators).
qint64 freshUntil(const QByteArray& headers, qint64 now) {
    const QByteArray control = headerValue(headers, "Cache-Control");
    if (directive(control, "no-cache"))
        return now;
    if (const auto maxAge = directive(control, "max-age")) {
        bool number = false;
        const qint64 seconds = maxAge->toLongLong(&number);
        // A lifetime of centuries is as good as forever, and cannot overflow.
        return number && seconds > 0 ? now + std::min(seconds, kLongestLifetime) : now;
    }
    const auto expires = httpDate(headerValue(headers, "Expires"));
    if (!expires)
        return now;
    // The server's own clock tells how far ahead the expiry lies.
    const auto date = httpDate(headerValue(headers, "Date"));
    return now + std::clamp(*expires - date.value_or(now), -kLongestLifetime, kLongestLifetime);
}

// The names a reply's Vary lists, lower-case; "*" among them when it varies on anything.
QList<QByteArray> varyNames(const QByteArray& headers) {
    QList<QByteArray> names;
    for (const QByteArray& name : headerValue(headers, "Vary").split(',')) {
        if (const QByteArray trimmed = name.trimmed().toLower(); !trimmed.isEmpty())
            names << trimmed;
    }
    return names;
}

}  // namespace

const HttpCache::Entry* HttpCache::find(const QString& key,
                                        const QByteArray& requestHeaders) const {
    const auto found = entries_.constFind(key);
    if (found == entries_.cend())
        return nullptr;
    for (const auto& [name, value] : found->varied) {
        if (headerValue(requestHeaders, name) != value)
            return nullptr;
    }
    return &*found;
}

QList<QByteArray> HttpCache::validators(const Entry& entry) {
    QList<QByteArray> headers;
    if (!entry.etag.isEmpty())
        headers << "If-None-Match: " + entry.etag;
    if (!entry.lastModified.isEmpty())
        headers << "If-Modified-Since: " + entry.lastModified;
    return headers;
}

void HttpCache::store(const QString& key, const QByteArray& headers, const QByteArray& body,
                      qint64 now, const QByteArray& requestHeaders) {
    const QByteArray control = headerValue(headers, "Cache-Control");
    if (statusCodeOf(headers) != 200)
        return;
    // The newer reply's word stands: an older one is not served in its place.
    remove(key);
    const QList<QByteArray> vary = varyNames(headers);
    if (directive(control, "no-store") || vary.contains("*"))
        return;
    Entry entry{headers,
                body,
                freshUntil(headers, now),
                headerValue(headers, "ETag"),
                headerValue(headers, "Last-Modified"),
                {}};
    if (!isFresh(entry, now) && entry.etag.isEmpty() && entry.lastModified.isEmpty())
        return;
    for (const QByteArray& name : vary)
        entry.varied.append({name, headerValue(requestHeaders, name)});
    bytes_ += body.size();
    entries_.insert(key, std::move(entry));
    order_.push_back(key);
    evictBeyondLimit();
}

void HttpCache::refresh(const QString& address, const QByteArray& notModifiedHeaders, qint64 now) {
    const auto found = entries_.find(address);
    if (found != entries_.end())
        found->freshUntil = freshUntil(notModifiedHeaders, now);
}

void HttpCache::applyPageControl(const QString& key, const QByteArray& control,
                                 const QByteArray& headers, const QByteArray& body, qint64 now,
                                 const QByteArray& requestHeaders) {
    const Entry* kept = find(key, requestHeaders);
    // Copied: storing replaces the entry they come from.
    const QByteArray keptHeaders = kept ? kept->headers : headers;
    const QByteArray keptBody = kept ? kept->body : body;
    store(key, withHeader(keptHeaders, "Cache-Control", control), keptBody, now, requestHeaders);
}

void HttpCache::remove(const QString& address) {
    const auto old = entries_.constFind(address);
    if (old == entries_.cend())
        return;
    bytes_ -= old->body.size();
    std::erase(order_, address);
    entries_.erase(old);
}

void HttpCache::clear() {
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

void HttpCache::evictBeyondLimit() {
    while (bytes_ > kMaxCacheBytes && !order_.empty()) {
        bytes_ -= entries_.value(order_.front()).body.size();
        entries_.remove(order_.front());
        order_.pop_front();
    }
}
