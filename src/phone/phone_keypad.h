#pragma once

#include "config/phone_settings.h"

#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// One clickable key of the phone picture.
struct PhoneKey {
    // In picture pixels; the outline closes back to the first corner.
    std::array<QPoint, 4> corners;
    // What successive presses produce (multi-tap), in order.
    std::vector<int> codes;
    // Index of the code the next press produces.
    int position = 0;
};

// The codes of a key's value: words separated by blanks or tabs.
std::vector<int> keyCodesFromValue(const QString& value);

// Whether point lies inside the quadrilateral or on its outline. The corners may run either
// way round; the shape is expected to be convex.
bool quadContains(const std::array<QPoint, 4>& corners, QPoint point);

// The keys of the phone picture with their multi-tap state: a press on a key produces its
// codes in turn until the key delay has run out without a press, which starts every key
// again at its first code.
class PhoneKeypad {
public:
    PhoneKeypad() = default;
    // delayTicks 0 or less: positions never go back to the first code.
    PhoneKeypad(const std::vector<PhoneKeySetting>& keys, int delayTicks);

    // The index of the first key, in configuration order, whose outline holds point, or -1.
    int keyAt(QPoint point) const;
    // The index of the first key that produces code, or -1.
    int keyOf(int code) const;
    // A press at point (picture pixels): the code the key produces now (0 for a key without
    // codes), or none when no key is there.
    std::optional<int> press(QPoint point);
    // One tick of 100 ms.
    void tick();
    // Whether codes a and b come from the same key: the first key producing a also produces b;
    // with no key producing a, whether a equals b.
    bool sameKey(int a, int b) const;

    const std::vector<PhoneKey>& keys() const { return keys_; }
    int countdown() const { return countdown_; }
    int ticks() const { return ticks_; }

private:
    std::vector<PhoneKey> keys_;
    int delayTicks_ = 0;
    // Ticks left before the positions start again; -1 while idle.
    int countdown_ = -1;
    int ticks_ = 0;
    // The key pressed last, -1 before any.
    int lastKey_ = -1;
};
