#pragma once

#include <QByteArrayView>

#include <cstdint>

// Bounds-checked reading of decoder input: every read reports whether the bytes were there.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype remaining() const { return bytes_.size() - offset_; }
    qsizetype offset() const { return offset_; }
    const uchar* current() const { return reinterpret_cast<const uchar*>(bytes_.data()) + offset_; }

    bool readByte(int* value) {
        if (remaining() < 1) {
            return false;
        }
        *value = current()[0];
        ++offset_;
        return true;
    }
    // Little-endian 16-bit value, as GIF stores them.
    bool readWord(int* value) {
        if (remaining() < 2) {
            return false;
        }
        *value = current()[0] | (current()[1] << 8);
        offset_ += 2;
        return true;
    }
    bool skip(qsizetype count) {
        if (count < 0 || remaining() < count) {
            return false;
        }
        offset_ += count;
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype offset_ = 0;
};
