// Key codes, key outlines and multi-tap.
#include "core/key_codes.h"
#include "phone/phone_keypad.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(KeyCodes, WordsOfAKeyValue) {
    const struct {
        QString word;
        int code;
    } cases[] = {
        {"UP", 1},
        {"DOWN", 2},
        {"LEFT", 3},
        {"RIGHT", 4},
        {"OK", 5},
        {"CANCEL", 6},
        {"BACK", 7},
        {"LTWIDGET", 8},
        {"MIDWIDGET", 9},
        {"RTWIDGET", 10},
        {"CASE", 11},
        {"UPPERCASE", 12},
        {"LOWERCASE", 13},
        {"DIGIT", 14},
        {"SPACE", 15},
        // Names match exactly and case-sensitively; anything else is its first character.
        {"up", 'u'},
        {"Ok", 'O'},
        {"OKAY", 'O'},
        {"2", '2'},
        {"#", '#'},
        {QString(QChar(0x00E9)), 0xE9},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyCodeFromWord(c.word), c.code) << qPrintable(c.word);
    }
    EXPECT_EQ(keyCodeFromName("OK"), 5);
    EXPECT_EQ(keyCodeFromName("ok"), -1);
    EXPECT_EQ(keyCodeFromName("2"), -1);
}

TEST(KeyCodes, ValueWordsAreSeparatedByBlanksAndTabs) {
    EXPECT_EQ(keyCodesFromValue("2 a\tb  c"), (std::vector<int>{'2', 'a', 'b', 'c'}));
    EXPECT_EQ(keyCodesFromValue(" 0 SPACE "), (std::vector<int>{'0', 15}));
    EXPECT_TRUE(keyCodesFromValue("").empty());
}

TEST(KeyCodes, KeyListsForTheRenderer) {
    std::vector<int> codes;
    QString bad;
    ASSERT_TRUE(parseKeyList("DOWN DOWN  OK", &codes, &bad));
    EXPECT_EQ(codes, (std::vector<int>{2, 2, 5}));
    ASSERT_TRUE(parseKeyList("a 5 SPACE", &codes, &bad));
    EXPECT_EQ(codes, (std::vector<int>{'a', '5', 15}));
    ASSERT_TRUE(parseKeyList("", &codes, &bad));
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(parseKeyList("DOWN Down", &codes, &bad));
    EXPECT_EQ(bad, "Down");
}

using Quad = std::array<QPoint, 4>;

TEST(KeyOutline, PointsInsideOnAndOutside) {
    const Quad square = {QPoint(10, 10), QPoint(20, 10), QPoint(20, 20), QPoint(10, 20)};
    const Quad reversed = {square[3], square[2], square[1], square[0]};
    // The navigation pad's up key: a trapezoid narrowing downwards.
    const Quad trapezoid = {QPoint(98, 314), QPoint(138, 314), QPoint(127, 334), QPoint(109, 334)};
    const struct {
        Quad quad;
        QPoint point;
        bool inside;
    } cases[] = {
        {square, {15, 15}, true},       {square, {10, 15}, true},
        {square, {20, 20}, true},       {square, {15, 10}, true},
        {square, {21, 15}, false},      {square, {9, 9}, false},
        {square, {15, 21}, false},      {reversed, {15, 15}, true},
        {reversed, {10, 12}, true},     {reversed, {21, 15}, false},
        {trapezoid, {118, 320}, true},  {trapezoid, {98, 314}, true},
        {trapezoid, {100, 333}, false}, {trapezoid, {136, 330}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quadContains(c.quad, c.point), c.inside)
            << c.point.x() << "," << c.point.y() << " in " << c.quad[0].x() << "," << c.quad[0].y();
    }
}

TEST(KeyOutline, ExtremeCoordinatesDoNotOverflow) {
    const int far = 2000000000;
    const Quad huge = {QPoint(-far, -far), QPoint(far, -far), QPoint(far, far), QPoint(-far, far)};
    EXPECT_TRUE(quadContains(huge, QPoint(0, 0)));
    EXPECT_TRUE(quadContains(huge, QPoint(far, 0)));
    EXPECT_FALSE(quadContains(huge, QPoint(INT_MAX, 0)));
    EXPECT_FALSE(quadContains(huge, QPoint(INT_MIN, INT_MIN)));
}

PhoneKeySetting keySetting(QRect area, const QString& value) {
    return PhoneKeySetting{{area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()},
                           value};
}

std::vector<PhoneKeySetting> testKeys() {
    return {keySetting(QRect(0, 0, 10, 10), "2 a b c"),
            // Overlaps the first; the first listed wins where both lie.
            keySetting(QRect(5, 5, 20, 20), "5 j k l"), keySetting(QRect(40, 0, 10, 10), ""),
            keySetting(QRect(60, 0, 10, 10), "DOWN")};
}

std::vector<int> pressTimes(PhoneKeypad& keypad, QPoint point, int times) {
    std::vector<int> codes;
    for (int i = 0; i < times; ++i) {
        codes.push_back(keypad.press(point).value_or(-100));
    }
    return codes;
}

void tickTimes(PhoneKeypad& keypad, int times) {
    for (int i = 0; i < times; ++i) {
        keypad.tick();
    }
}

TEST(Keypad, MultiTapCyclesAndStartsAgainAfterTheDelay) {
    PhoneKeypad keypad(testKeys(), 3);
    EXPECT_EQ(pressTimes(keypad, {5, 5}, 5), (std::vector<int>{'2', 'a', 'b', 'c', '2'}));
    EXPECT_EQ(keypad.countdown(), 3);
    tickTimes(keypad, 2);
    EXPECT_EQ(keypad.press({5, 5}), 'a');  // within the delay: the next character
    tickTimes(keypad, 3);
    EXPECT_EQ(keypad.press({5, 5}), '2');  // the delay ran out
    tickTimes(keypad, 4);
    EXPECT_EQ(keypad.countdown(), -1);
    EXPECT_EQ(keypad.ticks(), 9);
}

TEST(Keypad, AnotherKeyEndsTheCharacterBeingTapped) {
    PhoneKeypad keypad(testKeys(), 10);
    EXPECT_EQ(pressTimes(keypad, {5, 5}, 2), (std::vector<int>{'2', 'a'}));
    EXPECT_EQ(keypad.press({20, 20}), '5');
    // Back on the first key within the delay: a new character starts at its first code.
    EXPECT_EQ(pressTimes(keypad, {5, 5}, 2), (std::vector<int>{'2', 'a'}));
}

TEST(Keypad, ADelayOfZeroNeverStartsAgain) {
    PhoneKeypad keypad(testKeys(), 0);
    EXPECT_EQ(pressTimes(keypad, {2, 2}, 2), (std::vector<int>{'2', 'a'}));
    tickTimes(keypad, 100);
    EXPECT_EQ(keypad.press({2, 2}), 'b');
}

TEST(Keypad, WhichKeyAPressFinds) {
    PhoneKeypad keypad(testKeys(), 10);
    EXPECT_EQ(keypad.keyAt({7, 7}), 0);
    EXPECT_EQ(keypad.keyAt({20, 20}), 1);
    EXPECT_EQ(keypad.press({20, 20}), '5');
    EXPECT_EQ(keypad.press({45, 5}), 0);  // a key without codes
    EXPECT_EQ(keypad.press({65, 5}), 2);
    EXPECT_EQ(keypad.press({65, 5}), 2);  // one code: always the same
    keypad.tick();
    EXPECT_FALSE(keypad.press({100, 100}).has_value());
    EXPECT_EQ(keypad.countdown(), 9);  // a miss does not restart the delay
}

TEST(Keypad, SameKey) {
    PhoneKeypad keypad(testKeys(), 10);
    EXPECT_TRUE(keypad.sameKey('5', 'k'));
    EXPECT_TRUE(keypad.sameKey('k', '5'));
    EXPECT_FALSE(keypad.sameKey('5', '2'));
    EXPECT_TRUE(keypad.sameKey('x', 'x'));  // no key has x
    EXPECT_FALSE(keypad.sameKey('x', 'y'));
}

TEST(Keypad, TheKeyOfACodeIsTheFirstThatProducesIt) {
    PhoneKeypad keypad(testKeys(), 10);
    EXPECT_EQ(keypad.keyOf('2'), 0);
    EXPECT_EQ(keypad.keyOf('c'), 0);  // a later code of a multi-tap key
    EXPECT_EQ(keypad.keyOf('k'), 1);
    EXPECT_EQ(keypad.keyOf(2), 3);  // DOWN
    EXPECT_EQ(keypad.keyOf('x'), -1);
}

}  // namespace
