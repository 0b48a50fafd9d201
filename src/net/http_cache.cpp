#include "net/http_cache.h"

#include "net/http_headers.h"

#include <algorithm>

namespace {

// How long a reply stays fresh, from its own headers: max-age wins over Expires; no-cache and
// a missing lifetime make it stale at once (it is still revalidated with its validators).
qint64 freshUntil(const QByteArray& headers, qint64 now) {
    const QByteArray control = headerValue(headers, "Cache-Control");
    if (directive(control, "no-cache"))
        return now;
    if (const auto maxAge = directive(control, "max-age")) {
        bool number = false;
        const qint64 seconds = maxAge->toLongLong(&number);
        return number && seconds > 0 ? now + seconds : now;
    }
    const auto expires = httpDate(headerValue(headers, "Expires"));
    if (!expires)
        return now;
    // The server's own clock tells how far ahead the expiry lies.
    const auto date = httpDate(headerValue(headers, "Date"));
    return now + (*expires - date.value_or(now));
}

}  // namespace

const HttpCache::Entry* HttpCache::find(const QString& address) const {
    const auto found = entries_.constFind(address);
    return found == entries_.cend() ? nullptr : &*found;
}

QList<QByteArray> HttpCache::validators(const Entry& entry) {
    QList<QByteArray> headers;
    if (!entry.etag.isEmpty())
        headers << "If-None-Match: " + entry.etag;
    if (!entry.lastModified.isEmpty())
        headers << "If-Modified-Since: " + entry.lastModified;
    return headers;
}

void HttpCache::store(const QString& address, const QByteArray& headers, const QByteArray& body,
                      qint64 now) {
    const QByteArray control = headerValue(headers, "Cache-Control");
    if (statusCodeOf(headers) != 200)
        return;
    // The newer reply's word stands: an older one is not served in its place.
    remove(address);
    if (directive(control, "no-store"))
        return;
    Entry entry{headers, body, freshUntil(headers, now), headerValue(headers, "ETag"),
                headerValue(headers, "Last-Modified")};
    if (!isFresh(entry, now) && entry.etag.isEmpty() && entry.lastModified.isEmpty())
        return;
    bytes_ += body.size();
    entries_.insert(address, std::move(entry));
    order_.push_back(address);
    evictBeyondLimit();
}

void HttpCache::refresh(const QString& address, const QByteArray& notModifiedHeaders, qint64 now) {
    const auto found = entries_.find(address);
    if (found != entries_.end())
        found->freshUntil = freshUntil(notModifiedHeaders, now);
}

void HttpCache::applyPageControl(const QString& address, const QByteArray& control,
                                 const QByteArray& headers, const QByteArray& body, qint64 now) {
    const Entry* kept = find(address);
    // Copied: storing replaces the entry they come from.
    const QByteArray keptHeaders = kept ? kept->headers : headers;
    const QByteArray keptBody = kept ? kept->body : body;
    store(address, withHeader(keptHeaders, "Cache-Control", control), keptBody, now);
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
