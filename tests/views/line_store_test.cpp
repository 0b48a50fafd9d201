#include "views/line_store.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace {

struct ReferenceLine {
    QString text;
    int tag = 0;
    QByteArray codes;
};

void expectSame(const LineStore& store, const std::deque<ReferenceLine>& reference) {
    ASSERT_EQ(store.size(), int(reference.size()));
    for (int i = 0; i < store.size(); ++i) {
        const ReferenceLine& line = reference[size_t(i)];
        ASSERT_EQ(store.text(i), line.text) << "line " << i;
        ASSERT_EQ(store.tag(i), line.tag) << "line " << i;
        ASSERT_EQ(store.codes(i).toByteArray(), line.codes) << "line " << i;
    }
}

// Random edits across many blocks, checked against a plain list of lines: appends and trims at
// the front as the traffic log makes them, inserts and deletes in the middle as the context view
// makes them, and colour codes set on lines anywhere.
TEST(LineStoreTest, EditsAcrossBlocksKeepEveryLine) {
    std::mt19937 random(19);
    LineStore store;
    std::deque<ReferenceLine> reference;
    const auto pick = [&random](int bound) {
        return int(std::uniform_int_distribution<int>(0, bound - 1)(random));
    };
    for (int step = 0; step < 20000; ++step) {
        const int operation = pick(1000);
        const int size = int(reference.size());
        ReferenceLine line{
            QString(pick(4) == 0 ? 0 : pick(12), QChar(u'a' + pick(26))), pick(4), {}};
        if (operation < 600 || size == 0) {
            store.append(line.text, line.tag);
            reference.push_back(line);
        } else if (operation < 750) {
            const int at = pick(size + 1);
            store.insert(at, line.text, line.tag);
            reference.insert(reference.begin() + at, line);
        } else if (operation < 830) {
            const int at = pick(size);
            store.erase(at);
            reference.erase(reference.begin() + at);
        } else if (operation < 832) {
            const int count = std::min(size, pick(300) + 1);
            store.removeFront(count);
            reference.erase(reference.begin(), reference.begin() + count);
        } else if (operation < 930) {
            const int at = pick(size);
            QByteArray codes(pick(3) == 0 ? 0 : pick(14), char(1 + pick(6)));
            store.setCodes(at, codes);
            ReferenceLine& changed = reference[size_t(at)];
            if (!codes.isEmpty())
                codes.resize(changed.text.size(), '\0');
            changed.codes = codes;
        } else {
            const int at = pick(size);
            const int tag = pick(4);
            store.setTag(at, tag);
            reference[size_t(at)].tag = tag;
        }
        if (step % 1000 == 999)
            expectSame(store, reference);
    }
    expectSame(store, reference);
    EXPECT_GT(store.size(), 2 * LineStore::kLinesPerBlock);
    store.clear();
    EXPECT_TRUE(store.empty());
    store.append(u"again", 1);
    EXPECT_EQ(store.text(0), u"again");
}

// Inserting again and again at one place fills that block past twice its size: it splits.
TEST(LineStoreTest, InsertsAtOnePlaceSplitTheirBlock) {
    LineStore store;
    std::deque<ReferenceLine> reference;
    for (int i = 0; i < 3 * LineStore::kLinesPerBlock; ++i) {
        const ReferenceLine line{QString::number(i), i % 4, {}};
        store.append(line.text, line.tag);
        reference.push_back(line);
    }
    store.setCodes(10, "\1\2");
    reference[10].codes = "\1\2";
    for (int i = 0; i < 3 * LineStore::kLinesPerBlock; ++i) {
        const ReferenceLine line{"in" + QString::number(i), 1, {}};
        const int at = 5 + i % 7;
        store.insert(at, line.text, line.tag);
        reference.insert(reference.begin() + at, line);
    }
    expectSame(store, reference);
}

}  // namespace
