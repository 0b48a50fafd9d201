/*
 * Validates a WBXML body without building anything. BodyWalker steps through the tokens once and
 * keeps only a little state: whether a start tag's attributes are being read, how many elements
 * are open, and how many bytes of string-table text the references add. It keeps the first fault
 * along with the offset of the token that caused it. checkWbxmlBody runs that walk first, then
 * scans the raw bytes for entity numbers of 2^31 and above; readWbxmlNumber reads the numbers for
 * both passes.
 */
#include "markup/wbxml_body_check.h"

#include <utility>

namespace {

// Cards hold paragraphs, tables and forms a few levels deep; the decoder and the XML writer
// recurse once a level.
constexpr int kMaxDepth = 256;
constexpr quint32 kMaxCodePoint = 0x10FFFF;

// The tokens every state shares.
enum : quint8 {
    SwitchPage = 0x00,
    End = 0x01,
    Entity = 0x02,
    StrI = 0x03,
    Literal = 0x04,
    ExtI0 = 0x40,
    ExtI2 = 0x42,
    Pi = 0x43,
    ExtT0 = 0x80,
    ExtT2 = 0x82,
    StrT = 0x83,
    Ext0 = 0xC0,
    Ext2 = 0xC2,
    Opaque = 0xC3,
};

class BodyWalker {
public:
    BodyWalker(QByteArrayView bytes, QByteArrayView table, qsizetype at, qsizetype maxText)
        : bytes_(bytes), table_(table), at_(at), bodyAt_(at), maxText_(maxText) {}

    // step and its helpers move at_ past each token's data, while start_ keeps the token's own
    // offset for faults. After the last byte, a start tag still reading attributes or any open
    // element is a fault at the end offset. A body with no tag token is a fault at bodyAt.
    std::optional<WbxmlFault> walk() {
        while (at_ < bytes_.size() && !fault_) {
            start_ = at_;
            step(quint8(bytes_[at_++]));
        }
        if (!fault_ && (inAttributes_ || open_ > 0))
            fail(QStringLiteral("the body ends inside an element"), bytes_.size());
        if (!fault_ && !sawElement_)
            fail(QStringLiteral("the body holds no element"), bodyAt_);
        return fault_;
    }

private:
    void step(quint8 token) {
        switch (token) {
            case SwitchPage:
                if (at_ >= bytes_.size())
                    fail(QStringLiteral("a code page switch is cut short"));
                ++at_;
                return;
            case End:
                endToken();
                return;
            case Entity:
                // Only the range is checked here; an entity adds nothing to the text count.
                if (const auto code = number(); code && code->value > kMaxCodePoint)
                    fail(QStringLiteral("character entity %1 is not a character").arg(code->value));
                return;
            case StrI:
                inlineString();
                return;
            // A processing instruction is read like an attribute list up to its End token, but
            // never opens an element.
            case Pi:
                inAttributes_ = true;
                contentFollows_ = false;
                return;
            case StrT:
                tableReference();
                return;
            case Opaque:
                if (const auto length = number()) {
                    // Compared with the bytes left instead of adding to at_ first, so a huge
                    // length cannot overflow the offset.
                    if (qsizetype(length->value) > bytes_.size() - at_)
                        fail(QStringLiteral("opaque data runs past the end"));
                    else
                        at_ += length->value;
                }
                return;
            default:
                break;
        }
        if (token >= ExtI0 && token <= ExtI2) {
            inlineString();
        } else if (token >= ExtT0 && token <= ExtT2) {
            tableReference();
        } else if (token >= Ext0 && token <= Ext2) {
            // no data
        } else if (inAttributes_) {
            // In the attribute state only a literal attribute start carries a string-table index;
            // other attribute tokens have no data to skip.
            if (token == Literal)
                tableReference();
        } else {
            tag(token);
        }
    }

    // Bit 0x80 says attributes follow and bit 0x40 that content follows; only the literal tag
    // among the low six bits is looked up. For example, 0xC4 reads its name index, then enters the
    // attribute state with contentFollows_ set, so the End that closes the attributes opens the
    // element.
    void tag(quint8 token) {
        sawElement_ = true;
        if ((token & 0x3F) == Literal)
            tableReference();
        const bool attributes = (token & 0x80) != 0;
        const bool content = (token & 0x40) != 0;
        if (attributes) {
            inAttributes_ = true;
            contentFollows_ = content;
        } else if (content) {
            open();
        }
    }

    void endToken() {
        if (inAttributes_) {
            inAttributes_ = false;
            // exchange reads and clears the flag together: a tag with attributes but no content is
            // closed by this same End.
            if (std::exchange(contentFollows_, false))
                open();
        } else if (open_ == 0) {
            fail(QStringLiteral("an end token closes no element"));
        } else {
            --open_;
        }
    }

    void open() {
        if (++open_ > kMaxDepth)
            fail(QStringLiteral("elements are nested more than %1 deep").arg(kMaxDepth));
    }

    std::optional<WbxmlNumber> number() {
        const auto read = readWbxmlNumber(bytes_, at_);
        if (!read) {
            fail(QStringLiteral("a number is cut short or too large"));
            return std::nullopt;
        }
        at_ = read->end;
        return read;
    }

    void inlineString() {
        const qsizetype end = bytes_.indexOf('\0', at_);
        if (end < 0) {
            fail(QStringLiteral("an inline string has no end"));
            return;
        }
        at_ = end + 1;
    }

    void tableReference() {
        const auto index = number();
        if (!index)
            return;
        if (qsizetype(index->value) >= table_.size()) {
            fail(QStringLiteral("string table reference %1 is outside the table of %2 bytes")
                     .arg(index->value)
                     .arg(table_.size()));
            return;
        }
        const qsizetype end = table_.indexOf('\0', qsizetype(index->value));
        if (end < 0) {
            fail(QStringLiteral("string table reference %1 has no end").arg(index->value));
            return;
        }
        // The string's length without its NUL is added on every reference, so one entry referenced
        // 5000 times at 1000 bytes totals 5,000,000.
        text_ += end - qsizetype(index->value);
        if (text_ > maxText_) {
            fail(QStringLiteral("its string table references would expand it past %1 MB")
                     .arg(maxText_ / (1024 * 1024)));
        }
    }

    // Only the first fault is kept, and walk's loop stops once one is set.
    void fail(const QString& reason) { fail(reason, start_); }
    void fail(const QString& reason, qsizetype offset) {
        if (!fault_)
            fault_ = WbxmlFault{reason, offset};
    }

    QByteArrayView bytes_;
    QByteArrayView table_;
    qsizetype at_;
    qsizetype bodyAt_;
    qsizetype maxText_;
    qsizetype start_ = 0;
    qsizetype text_ = 0;
    int open_ = 0;
    bool inAttributes_ = false;
    bool contentFollows_ = false;
    bool sawElement_ = false;
    std::optional<WbxmlFault> fault_;
};

}  // namespace

// Seven bits a byte until a byte with the high bit clear; e.g. 0x81 0x00 gives (1 << 7) | 0 = 128,
// ending two past at. Before each shift the value must be at most 0x1FFFFFF so the result fits 32
// bits.
std::optional<WbxmlNumber> readWbxmlNumber(QByteArrayView bytes, qsizetype at) {
    WbxmlNumber result;
    for (qsizetype i = at; i < bytes.size(); ++i) {
        if (result.value > (0xFFFFFFFFu >> 7))
            return std::nullopt;
        const auto byte = quint8(bytes[i]);
        result.value = (result.value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            result.end = i + 1;
            return result;
        }
    }
    return std::nullopt;
}

std::optional<WbxmlFault> checkWbxmlBody(QByteArrayView bytes, QByteArrayView stringTable,
                                         qsizetype bodyAt, qsizetype maxText) {
    if (auto fault = BodyWalker(bytes, stringTable, bodyAt, maxText).walk())
        return fault;
    // libwbxml2 stops the program on an assertion when an entity's number reaches 2^31, and it
    // does not always read the tokens as above; so wherever an entity could start, a number
    // that large is refused. Real decks never have one: characters end at 0x10FFFF.
    for (qsizetype at = bytes.indexOf(char(Entity), bodyAt); at >= 0;
         at = bytes.indexOf(char(Entity), at + 1)) {
        const auto code = readWbxmlNumber(bytes, at + 1);
        // A failed read counts as too long only when at least five bytes follow the entity byte;
        // one cut short by the end within fewer bytes is let through.
        const bool tooLong = !code && at + 5 < bytes.size();
        if (tooLong || (code && code->value >= 0x80000000u))
            return WbxmlFault{QStringLiteral("a character entity is out of range"), at};
    }
    return std::nullopt;
}
