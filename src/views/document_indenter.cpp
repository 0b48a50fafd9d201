#include "views/document_indenter.h"

#include "net/content_types.h"
#include "net/document_kind.h"
#include "net/encodings.h"
#include "net/loaded_document.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int kWrapColumn = 120;
// Deeply nested markup would otherwise be all indent and no text.
constexpr int kDeepIndent = 60;
constexpr int kMarkupStep = 2;
constexpr int kCssStep = 8;
constexpr int kTabBlanks = 8;
// Nesting is counted in full, but a line is never indented further: thousands of unclosed
// elements would otherwise make the output grow with the square of the input.
constexpr int kMaxIndent = 100;
constexpr int kUtf8CodePage = 65001;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Elements that flow inside a line of text; the others start a line of their own.
constexpr std::array<std::string_view, 29> kInlineElements = {
    "a",     "abbr", "acronym", "b",      "big", "bold", "br",    "em",  "font", "h1",
    "h2",    "h3",   "h4",      "h5",     "h6",  "i",    "img",   "ins", "q",    "s",
    "small", "span", "strike",  "strong", "sub", "sup",  "title", "tt",  "u"};
constexpr std::array<std::string_view, 11> kEmptyElements = {
    "area", "base", "br", "hr", "img", "input", "link", "meta", "param", "col", "basefont"};
// Elements whose content is shown or run as written: it is copied byte for byte.
constexpr std::array<std::string_view, 3> kVerbatimElements = {"pre", "script", "textarea"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, QByteArrayView name) {
    const std::string_view wanted(name.data(), std::size_t(name.size()));
    return std::find(names.begin(), names.end(), wanted) != names.end();
}

// Every line end becomes CR LF, so that the walks below meet only one kind.
QByteArray withCrLf(QByteArrayView text) {
    QByteArray result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

qsizetype skipBlanks(QByteArrayView text, qsizetype p) {
    while (p < text.size() && isBlank(text[p]))
        ++p;
    return p;
}

// Whether the first byte after p that is not a blank on the same line is a line end.
bool lineEndsAt(QByteArrayView text, qsizetype p) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\v' ||
                               text[p] == '\f' || text[p] == '\n'))
        ++p;
    return p < text.size() && text[p] == '\r';
}

// The output with its indent, column and the blanks waiting to be written.
class IndentWriter {
public:
    // Most output is the input with a little indent: grown once, not step by step.
    explicit IndentWriter(qsizetype inputSize) { out.reserve(inputSize + inputSize / 2); }

    QByteArray out;
    int indent = 0;
    int column = 0;
    int pending = 0;

    void append(QByteArrayView text) {
        out += text;
        const qsizetype lineEnd = text.lastIndexOf('\n');
        column = lineEnd < 0 ? column + int(text.size()) : int(text.size() - lineEnd - 1);
    }
    void appendChar(char c) { append(QByteArrayView(&c, 1)); }
    int shownIndent() const { return std::min(indent, kMaxIndent); }

    void breakLine() {
        while (out.endsWith(' '))
            out.chop(1);
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += "\r\n";
        out.append(shownIndent(), ' ');
        column = shownIndent();
    }
    void breakWith(QByteArrayView text) {
        breakLine();
        append(text);
    }
    void wrappedAppend(QByteArrayView text) {
        const int threshold = indent > kDeepIndent ? 2 * kWrapColumn : kWrapColumn;
        if (column + text.size() >= threshold && !out.isEmpty() && isBlank(out.back()))
            breakWith(text);
        else
            append(text);
    }
    void breakThenWrapped(QByteArrayView text) {
        breakLine();
        wrappedAppend(text);
    }
    void flushPending() {
        if (column + pending >= kWrapColumn) {
            out += "\r\n";
            out.append(shownIndent(), ' ');
            column = shownIndent();
        } else {
            out.append(pending, ' ');
            column += pending;
        }
        pending = 0;
    }
};

// A tag joined onto one line: a line break between two non-blank bytes becomes one blank, so
// that attributes never run together; one beside a blank goes.
QByteArray joinedTag(QByteArrayView tag) {
    QByteArray result;
    result.reserve(tag.size());
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag[i] == '\r' && i + 1 < tag.size() && tag[i + 1] == '\n') {
            const bool blankAfter = i + 2 < tag.size() && isBlank(tag[i + 2]);
            if (!result.isEmpty() && !isBlank(result.back()) && !blankAfter)
                result += ' ';
            ++i;
        } else {
            result += tag[i];
        }
    }
    return result;
}

// "</name>", keeping anything else the end tag held, one blank between the words.
QByteArray rebuiltEndTag(QByteArrayView name, QByteArrayView rest) {
    QByteArray tag = "</" + name.toByteArray();
    qsizetype p = skipBlanks(rest, 0);
    while (p < rest.size()) {
        qsizetype end = p;
        while (end < rest.size() && !isBlank(rest[end]))
            ++end;
        tag += ' ';
        tag += rest.sliced(p, end - p);
        p = skipBlanks(rest, end);
    }
    return tag + '>';
}

qsizetype nameEnd(QByteArrayView text, qsizetype from, bool stopAtSlash) {
    qsizetype p = from;
    while (p < text.size() && !isBlank(text[p]) && text[p] != '>' &&
           !(stopAtSlash && text[p] == '/'))
        ++p;
    return p;
}

class MarkupIndenter {
public:
    explicit MarkupIndenter(QByteArrayView text) : t_(text), w_(text.size()) {}

    QByteArray run() {
        qsizetype p = skipBlanks(t_, 0);
        while (p < t_.size()) {
            p = step(p);
        }
        return std::move(w_.out);
    }

private:
    bool at(qsizetype p, QByteArrayView what) const { return t_.sliced(p).startsWith(what); }

    // The rest of the text as it is: an unclosed construct ends the run.
    qsizetype appendRest(qsizetype p) {
        w_.append(t_.sliced(p));
        return t_.size();
    }

    qsizetype step(qsizetype p) {
        const char c = t_[p];
        if (!isBlank(c) && !lineStart_ && w_.pending > 0)
            w_.flushPending();
        if (c == ' ' || c == '\t') {
            if (!lineStart_)
                w_.pending += c == '\t' ? kTabBlanks : 1;
            return p + 1;
        }
        if (c == '\r' && p + 1 < t_.size() && t_[p + 1] == '\n') {
            if (!lineStart_)
                w_.pending = 1;
            return p + 2;
        }
        if (!isBlank(c) && lineStart_) {
            w_.breakLine();
            w_.pending = 0;
            lineStart_ = false;
        }
        if (at(p, "<!--"))
            return copied(p, "-->", 4);
        if (at(p, "<![CDATA["))
            return copied(p, "]]>", 9);
        if (at(p, "<?"))
            return declaration(p, "?>");
        if (at(p, "<!"))
            return declaration(p, ">");
        if (c == '<' && p + 1 < t_.size() && t_[p + 1] != '/')
            return startTag(p);
        if (at(p, "</"))
            return endTag(p);
        w_.wrappedAppend(t_.sliced(p, 1));
        return p + 1;
    }

    // A comment or CDATA section, byte for byte; after a comment that ends its line, so does
    // the output.
    qsizetype copied(qsizetype p, QByteArrayView close, qsizetype openLength) {
        const qsizetype end = t_.indexOf(close, p + openLength);
        if (end < 0)
            return appendRest(p);
        const qsizetype after = end + close.size();
        w_.append(t_.sliced(p, after - p));
        if (close == "-->")
            lineStart_ = lineEndsAt(t_, after);
        return after;
    }

    qsizetype declaration(qsizetype p, QByteArrayView close) {
        const qsizetype end = t_.indexOf(close, p + 2);
        if (end < 0)
            return appendRest(p);
        const qsizetype after = end + close.size();
        w_.breakThenWrapped(joinedTag(t_.sliced(p, after - p)));
        lineStart_ = true;
        return after;
    }

    qsizetype startTag(qsizetype p) {
        const QByteArrayView name = t_.sliced(p + 1, nameEnd(t_, p + 1, true) - p - 1);
        const qsizetype end = t_.indexOf('>', p + 1);
        if (end < 0)
            return appendRest(p);
        const QByteArray token = joinedTag(t_.sliced(p, end + 1 - p));
        if (name == "style" || listed(kVerbatimElements, name))
            return withContent(p, end, name, token);
        if (listed(kInlineElements, name)) {
            w_.wrappedAppend(token);
            if (name == "br")
                lineStart_ = true;
            return end + 1;
        }
        w_.breakThenWrapped(token);
        if (t_[end - 1] != '/' && !listed(kEmptyElements, name))
            w_.indent += kMarkupStep;
        lineStart_ = true;
        return end + 1;
    }

    // A style element's content is indented as a style sheet; the others' is copied as it
    // stands, and their end tag follows it directly, since a line end before it would be part
    // of the content.
    qsizetype withContent(qsizetype p, qsizetype end, QByteArrayView name,
                          const QByteArray& token) {
        const QByteArray close = "</" + name.toByteArray() + '>';
        const qsizetype closeAt = t_.indexOf(close, end + 1);
        if (closeAt < 0)
            return appendRest(p);
        const QByteArrayView content = t_.sliced(end + 1, closeAt - end - 1);
        w_.breakThenWrapped(token);
        if (name == "style" && !content.isEmpty()) {
            w_.append("\r\n");
            w_.append(indentCss(content));
            w_.breakThenWrapped(close);
        } else {
            w_.append(content);
            w_.append(close);
        }
        lineStart_ = true;
        return closeAt + close.size();
    }

    qsizetype endTag(qsizetype p) {
        const qsizetype nameStop = nameEnd(t_, p + 2, false);
        const qsizetype end = t_.indexOf('>', p + 2);
        if (end < 0)
            return appendRest(p);
        const QByteArrayView name = t_.sliced(p + 2, nameStop - p - 2);
        const QByteArray token = rebuiltEndTag(name, t_.sliced(nameStop, end - nameStop));
        if (listed(kInlineElements, name)) {
            w_.wrappedAppend(token);
        } else {
            w_.indent = std::max(0, w_.indent - kMarkupStep);
            w_.breakThenWrapped(token);
            lineStart_ = true;
        }
        return end + 1;
    }

    QByteArrayView t_;
    IndentWriter w_;
    bool lineStart_ = false;
};

class CssIndenter {
public:
    explicit CssIndenter(QByteArrayView text) : t_(text), w_(text.size()) {}

    QByteArray run() {
        qsizetype p = skipBlanks(t_, 0);
        while (p < t_.size()) {
            p = mode_ == Mode::Comment                             ? inComment(p)
                : (mode_ == Mode::Single || mode_ == Mode::Double) ? inString(p)
                                                                   : outside(p);
        }
        return std::move(w_.out);
    }

private:
    enum class Mode { Line, LineStart, Comment, Single, Double };

    bool at(qsizetype p, QByteArrayView what) const { return t_.sliced(p).startsWith(what); }
    bool isQuote(qsizetype p, char quote) const {
        return t_[p] == quote && (p == 0 || t_[p - 1] != '\\');
    }

    // Outside a line the token starts the next one; inside it flows, wrapped.
    void put(QByteArrayView token) {
        if (mode_ == Mode::LineStart)
            w_.breakWith(token);
        else
            w_.wrappedAppend(token);
    }

    qsizetype outside(qsizetype p) {
        const char c = t_[p];
        const bool inLine = mode_ == Mode::Line;
        if (inLine && !isBlank(c) && w_.pending > 0)
            w_.flushPending();
        if (c == ' ' || c == '\t') {
            if (inLine)
                w_.pending += c == '\t' ? kTabBlanks : 1;
            return p + 1;
        }
        if (c == '\r' && p + 1 < t_.size() && t_[p + 1] == '\n') {
            if (inLine)
                w_.pending = 1;
            return p + 2;
        }
        if (isQuote(p, '"') || isQuote(p, '\'')) {
            put(t_.sliced(p, 1));
            mode_ = c == '"' ? Mode::Double : Mode::Single;
            return p + 1;
        }
        if (at(p, "/*")) {
            put("/*");
            mode_ = Mode::Comment;
            return p + 2;
        }
        if (at(p, "*/")) {
            put("*/");
            mode_ = Mode::Line;
            return p + 2;
        }
        if (c == '{') {
            w_.indent += kCssStep;
            inLine ? w_.append("{") : w_.breakWith("{");
            mode_ = Mode::LineStart;
            return p + 1;
        }
        if (c == '}') {
            w_.indent = std::max(0, w_.indent - kCssStep);
            w_.breakWith("}");
            mode_ = Mode::LineStart;
            return p + 1;
        }
        if (c == ';') {
            inLine ? w_.append(";") : w_.breakWith(";");
            mode_ = Mode::LineStart;
            return p + 1;
        }
        put(t_.sliced(p, 1));
        mode_ = Mode::Line;
        return p + 1;
    }

    qsizetype inComment(qsizetype p) {
        if (at(p, "*/")) {
            w_.append("*/");
            mode_ = lineEndsAt(t_, p + 2) ? Mode::LineStart : Mode::Line;
            return p + 2;
        }
        w_.appendChar(t_[p]);
        return p + 1;
    }

    qsizetype inString(qsizetype p) {
        w_.appendChar(t_[p]);
        if (isQuote(p, mode_ == Mode::Double ? '"' : '\''))
            mode_ = Mode::Line;
        return p + 1;
    }

    QByteArrayView t_;
    IndentWriter w_;
    Mode mode_ = Mode::Line;
};

}  // namespace

QByteArray indentMarkup(QByteArrayView bytes) {
    const QByteArray text = withCrLf(bytes);
    return MarkupIndenter(text).run();
}

QByteArray indentCss(QByteArrayView bytes) {
    const QByteArray text = withCrLf(bytes);
    return CssIndenter(text).run();
}

namespace {

bool isCssSubtype(QByteArrayView subtype) {
    return subtype.compare("css", Qt::CaseInsensitive) == 0;
}

}  // namespace

bool isIndentable(QByteArrayView contentType) {
    const std::optional<ContentTypeParts> parts = splitContentType(contentType);
    return parts && (isCssSubtype(parts->subtype) || isMarkupSubtype(parts->subtype));
}

IndentOutcome indentDocument(LoadedDocument& document) {
    if (!isIndentable(document.contentType))
        return IndentOutcome::NotIndentable;
    const bool css = isCssSubtype(splitContentType(document.contentType)->subtype);
    const auto indent = css ? indentCss : indentMarkup;
    const int codePage = codePageOfName(document.charset);
    if (document.data.isEmpty())
        return IndentOutcome::Indented;
    if (codePage == 0 || codePage == kUtf8CodePage) {
        document.data = indent(document.data);
        return IndentOutcome::Indented;
    }
    // Multi-byte character sets may hold '<', '{' or a blank inside a character: the walk
    // meets them only as UTF-8, and only when the way back gives the same bytes.
    const std::optional<QString> text = toUnicode(document.data, codePage, Unmappable::Fail);
    if (!text || fromUnicode(*text, codePage, Unmappable::Fail) != document.data)
        return IndentOutcome::Unconvertible;
    const std::optional<QByteArray> indented =
        fromUnicode(QString::fromUtf8(indent(text->toUtf8())), codePage, Unmappable::Fail);
    if (!indented)
        return IndentOutcome::Unconvertible;
    document.data = *indented;
    return IndentOutcome::Indented;
}
