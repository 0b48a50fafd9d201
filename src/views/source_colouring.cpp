#include "views/source_colouring.h"

#include "config/config_store.h"
#include "markup/entities.h"

#include <optional>

namespace {

using namespace source_colour;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

struct Reference {
    qsizetype length = 0;
    char16_t character = 0;
};

// A reference that decodes to a character: "&", a name or "#" and a number, and ";". Only
// reference characters may stand between "&" and ";", so that a stray "&#1" never swallows the
// text up to some distant semicolon; it also keeps every walk over the text linear.
std::optional<Reference> referenceAt(QStringView text, qsizetype pos) {
    qsizetype end = pos + 1;
    while (end < text.size() && (isAsciiAlnum(text[end].unicode()) || text[end] == u'#')) {
        ++end;
    }
    if (end == pos + 1 || end >= text.size() || text[end] != u';') {
        return std::nullopt;
    }
    const qsizetype length = end + 1 - pos;
    const char16_t character = decodeEntity(text.sliced(pos, length));
    if (character == 0) {
        return std::nullopt;
    }
    return Reference{length, character};
}

// Colours a style sheet into codes, which has one entry per unit of text.
void colourCss(QStringView text, char* codes) {
    const qsizetype n = text.size();
    char state = kCssSelector;
    char remembered = kCssPunctuation;
    qsizetype p = 0;
    const auto fill = [&](qsizetype count, char code) {
        for (qsizetype end = p + count; p < end; ++p) {
            codes[p] = code;
        }
    };
    const auto follows = [&](QStringView what) { return text.sliced(p).startsWith(what); };
    while (p < n) {
        const char16_t c = text[p].unicode();
        if (c == u'@' && state != kCssComment) {
            qsizetype end = p + 1;
            while (end < n && (isAsciiAlnum(text[end].unicode()) || text[end] == u'-')) {
                ++end;
            }
            const QStringView keyword = text.sliced(p + 1, end - p - 1);
            if (keyword == u"import" || keyword == u"charset") {
                state = kCssImportRest;
            }
            fill(end - p, kCssAtRule);
            continue;
        }
        switch (c) {
            case u':':
                state = state == kCssProperty ? kCssValue : state;
                fill(1, kCssPunctuation);
                continue;
            case u'{':
                state = state == kCssSelector ? kCssProperty : state;
                fill(1, kCssPunctuation);
                continue;
            case u'}':
                state = state == kCssComment ? state : kCssSelector;
                fill(1, kCssPunctuation);
                continue;
            case u';':
                state = state == kCssValue        ? kCssProperty
                        : state == kCssImportRest ? kCssSelector
                                                  : state;
                fill(1, kCssPunctuation);
                continue;
            case u'/':
                if (follows(u"/*")) {
                    if (state != kCssComment) {
                        remembered = state;
                        state = kCssComment;
                    }
                    fill(1, kCssComment);
                    continue;
                }
                break;
            case u'*':
                // Closes whatever is open, even without an opening "/*": the state returns to
                // the remembered one, which starts as the normal colour.
                if (follows(u"*/")) {
                    fill(2, kCssComment);
                    state = remembered;
                    continue;
                }
                break;
            case u'<':
                if (follows(u"<!--")) {
                    fill(4, kCssComment);
                    continue;
                }
                break;
            case u'-':
                if (follows(u"-->")) {
                    fill(3, kCssComment);
                    continue;
                }
                break;
            default:
                break;
        }
        fill(1, state);
    }
}

// The markup walk: a state (normal, comment, doctype, declaration or quoted value), whether a
// tag is open, and whether that tag is a style element whose content is a style sheet.
class MarkupColourer {
public:
    explicit MarkupColourer(QStringView text)
        : text_(text), n_(text.size()), codes_(text.size(), kNormal) {}

    QByteArray run() {
        while (p_ < n_) {
            switch (text_[p_].unicode()) {
                case u'<':
                    openAngle();
                    break;
                case u'&':
                    ampersand();
                    break;
                case u'>':
                    closeAngle();
                    break;
                case u'/':
                    put(state_ == kNormal && at(p_ + 1) == u'>' ? kElement : state_);
                    break;
                case u'"':
                case u'\'':
                    quote(text_[p_].unicode());
                    break;
                default:
                    put(state_);
                    break;
            }
        }
        return codes_;
    }

private:
    char16_t at(qsizetype i) const { return i < n_ ? text_[i].unicode() : u'\0'; }
    void put(char code) { codes_[p_++] = code; }

    void openAngle() {
        if (state_ == kData || state_ == kComment) {
            put(state_);
            return;
        }
        if (state_ == kDoctype || state_ == kDeclare) {
            put(kNormal);
            return;
        }
        if (at(p_ + 1) == u'?') {
            state_ = kDeclare;
            put(state_);
            return;
        }
        if (at(p_ + 1) == u'!') {
            state_ = at(p_ + 2) == u'-' && at(p_ + 3) == u'-' ? kComment : kDoctype;
            put(state_);
            return;
        }
        qsizetype stop = p_ + 1;
        while (stop < n_ && !isBlank(text_[stop]) && text_[stop] != u'>') {
            ++stop;
        }
        style_ = text_.sliced(p_ + 1, stop - p_ - 1) == u"style";
        while (p_ < stop) {
            put(kElement);
        }
        if (p_ >= n_) {
            return;
        }
        if (text_[p_] == u'>') {
            inTag_ = false;
            put(kElement);
            if (style_) {
                embeddedStyle();
            }
        } else {
            inTag_ = true;
            put(kNormal);
        }
    }

    void ampersand() {
        if (const std::optional<Reference> reference = referenceAt(text_, p_)) {
            const char code = state_ == kComment ? kComment : kEntity;
            for (qsizetype i = 0; i < reference->length; ++i) {
                put(code);
            }
        } else {
            put(state_);
        }
    }

    void closeAngle() {
        if (state_ == kNormal) {
            put(kElement);
            inTag_ = false;
            if (style_) {
                embeddedStyle();
            }
            return;
        }
        const bool afterDashes = p_ >= 2 && text_[p_ - 1] == u'-' && text_[p_ - 2] == u'-';
        put(state_);
        if (state_ == kDoctype || state_ == kDeclare ||
            ((state_ == kComment || state_ == kData) && afterDashes)) {
            state_ = kNormal;
        }
    }

    void quote(char16_t kind) {
        if (state_ == kNormal && inTag_) {
            state_ = kData;
            quote_ = kind;
            put(kData);
        } else if (state_ == kData && quote_ == kind && p_ > 0 && text_[p_ - 1] != u'\\') {
            put(kData);
            state_ = kNormal;
        } else {
            put(state_);
        }
    }

    // The content of a style element, up to the next "</", is a style sheet.
    void embeddedStyle() {
        style_ = false;
        qsizetype end = text_.indexOf(u"</", p_);
        if (end < 0) {
            end = n_;
        }
        colourCss(text_.sliced(p_, end - p_), codes_.data() + p_);
        p_ = end;
    }

    QStringView text_;
    qsizetype n_;
    QByteArray codes_;
    qsizetype p_ = 0;
    char state_ = kNormal;
    bool inTag_ = false;
    bool style_ = false;
    char16_t quote_ = 0;
};

// The text with its codes, decoded: a reference becomes its character with the code of its '&'.
struct CodedText {
    QString text;
    QByteArray codes;
};

CodedText decodeWithCodes(QStringView text, const QByteArray& codes) {
    const bool coloured = !codes.isEmpty();
    CodedText result;
    result.text.reserve(text.size());
    if (coloured) {
        result.codes.reserve(text.size());
    }
    qsizetype p = 0;
    while (p < text.size()) {
        const std::optional<Reference> reference =
            text[p] == u'&' ? referenceAt(text, p) : std::nullopt;
        result.text.append(reference ? QChar(reference->character) : text[p]);
        if (coloured) {
            result.codes.append(codes[p]);
        }
        p += reference ? reference->length : 1;
    }
    return result;
}

}  // namespace

namespace source_colour {

std::array<int, kCount> configuredColours(const ConfigStore& config) {
    static const char* const kKeys[kCount] = {
        "srcviewer.color.normal",         "srcviewer.color.comment",
        "srcviewer.color.element",        "srcviewer.color.doctype",
        "srcviewer.color.declare",        "srcviewer.color.data",
        "srcviewer.color.entity",         "srcviewer.color.normal",
        "srcviewer.color.comment",        "srcviewer.color.css.atrule",
        "srcviewer.color.css.selector",   "srcviewer.color.css.attr_name",
        "srcviewer.color.css.attr_value", "srcviewer.color.css.attr_value",
        "srcviewer.color.data",
    };
    std::array<int, kCount> colours{};
    for (int code = 0; code < kCount; ++code) {
        colours[code] = config.getInt(kKeys[code]);
    }
    return colours;
}

}  // namespace source_colour

SourceSyntax syntaxOfContentType(QByteArrayView contentType) {
    static const char* const kMarkupTypes[] = {
        "text/vnd.wap.wml",
        "text/html",
        "text/xml",
        "text/xhtml+xml",
        "application/xhtml+xml",
        "application/vnd.wap.xhtml+xml",
    };
    const QByteArray type = contentType.toByteArray().toLower();
    for (const char* markup : kMarkupTypes) {
        if (type == markup) {
            return SourceSyntax::Markup;
        }
    }
    return type == "text/css" ? SourceSyntax::Css : SourceSyntax::Plain;
}

QByteArray highlightMarkup(QStringView text) {
    return MarkupColourer(text).run();
}

QByteArray highlightCss(QStringView text) {
    QByteArray codes(text.size(), kNormal);
    colourCss(text, codes.data());
    return codes;
}

QString decodeEntities(QStringView text) {
    return decodeWithCodes(text, {}).text;
}

void forEachShownLine(QStringView text, const QByteArray& codes, EntityDisplay entities,
                      int tabWidth,
                      const std::function<void(QStringView text, QByteArrayView codes)>& take) {
    if (text.isEmpty()) {
        return;
    }
    const bool coloured = codes.size() == text.size();
    CodedText shown;
    QByteArrayView shownCodes = coloured ? QByteArrayView(codes) : QByteArrayView();
    if (entities == EntityDisplay::Decoded) {
        shown = decodeWithCodes(text, coloured ? codes : QByteArray());
        text = shown.text;
        shownCodes = shown.codes;
    }
    QString expanded;
    QByteArray expandedCodes;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        const QStringView line = text.sliced(start, end - start);
        const QByteArrayView lineCodes =
            shownCodes.isEmpty() ? QByteArrayView() : shownCodes.sliced(start, end - start);
        if (!line.contains(u'\t')) {
            take(line, lineCodes);
        } else {
            expanded.clear();
            expandedCodes.clear();
            for (qsizetype p = 0; p < line.size(); ++p) {
                const int width = line[p] == u'\t' ? tabWidth : 1;
                expanded.append(line[p] == u'\t' ? QString(width, u' ') : QString(line[p]));
                if (!lineCodes.isEmpty()) {
                    expandedCodes.append(width, lineCodes[p]);
                }
            }
            take(expanded, expandedCodes);
        }
        if (end == text.size()) {
            return;
        }
        start =
            end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
}

std::vector<ShownLine> shownLines(QStringView text, const QByteArray& codes, EntityDisplay entities,
                                  int tabWidth) {
    std::vector<ShownLine> lines;
    forEachShownLine(text, codes, entities, tabWidth,
                     [&lines](QStringView line, QByteArrayView lineCodes) {
                         lines.push_back({line.toString(), lineCodes.toByteArray()});
                     });
    return lines;
}
