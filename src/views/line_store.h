#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <vector>

// The lines of a text view with their tags and colour codes, held compactly: lines are packed
// into blocks of up to kLinesPerBlock, each block one text buffer with a start offset and a
// flag byte per line, so that a document of millions of short or empty lines costs a few bytes
// per line rather than two string objects each. Lines are found by a binary search over the
// blocks; appending and removing from the front, what the traffic log does all the time, stay
// cheap.
class LineStore {
public:
    static constexpr int kLinesPerBlock = 1024;

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }

    QStringView text(int index) const;
    int length(int index) const { return int(text(index).size()); }
    int tag(int index) const;
    // The line's colour codes, one per character; empty when the line is uncoloured.
    QByteArrayView codes(int index) const;

    void append(QStringView text, int tag);
    void insert(int index, QStringView text, int tag);
    void erase(int index);
    void removeFront(int count);
    void clear();
    void setTag(int index, int tag);
    // Codes are cut or padded with 0 to the line's length; empty codes uncolour the line.
    void setCodes(int index, QByteArrayView codes);

    // Bytes the store holds for its lines, text and codes included; for keeping it compact.
    qsizetype bytesHeld() const;

private:
    struct Block {
        QString text;                     // the block's lines one after another
        QByteArray codes;                 // parallel to text once one of its lines is coloured
        std::vector<quint32> starts;      // where each line begins in text
        std::vector<std::uint8_t> flags;  // tag and the coloured bit

        int lines() const { return int(starts.size()); }
        qsizetype begin(int line) const { return starts[size_t(line)]; }
        qsizetype end(int line) const;
        void insert(int line, QStringView text, std::uint8_t flags);
        void erase(int first, int count);
    };
    struct Place {
        int block;
        int line;
    };

    Place locate(int index) const;
    void rebuildIndex() const;
    void splitIfFull(int block);

    std::deque<Block> blocks_;
    // The absolute number of each block's first line, counted from the first line ever stored
    // so that removing lines from the front leaves the other blocks' numbers alone.
    mutable std::deque<qint64> blockFirst_;
    mutable bool indexValid_ = true;
    qint64 removed_ = 0;  // lines removed from the front since the last clear
    int count_ = 0;
};
