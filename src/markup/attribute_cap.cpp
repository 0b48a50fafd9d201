#include "markup/attribute_cap.h"

#include "markup/markup_chars.h"

#include <utility>

namespace {

// Where the first close at or after `at` ends, or -1 when there is none.
qsizetype endOf(QByteArrayView text, qsizetype at, QByteArrayView close) {
    const qsizetype found = text.indexOf(close, at);
    return found < 0 ? -1 : found + close.size();
}

// A declaration's end: the first '>' outside quotes.
qsizetype declarationEnd(QByteArrayView text, qsizetype at) {
    for (qsizetype i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>')
            return i + 1;
        if (c == '"' || c == '\'') {
            i = text.indexOf(c, i + 1);
            if (i < 0)
                return -1;
        }
    }
    return -1;
}

// A start tag as the parsers read it: its name, how many attributes, where the ones past the
// cap start and where the last one ends.
struct StartTag {
    qsizetype end = -1;  // after the tag; -1 when a quoted value never closes
    QByteArrayView name;
    qsizetype attributes = 0;
    qsizetype cutFrom = -1;
    qsizetype cutTo = -1;  // set once an attribute is past the cap
};

bool endsAttributeName(char c) {
    return isMarkupBlank(c) || c == '=' || c == '>' || c == '/' || c == '<';
}

StartTag readStartTag(QByteArrayView text, qsizetype nameAt, qsizetype maxAttributes) {
    StartTag tag;
    qsizetype i = nameAt;
    while (i < text.size() && isMarkupNameChar(text[i]))
        ++i;
    tag.name = text.sliced(nameAt, i - nameAt);
    if (maxAttributes == 0)
        tag.cutFrom = i;
    const auto skipBlanks = [&] {
        while (i < text.size() && isMarkupBlank(text[i]))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= text.size())
            return tag;  // the text ends inside the tag: nothing after it to read
        const char c = text[i];
        if (c == '>' || c == '<') {
            // A '<' starts the next tag of a tag left open.
            tag.end = c == '>' ? i + 1 : i;
            return tag;
        }
        const qsizetype start = i;
        while (i < text.size() && !endsAttributeName(text[i]))
            ++i;
        if (i == start) {  // a stray '/' or '='
            ++i;
            continue;
        }
        const qsizetype nameEnd = i;
        skipBlanks();
        if (i >= text.size() || text[i] != '=') {
            i = nameEnd;  // a name alone, as HTML allows
        } else {
            ++i;
            skipBlanks();
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const qsizetype close = text.indexOf(text[i], i + 1);
                if (close < 0)
                    return tag;
                i = close + 1;
            } else {
                while (i < text.size() && !isMarkupBlank(text[i]) && text[i] != '>')
                    ++i;
            }
        }
        // The cut starts where the last attribute kept ends, taking the blanks after it.
        if (++tag.attributes == maxAttributes)
            tag.cutFrom = i;
        else if (tag.attributes > maxAttributes)
            tag.cutTo = i;
    }
}

}  // namespace

QByteArray capAttributes(const QByteArray& text, qsizetype maxPerElement,
                         AttributeCapReport* report) {
    const QByteArrayView view(text);
    QByteArray out;
    bool changed = false;
    qsizetype copied = 0;  // the text before this position is in out
    int line = 1;
    qsizetype counted = 0;  // the line breaks before this position are in line
    for (qsizetype at = view.indexOf('<'); at >= 0 && at + 1 < view.size();) {
        const QByteArrayView rest = view.sliced(at);
        const char next = view[at + 1];
        qsizetype end = at + 1;
        if (rest.startsWith("<!--")) {
            end = endOf(view, at + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            end = endOf(view, at + 9, "]]>");
        } else if (next == '?') {
            end = endOf(view, at + 2, "?>");
        } else if (next == '!') {
            end = declarationEnd(view, at + 2);
        } else if (isAsciiLetter(next) || next == '_' || next == ':') {
            const StartTag tag = readStartTag(view, at + 1, maxPerElement);
            end = tag.end;
            if (tag.cutTo >= 0) {
                if (!std::exchange(changed, true))
                    out.reserve(text.size());
                out.append(view.sliced(copied, tag.cutFrom - copied));
                const QByteArrayView cut = view.sliced(tag.cutFrom, tag.cutTo - tag.cutFrom);
                out.append(QByteArray(cut.count('\n'), '\n'));
                copied = tag.cutTo;
                if (report && ++report->total <= qsizetype(AttributeCapReport::kMaxNoted)) {
                    line += int(view.sliced(counted, at - counted).count('\n'));
                    counted = at;
                    report->noted.push_back({tag.name.toByteArray(), line, tag.attributes});
                }
            }
        }
        if (end < 0)
            break;  // the rest is inside a comment, section or value that never closes
        at = view.indexOf('<', end);
    }
    if (!changed)
        return text;
    out.append(view.sliced(copied));
    return out;
}
