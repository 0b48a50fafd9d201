// The compact form of a row's drawings: every kind of drawing, with moves, clips, orders and
// places of every sign and size, comes back exactly as it went in, through copies, re-encoding
// and texts from another card's store.
#include "browser/row_drawings.h"
#include "browser/row_texts.h"
#include "browser/title_record.h"
#include "config/font_record.h"
#include "config/frame_record.h"
#include "config/picture_or_text.h"

#include <QExplicitlySharedDataPointer>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Equal kinds must hold the same alternative. A text compares the characters of its run and the
// font pointer, not the store or start, so a run moved to another place still matches. A fill
// compares area and colour. A frame-over compares position and the image's cacheKey, which QImage
// shares only between an image and its unmodified copies.
bool sameKind(const RowDrawingKind& a, const RowDrawingKind& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* text = std::get_if<RowText>(&a)) {
        const auto& other = std::get<RowText>(b);
        return text->texts->run(text->start, text->count) ==
                   other.texts->run(other.start, other.count) &&
               text->font == other.font;
    }
    if (const auto* fill = std::get_if<RowFill>(&a)) {
        const auto& other = std::get<RowFill>(b);
        return fill->area == other.area && fill->colour == other.colour;
    }
    if (const auto* over = std::get_if<RowFrameOver>(&a)) {
        const auto& other = std::get<RowFrameOver>(b);
        return over->at == other.at && over->picture.cacheKey() == other.picture.cacheKey();
    }
    // The shared objects stay the very same objects.
    return std::visit(
        [&b](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            // The value kinds were answered above; this branch only has to compile for them.
            if constexpr (std::is_same_v<Held, RowText> || std::is_same_v<Held, RowFill> ||
                          std::is_same_v<Held, RowFrameOver>) {
                return false;
            } else {
                // Shared kinds match only by pointer identity, so a decode must hand back the
                // original object, not a copy.
                return held.get() == std::get<Held>(b).get();
            }
        },
        a);
}

void expectSame(const std::vector<RowDrawing>& expected, const std::vector<RowDrawing>& actual) {
    // Stops on a size mismatch before the loop indexes past the shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameKind(expected[i].what, actual[i].what));
        EXPECT_EQ(expected[i].at, actual[i].at);
        EXPECT_EQ(expected[i].moved, actual[i].moved);
        EXPECT_EQ(expected[i].clip, actual[i].clip);
        EXPECT_EQ(expected[i].order, actual[i].order);
        EXPECT_EQ(expected[i].traced, actual[i].traced);
    }
}

std::vector<RowDrawing> everyKind(RowTexts* texts) {
    // Static so the font pointer in the first drawing stays valid after this function returns.
    static const FontRecord font;
    // The drawings take runs inside this text: 5 characters from its start give Hello, and 10 from
    // offset 7 give wide world.
    const qsizetype hello = texts->add(u"Hello, wide world");
    QImage frame(3, 2, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // Extreme positions and orders check that nothing is narrowed or clipped when stored.
    constexpr int kBig = std::numeric_limits<int>::max();
    constexpr int kSmall = std::numeric_limits<int>::min();
    return {
        {RowText{texts, hello, 5, &font}, QPoint(2, 1), QPoint(), QRect(0, 0, 192, 16), 0, true},
        {RowText{texts, hello + 7, 10, nullptr}, QPoint(40, 0), QPoint(-3, 7), QRect(5, -2, 64, 0),
         7, false},
        {RowFill{QRect(-10, 4, 300, 20), 0xffeedd}, QPoint(), QPoint(64, 0), QRect(64, 0, 128, 32),
         3, false},
        {RowFill{QRect(), -1}, QPoint(kSmall, kBig), QPoint(kBig, kSmall), QRect(), kBig, true},
        {std::make_shared<const RowPictureBox>(
             RowPictureBox{frame, QSize(6, 4), QRect(1, 1, 8, 6), LineRecord{}, 5, "[Ann]"}),
         QPoint(), QPoint(), QRect(0, 0, 64, 16), kSmall, true},
        {std::make_shared<const FrameRecord>(), QPoint(9, 9), QPoint(1, 1), QRect(1, 1, 1, 1), 1,
         true},
        {std::make_shared<const TitleRecord>(), QPoint(), QPoint(), QRect(0, 0, 128, 20), 2, true},
        {RowFrameOver{frame, QPoint(4, 5)}, QPoint(), QPoint(0, -16), QRect(0, 0, 64, 16), 9,
         false},
        {std::make_shared<const PictureOrText>(), QPoint(100, 3), QPoint(), QRect(60, 0, 40, 16), 4,
         true},
    };
}

TEST(RowDrawings, KeepEveryDrawingExactly) {
    QExplicitlySharedDataPointer<RowTexts> texts(new RowTexts);
    const std::vector<RowDrawing> drawings = everyKind(texts.data());
    RowDrawings row;
    EXPECT_TRUE(row.empty());
    for (const RowDrawing& drawing : drawings) {
        row.append(drawing);
    }
    EXPECT_FALSE(row.empty());
    expectSame(drawings, row.decoded());

    RowDrawings copy(row);
    // A copy, even shrunk, still decodes to the same drawings.
    copy.shrink();
    expectSame(drawings, copy.decoded());

    // Re-encoding in another order keeps each drawing; emptying the row forgets them all.
    std::vector<RowDrawing> reversed(drawings.rbegin(), drawings.rend());
    row.assign(reversed);
    expectSame(reversed, row.decoded());
    // Reassigning the row leaves the earlier copy untouched.
    expectSame(drawings, copy.decoded());
    row.assign({});
    EXPECT_TRUE(row.empty());
    EXPECT_TRUE(row.decoded().empty());
}

TEST(RowDrawings, RunsOfAnotherStoreJoinTheRowsStore) {
    QExplicitlySharedDataPointer<RowTexts> card(new RowTexts);
    const qsizetype first = card->add(u"first");
    RowDrawings row;
    // The row's first text fixes the store that its decoded runs point into.
    row.append(RowDrawing{RowText{card.data(), first, 5, nullptr}, {}, {}, {}, 0, true});
    RowDrawing foreign;
    {
        // The only pointer held here goes out of scope at the end of the block, before the row is
        // decoded.
        QExplicitlySharedDataPointer<RowTexts> other(new RowTexts);
        const qsizetype second = other->add(u"from elsewhere");
        foreign = RowDrawing{RowText{other.data(), second + 5, 9, nullptr}, {}, {}, {}, 1, true};
        row.append(foreign);
    }
    const std::vector<RowDrawing> decoded = row.decoded();
    ASSERT_EQ(decoded.size(), 2u);
    const auto& text = std::get<RowText>(decoded[1].what);
    EXPECT_EQ(text.texts, card.data());
    // The foreign run, 9 characters from offset 5 of "from elsewhere", now lives in the card's
    // store.
    EXPECT_EQ(text.texts->run(text.start, text.count), u"elsewhere");
}

TEST(RowDrawings, OrdersGoOnPastEveryDrawingAndReservation) {
    RowDrawings row;
    EXPECT_EQ(row.nextOrder(), 0);
    row.reserveOrders(2);
    // reserveOrders(2) moves the next order to 2.
    EXPECT_EQ(row.nextOrder(), 2);
    row.append(RowDrawing{RowFill{QRect(0, 0, 4, 4), 1}, {}, {}, {}, 3, false});
    row.append(RowDrawing{RowFill{QRect(0, 0, 4, 4), 2}, {}, {}, {}, 1, false});
    // Appending orders 3 and 1 moves it to one past the highest, 4; the lower, later order does
    // not pull it back.
    EXPECT_EQ(row.nextOrder(), 4);
    row.reserveOrders(10);
    row.reserveOrders(6);
    // Reserving 10 and then 6 leaves 10, so a smaller reservation never lowers it, and a copy
    // keeps the value.
    EXPECT_EQ(RowDrawings(row).nextOrder(), 10);
    // Orders are never given twice, even once the drawings are gone.
    row.assign({});
    EXPECT_EQ(row.nextOrder(), 10);
}

TEST(RowTexts, KeepsLongAndShortTextsApart) {
    RowTexts texts;
    const QString huge(100000, QChar('x'));
    const qsizetype a = texts.add(u"short");
    const qsizetype b = texts.add(huge);
    const qsizetype c = texts.add(u"after");
    EXPECT_EQ(texts.run(a, 5), u"short");
    EXPECT_EQ(texts.run(b, huge.size()), huge);
    EXPECT_EQ(texts.run(c, 5), u"after");
    // A run may start inside a text: offset 3 of "after" for 2 characters gives "er".
    EXPECT_EQ(texts.run(c + 3, 2), u"er");
    // Past what was kept answers nothing rather than other memory.
    EXPECT_TRUE(texts.run(c + 3, 50).isEmpty());
}

TEST(RowTexts, KeepsTextsAddedOnceOnlyOnce) {
    RowTexts texts;
    const qsizetype plain = texts.add(u"again");
    const qsizetype once = texts.addOnce(u"again");
    // add and addOnce keep separate places, so the first addOnce does not reuse the plain add.
    EXPECT_NE(once, plain);
    EXPECT_EQ(texts.addOnce(u"again"), once);
    // A QString and a literal of equal text find the same place.
    EXPECT_EQ(texts.addOnce(QString("again")), once);
    const qsizetype other = texts.addOnce(u"again!");
    EXPECT_NE(other, once);
    EXPECT_EQ(texts.run(other, 6), u"again!");
    // The empty text is also kept once.
    EXPECT_EQ(texts.addOnce(u""), texts.addOnce(u""));
    // Whatever the hashes, only equal texts share a place.
    for (int i = 0; i < 1000; ++i) {
        // Short decimal texts, each checked right after adding, so a place shared with an unequal
        // text would show at once.
        const QString text = QString::number(i);
        const qsizetype at = texts.addOnce(text);
        ASSERT_EQ(texts.run(at, text.size()), text);
        ASSERT_EQ(texts.addOnce(text), at);
    }
}

}  // namespace
