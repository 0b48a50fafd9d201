#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <deque>

// The replies of this run kept in memory, so that going back to a page or loading the same
// picture again needs no transfer while the server says they stay fresh, and only a short
// revalidation once they are stale.
class HttpCache {
public:
    struct Entry {
        QByteArray headers;  // as received, status line first
        QByteArray body;
        qint64 freshUntil = 0;  // seconds since the epoch
        QByteArray etag;
        QByteArray lastModified;
    };

    // What is kept for the address, or nullptr.
    const Entry* find(const QString& address) const;
    static bool isFresh(const Entry& entry, qint64 now) { return now < entry.freshUntil; }
    // The conditional headers that ask the server whether the entry is still good.
    static QList<QByteArray> validators(const Entry& entry);

    // Keeps a complete 200 reply to a GET unless its headers forbid it or it could never be
    // used again (no freshness and no validator); such a reply also drops what was kept for
    // the address before.
    void store(const QString& address, const QByteArray& headers, const QByteArray& body,
               qint64 now);
    // A 304 confirmed the entry: its freshness starts again from the new headers.
    void refresh(const QString& address, const QByteArray& notModifiedHeaders, qint64 now);
    // A page's own Cache-Control (a meta element) over the reply kept for it: the reply is
    // kept or dropped as if its server had sent that header. A reply kept for nothing so far
    // is kept from headers (status line first) and body when the page's header lets it be.
    void applyPageControl(const QString& address, const QByteArray& control,
                          const QByteArray& headers, const QByteArray& body, qint64 now);
    void clear();

private:
    void remove(const QString& address);
    void evictBeyondLimit();

    QHash<QString, Entry> entries_;
    std::deque<QString> order_;  // oldest first, for eviction
    qsizetype bytes_ = 0;
};

// The total body bytes kept: the oldest entries go first beyond it.
inline constexpr qsizetype kMaxCacheBytes = 32 * 1024 * 1024;
