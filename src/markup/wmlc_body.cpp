/*
 * Turns the token body of a compiled WML deck back into WML markup text. BodyReader reads one
 * token at a time from bodyAt and writes start tags, attributes, text, entities and variables into
 * one byte array. It keeps a stack of open element names to write end tags. It also tracks whether
 * a start tag's attribute list or a processing instruction is being read, and the current code
 * page for tags and for attributes. Names and strings come from the WML tables, inline strings or
 * the string table. The first fault ends the read, and readWmlcBody returns either the text or
 * that fault.
 */
#include "markup/wmlc_body.h"

#include "markup/markup_chars.h"
#include "markup/wml_tokens.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Cards hold paragraphs, tables and forms a few levels deep.
constexpr int kMaxDepth = 256;
constexpr quint32 kMaxCodePoint = 0x10FFFF;
// Tokens read between looks at the stop request.
constexpr int kStopCheckInterval = 4096;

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

// The three forms of a variable, by the last digit of its token.
constexpr const char* kVariableEndings[] = {":escape)", ":unesc)", ")"};

// Two lowercase hex digits, zero-padded: token 10 gives "0x0a".
QString hex(quint8 token) {
    return QStringLiteral("0x%1").arg(uint(token), 2, 16, QLatin1Char('0'));
}

// A name from the deck as a message quotes it.
QString shortened(QByteArrayView name) {
    // At most 40 bytes, read as Latin-1 so every byte maps to one character of the message.
    return QString::fromLatin1(name.first(std::min<qsizetype>(name.size(), 40)));
}

// The first byte must be an ASCII letter or an underscore, so "1x" and the empty text are refused
// before the other bytes are tested.
bool isName(QByteArrayView text) {
    if (text.isEmpty() || !(isAsciiLetter(text[0]) || text[0] == '_'))
        return false;
    for (const char c : text) {
        if (!isMarkupNameChar(c))
            return false;
    }
    return true;
}

class BodyReader {
public:
    explicit BodyReader(const WmlcBodyInput& input)
        : input_(input), bytes_(input.bytes), at_(input.bodyAt) {
        // Capped by maxText so a large body reserves no more than the decoder may produce; a
        // 1000-byte body reserves 4000 bytes.
        text_.reserve(std::min(bytes_.size() * 4, input.maxText));
    }

    std::variant<QByteArray, WbxmlFault> read() {
        // The stop flag is read on every 4096th token; a stop returns a fault with no offset. The
        // size is checked after each token, so the text may pass maxText by one token's output
        // before the fault.
        for (int untilCheck = kStopCheckInterval; at_ < bytes_.size() && !fault_;) {
            if (--untilCheck == 0) {
                untilCheck = kStopCheckInterval;
                if (input_.stop && input_.stop->load(std::memory_order_relaxed))
                    return WbxmlFault{QStringLiteral("stopped")};
            }
            start_ = at_;
            step(quint8(bytes_[at_++]));
            if (!fault_ && text_.size() > input_.maxText) {
                fail(QStringLiteral("it would decode to more than %1 MB")
                         .arg(input_.maxText / (1024 * 1024)));
            }
        }
        if (!fault_ && (inAttributes_ || !open_.empty()))
            fail(QStringLiteral("the body ends inside an element"), bytes_.size());
        if (!fault_ && !sawElement_)
            fail(QStringLiteral("the body holds no element"), input_.bodyAt);
        if (fault_)
            return *fault_;
        return std::move(text_);
    }

private:
    void step(quint8 token) {
        switch (token) {
            // The page is stored for whichever state is current, tags or attributes. A non-zero
            // page makes the table lookups give nothing, so only literal names pass until page 0
            // returns.
            case SwitchPage:
                // WML has only code page 0; the tokens of any other are unknown.
                if (at_ >= bytes_.size())
                    fail(QStringLiteral("a code page switch is cut short"));
                else
                    (inAttributes_ ? attributePage_ : tagPage_) = quint8(bytes_[at_++]);
                return;
            case End:
                endToken();
                return;
            case Entity:
                entity();
                return;
            case StrI:
                if (const auto string = inlineString())
                    escaped(*string);
                return;
            case Pi:
                // Handsets ignore processing instructions: read like attributes, not written.
                pi_ = true;
                // The attribute state lets the instruction's tokens be read and skipped. pi_ keeps
                // them from being written and lets value tokens through valueOpen without an
                // attribute start, until End.
                inAttributes_ = true;
                return;
            case Opaque:
                // WML gives opaque data no meaning.
                if (const auto length = number()) {
                    if (qsizetype(length->value) > bytes_.size() - at_)
                        fail(QStringLiteral("opaque data runs past the end"));
                    else
                        at_ += length->value;
                }
                return;
            default:
                break;
        }
        // The form is the token's distance from the first of its range: ExtT0 + 1 with the name x
        // writes "$(x:unesc)".
        if (token >= ExtI0 && token <= ExtI2) {
            if (const auto name = inlineString())
                variable(*name, token - ExtI0);
        } else if (token >= ExtT0 && token <= ExtT2) {
            if (const auto name = tableString())
                variable(*name, token - ExtT0);
        } else if (token >= Ext0 && token <= Ext2) {
            // no data, and no meaning in WML
        } else if (token == StrT) {
            if (const auto string = tableString())
                escaped(*string);
        } else if (inAttributes_) {
            attributeToken(token);
        } else {
            tag(token);
        }
    }

    // The low six bits must name a WML tag on page 0, or be the literal tag. When the attribute
    // bit is set, only "<name" is written here and tagName_ is kept. The End of the attribute list
    // then finishes the tag with ">" and opens it, or with "/>".
    void tag(quint8 token) {
        QByteArrayView name;
        if ((token & 0x3F) == Literal) {
            name = literalName();
        } else if (tagPage_ == 0) {
            name = wmlTagName(token);
        }
        if (name.isEmpty()) {
            if (!fault_)
                fail(QStringLiteral("tag token %1 is not WML's").arg(hex(token)));
            return;
        }
        sawElement_ = true;
        const bool content = (token & 0x40) != 0;
        write("<");
        write(name);
        if ((token & 0x80) != 0) {
            inAttributes_ = true;
            contentFollows_ = content;
            tagName_ = name;
        } else if (content) {
            write(">");
            open(name);
        } else {
            write("/>");
        }
    }

    void attributeToken(quint8 token) {
        // Below 0x80 a token starts an attribute; from 0x80 it is a piece of value for the open
        // attribute.
        if (token < 0x80) {
            attributeStart(token);
            return;
        }
        const QByteArrayView value =
            attributePage_ == 0 ? wmlAttributeValue(token) : QByteArrayView();
        if (value.isEmpty()) {
            fail(QStringLiteral("attribute value token %1 is not WML's").arg(hex(token)));
            return;
        }
        if (valueOpen())
            write(value);
    }

    void attributeStart(quint8 token) {
        QByteArrayView name;
        QByteArrayView prefix;
        if (token == Literal) {
            name = literalName();
        } else if (const WmlAttributeStart* start =
                       attributePage_ == 0 ? wmlAttributeStart(token) : nullptr) {
            name = start->name;
            prefix = start->valuePrefix;
        }
        if (name.isEmpty()) {
            if (!fault_)
                fail(QStringLiteral("attribute token %1 is not WML's").arg(hex(token)));
            return;
        }
        // A new attribute first closes the previous quote. It then writes name=" and the prefix,
        // and leaves the quote open for value tokens, strings, entities and variables.
        closeAttribute();
        write(" ");
        write(name);
        write("=\"");
        write(prefix);
        attributeOpen_ = true;
    }

    // A value token before any attribute start has nothing to belong to.
    bool valueOpen() {
        if (!attributeOpen_ && !pi_)
            fail(QStringLiteral("an attribute value comes before its name"));
        // Also false once any earlier fault is set, so callers write nothing after a fault.
        return !fault_;
    }

    void closeAttribute() {
        if (std::exchange(attributeOpen_, false))
            write("\"");
    }

    void endToken() {
        // The processing instruction's End only resets the state, since nothing of it was written.
        if (pi_) {
            pi_ = false;
            inAttributes_ = false;
            attributeOpen_ = false;
            return;
        }
        if (inAttributes_) {
            inAttributes_ = false;
            closeAttribute();
            if (std::exchange(contentFollows_, false)) {
                write(">");
                open(tagName_);
            } else {
                write("/>");
            }
        } else if (open_.empty()) {
            fail(QStringLiteral("an end token closes no element"));
        } else {
            write("</");
            write(open_.back());
            write(">");
            open_.pop_back();
        }
    }

    void open(QByteArrayView name) {
        // The name is pushed even past the limit, but the fault then ends read's loop.
        if (open_.size() >= std::size_t(kMaxDepth))
            fail(QStringLiteral("elements are nested more than %1 deep").arg(kMaxDepth));
        open_.push_back(name);
    }

    void entity() {
        const auto code = number();
        if (!code)
            return;
        if (code->value > kMaxCodePoint) {
            fail(QStringLiteral("character entity %1 is not a character").arg(code->value));
            return;
        }
        // Written as a decimal character reference, e.g. code 233 as "&#233;".
        if (!inAttributes_ || valueOpen())
            write("&#" + QByteArray::number(code->value) + ';');
    }

    void variable(QByteArrayView name, int form) {
        if (!isName(name)) {
            fail(QStringLiteral("variable name \"%1\" is not a name").arg(shortened(name)));
            return;
        }
        if (!inAttributes_ || valueOpen()) {
            write("$(");
            write(name);
            write(kVariableEndings[form]);
        }
    }

    // Text in content or in an attribute value, escaped for where it goes.
    void escaped(QByteArrayView string) {
        // Quotes are escaped only inside attribute values, where one would end the value. Other
        // bytes are copied as they stand, without checking their encoding.
        if (inAttributes_ && !valueOpen())
            return;
        if (pi_)
            return;
        for (const char c : string) {
            switch (c) {
                case '&':
                    write("&amp;");
                    break;
                case '<':
                    write("&lt;");
                    break;
                case '>':
                    write("&gt;");
                    break;
                case '"':
                    write(inAttributes_ ? "&quot;" : "\"");
                    break;
                default:
                    text_.append(c);
            }
        }
    }

    void write(QByteArrayView text) {
        if (!pi_)
            text_.append(text);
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

    std::optional<QByteArrayView> inlineString() {
        const qsizetype end = bytes_.indexOf('\0', at_);
        if (end < 0) {
            fail(QStringLiteral("an inline string has no end"));
            return std::nullopt;
        }
        // A view into the input without its NUL; at_ then moves past the NUL.
        const QByteArrayView string = bytes_.sliced(at_, end - at_);
        at_ = end + 1;
        return string;
    }

    std::optional<QByteArrayView> tableString() {
        const auto index = number();
        if (!index)
            return std::nullopt;
        const QByteArrayView table = input_.stringTable;
        // The index must fall inside the table and a NUL must follow it there; an index that lands
        // on a NUL gives an empty string.
        if (qsizetype(index->value) >= table.size()) {
            fail(QStringLiteral("string table reference %1 is outside the table of %2 bytes")
                     .arg(index->value)
                     .arg(table.size()));
            return std::nullopt;
        }
        const qsizetype end = table.indexOf('\0', qsizetype(index->value));
        if (end < 0) {
            fail(QStringLiteral("string table reference %1 has no end").arg(index->value));
            return std::nullopt;
        }
        return table.sliced(index->value, end - qsizetype(index->value));
    }

    // The name a literal tag or attribute takes from the string table.
    QByteArrayView literalName() {
        // Empty on any fault. tag and attributeStart read an empty name as an unknown token, but
        // report it only when no fault is set yet.
        const auto name = tableString();
        if (!name)
            return {};
        if (!isName(*name)) {
            fail(QStringLiteral("literal name \"%1\" is not a name").arg(shortened(*name)));
            return {};
        }
        return *name;
    }

    void fail(const QString& reason) { fail(reason, start_); }
    void fail(const QString& reason, qsizetype offset) {
        if (!fault_)
            fault_ = WbxmlFault{reason, offset};
    }

    const WmlcBodyInput& input_;
    QByteArrayView bytes_;
    qsizetype at_;
    qsizetype start_ = 0;
    QByteArray text_;
    std::vector<QByteArrayView> open_;  // names of the elements open, in the tables or the input
    QByteArrayView tagName_;            // of the start tag whose attributes are being read
    // Set by SwitchPage outside attribute lists and checked before each tag table lookup.
    quint8 tagPage_ = 0;
    quint8 attributePage_ = 0;
    bool inAttributes_ = false;
    bool attributeOpen_ = false;
    bool contentFollows_ = false;
    bool pi_ = false;
    bool sawElement_ = false;
    std::optional<WbxmlFault> fault_;
};

}  // namespace

// Seven bits a byte, with the high bit clear on the last: 0x81 0x00 gives 128. The read is refused
// once the value exceeds 0x1FFFFFF before a shift, since the shift would then need more than 32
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

std::variant<QByteArray, WbxmlFault> readWmlcBody(const WmlcBodyInput& input) {
    return BodyReader(input).read();
}
