#pragma once

#include <QImage>

#include <cstdint>
#include <list>
#include <unordered_map>

struct CardLine;

// The pictures of the rows shown lately, painted when a row is first needed and dropped, least
// recently shown first, beyond a budget of bytes: a card's memory follows what is shown.
class RowPictureCache {
public:
    // A few screens of the largest device.
    static constexpr std::int64_t kDefaultBudget = std::int64_t(2) * 1024 * 1024;

    explicit RowPictureCache(std::int64_t budget = kDefaultBudget) : budget_(budget) {}

    // The whole picture of the row, painted now unless the one kept is still current.
    const QImage& picture(int row, const CardLine& line);
    // Whether a row is too big to keep whole: it is then painted a view at a time.
    bool keepsWhole(const CardLine& line) const;
    // Drops the least recently shown pictures until the budget holds.
    void trim();
    void clear();

    std::int64_t bytes() const { return bytes_; }
    std::int64_t budget() const { return budget_; }

private:
    struct Entry {
        std::uint64_t version = 0;
        QImage picture;
        std::list<int>::iterator use;
    };
    void drop(std::unordered_map<int, Entry>::iterator it);

    std::int64_t budget_;
    std::int64_t bytes_ = 0;
    std::unordered_map<int, Entry> entries_;
    std::list<int> uses_;  // most recently shown first
};
