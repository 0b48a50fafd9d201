#include "markup/text_repair.h"

#include "markup/entities.h"
#include "markup/markup_chars.h"
#include "net/encodings.h"

#include <QString>

namespace {

constexpr int kUtf8CodePage = 65001;
// A reference is "&", at most 8 name characters and ";": the scan looks at 9 characters.
constexpr qsizetype kReferenceScan = 9;

bool isReferenceChar(char c) {
    return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the reference starting at the ampersand at `at` (up to and including ';'), or 0
// when the ampersand is bare.
qsizetype referenceLength(QByteArrayView text, qsizetype at) {
    const qsizetype last = std::min(text.size() - 1, at + kReferenceScan);
    for (qsizetype i = at + 1; i <= last; ++i) {
        if (text[i] == ';') {
            return i > at + 1 ? i - at + 1 : 0;
        }
        if (!isReferenceChar(text[i])) {
            return 0;
        }
    }
    return 0;
}

// The code page's bytes for the character, or empty when the code page cannot hold it exactly.
QByteArray bytesOf(char16_t character, int codePage) {
    const QChar unit(character);
    return fromUnicode(QStringView(&unit, 1), codePage, Unmappable::Fail).value_or(QByteArray());
}

}  // namespace

QByteArray repairAmpersands(const QByteArray& text, int codePage, AmpersandReport* report) {
    // With the code page unknown there is no telling which bytes would stand for the character.
    const bool keepReferences = codePage == kUtf8CodePage || codePage == 0;
    // Most documents need nothing: the text is then handed back shared, not copied.
    QByteArray out;
    bool changed = false;
    qsizetype copied = 0;  // the text before this position is in out
    const auto replace = [&](qsizetype from, qsizetype to, QByteArrayView with) {
        if (!changed) {
            out.reserve(text.size() + text.size() / 64 + 16);
            changed = true;
        }
        out.append(QByteArrayView(text).sliced(copied, from - copied));
        out.append(with);
        copied = to;
    };
    // Lines are counted only as far as the report needs them.
    int line = 1;
    qsizetype counted = 0;  // the line breaks before this position are in line
    const auto note = [&](qsizetype at) {
        ++report->count;
        if (report->lineAfterLast != 0) {
            return;
        }
        line += int(QByteArrayView(text).sliced(counted, at - counted).count('\n'));
        counted = at;
        if (report->lines.size() < AmpersandReport::kMaxLines) {
            report->lines.push_back(line);
        } else {
            report->lineAfterLast = line;
        }
    };
    for (qsizetype at = text.indexOf('&'); at >= 0;) {
        const qsizetype length = referenceLength(text, at);
        if (length == 0) {
            if (report) {
                note(at);
            }
            replace(at, at + 1, "&amp;");
            at = text.indexOf('&', at + 1);
            continue;
        }
        if (!keepReferences) {
            const QByteArrayView reference = QByteArrayView(text).sliced(at, length);
            const char16_t character = decodeEntity(QString::fromLatin1(reference));
            if (character > 127) {
                const QByteArray bytes = bytesOf(character, codePage);
                if (!bytes.isEmpty()) {
                    replace(at, at + length, bytes);
                }
            }
        }
        at = text.indexOf('&', at + length);
    }
    if (!changed) {
        return text;
    }
    out.append(QByteArrayView(text).sliced(copied));
    return out;
}

namespace {

struct EncodingSpan {
    qsizetype attribute = -1;  // where "encoding" starts
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;  // the closing quote
};

EncodingSpan findEncoding(QByteArrayView bytes) {
    const qsizetype open = bytes.indexOf("<?xml");
    if (open < 0) {
        return {};
    }
    const qsizetype close = bytes.indexOf("?>", open);
    if (close < 0) {
        return {};
    }
    const qsizetype attribute = bytes.indexOf("encoding", open);
    if (attribute < 0 || attribute >= close) {
        return {};
    }
    const qsizetype equals = bytes.indexOf('=', attribute);
    if (equals < 0 || equals >= close) {
        return {};
    }
    qsizetype first = equals + 1;
    while (first < close && isMarkupBlank(bytes[first])) {
        ++first;
    }
    if (first >= close || (bytes[first] != '"' && bytes[first] != '\'')) {
        return {};
    }
    const qsizetype second = bytes.indexOf(bytes[first], first + 1);
    if (second < 0 || second >= close) {
        return {};
    }
    return {attribute, first + 1, second};
}

}  // namespace

QByteArray declaredEncoding(QByteArrayView bytes) {
    const EncodingSpan span = findEncoding(bytes);
    if (span.attribute < 0) {
        return {};
    }
    return bytes.sliced(span.valueStart, span.valueEnd - span.valueStart).toByteArray();
}

QByteArray declaredEncoding(QByteArray& bytes, EncodingDeclaration what) {
    const EncodingSpan span = findEncoding(bytes);
    if (span.attribute < 0) {
        return {};
    }
    QByteArray value = bytes.mid(span.valueStart, span.valueEnd - span.valueStart);
    if (what == EncodingDeclaration::Remove) {
        bytes.remove(span.attribute, span.valueEnd + 1 - span.attribute);
    }
    return value;
}

namespace {

// Where the first "<?", "<!" or "<" and a letter is at or after from, or -1.
qsizetype firstMarkup(QByteArrayView text, qsizetype from) {
    for (qsizetype at = text.indexOf('<', from); at >= 0 && at + 1 < text.size();
         at = text.indexOf('<', at + 1)) {
        const char next = text[at + 1];
        if (next == '?' || next == '!' || isAsciiLetter(next)) {
            return at;
        }
    }
    return -1;
}

}  // namespace

LeadingText cutTextBeforeMarkup(QByteArray& text) {
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype markup = firstMarkup(text, start);
    if (markup <= start) {
        return {};
    }
    const QByteArrayView cut = QByteArrayView(text).sliced(start, markup - start);
    LeadingText leading;
    leading.lineBreaks = int(cut.count('\n'));
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (!isMarkupBlank(cut[i])) {
            leading.textLine = 1 + int(cut.first(i).count('\n'));
            break;
        }
    }
    text.remove(start, markup - start);
    return leading;
}
