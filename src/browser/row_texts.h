#pragma once

#include <QSharedData>
#include <QStringView>

#include <memory>
#include <unordered_map>
#include <vector>

// The texts drawn on a card's rows, kept once for all of them: a row's text runs refer to it
// by position. Texts are packed into large blocks, which spares a string header and an
// allocation per text node of a long card. It is only ever appended to, so a position stays
// valid as long as the store lives; rows, snapshots and table cells hold it by an atomic
// reference count, as the rows of a card left behind are freed on a worker.
class RowTexts : public QSharedData {
public:
    RowTexts() = default;
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;

    // Keeps a copy of text and answers its position.
    qsizetype add(QStringView text);
    // The same, but a text kept this way before is found again instead: a partial redraw
    // lays the same few texts out on every focus move, and the store is not to grow with it.
    qsizetype addOnce(QStringView text);
    // The characters kept so far.
    qsizetype size() const;
    // count characters from start, a run of one text that was added.
    QStringView run(qsizetype start, qsizetype count) const;

private:
    struct Block {
        qsizetype start = 0;
        qsizetype used = 0;
        qsizetype capacity = 0;
        std::unique_ptr<char16_t[]> chars;
    };
    std::vector<Block> blocks_;
    std::unordered_multimap<std::size_t, qsizetype> once_;  // by the text's hash
};
