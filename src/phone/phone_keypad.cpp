#include "phone/phone_keypad.h"

#include "core/key_codes.h"

#include <QRegularExpression>

#include <algorithm>

std::vector<int> keyCodesFromValue(const QString& value) {
    static const QRegularExpression kBlanks(QStringLiteral("[ \\t]+"));
    std::vector<int> codes;
    for (const QString& word : value.split(kBlanks, Qt::SkipEmptyParts)) {
        codes.push_back(keyCodeFromWord(word));
    }
    return codes;
}

bool quadContains(const std::array<QPoint, 4>& corners, QPoint point) {
    bool anyNegative = false;
    bool anyPositive = false;
    for (size_t k = 0; k < corners.size(); ++k) {
        const QPoint& from = corners[k];
        const QPoint& to = corners[(k + 1) % corners.size()];
        // 128 bits: the configuration may hold any int, and a product of two int differences
        // does not fit in 64.
        const __int128 cross =
            __int128(qint64(to.y()) - from.y()) * (qint64(point.x()) - from.x()) -
            __int128(qint64(to.x()) - from.x()) * (qint64(point.y()) - from.y());
        anyNegative = anyNegative || cross < 0;
        anyPositive = anyPositive || cross > 0;
    }
    return !(anyNegative && anyPositive);
}

PhoneKeypad::PhoneKeypad(const std::vector<PhoneKeySetting>& keys, int delayTicks)
    : delayTicks_(delayTicks) {
    keys_.reserve(keys.size());
    for (const PhoneKeySetting& setting : keys) {
        keys_.push_back(PhoneKey{setting.corners, keyCodesFromValue(setting.value), 0});
    }
}

int PhoneKeypad::keyAt(QPoint point) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (quadContains(keys_[i].corners, point)) {
            return int(i);
        }
    }
    return -1;
}

std::optional<int> PhoneKeypad::press(QPoint point) {
    const int index = keyAt(point);
    if (index < 0) {
        return std::nullopt;
    }
    countdown_ = delayTicks_;
    // Another key ends the character being tapped: every key starts again at its first code.
    if (index != lastKey_) {
        for (PhoneKey& other : keys_) {
            other.position = 0;
        }
        lastKey_ = index;
    }
    PhoneKey& key = keys_[index];
    if (key.codes.empty()) {
        return keycode::kNone;
    }
    const int code = key.codes[key.position];
    key.position = (key.position + 1) % int(key.codes.size());
    return code;
}

void PhoneKeypad::tick() {
    ++ticks_;
    if (countdown_ >= 0) {
        --countdown_;
        // A delay of 0 goes from 0 to -1 here without ever reaching 0 after a decrement.
        if (countdown_ == 0) {
            for (PhoneKey& key : keys_) {
                key.position = 0;
            }
        }
    }
}

int PhoneKeypad::keyOf(int code) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        const std::vector<int>& codes = keys_[i].codes;
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
            return int(i);
        }
    }
    return -1;
}

bool PhoneKeypad::sameKey(int a, int b) const {
    const int key = keyOf(a);
    if (key < 0) {
        return a == b;
    }
    const std::vector<int>& codes = keys_[size_t(key)].codes;
    return std::find(codes.begin(), codes.end(), b) != codes.end();
}
