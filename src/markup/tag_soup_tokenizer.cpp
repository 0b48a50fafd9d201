/*
 * Reads markup the way lenient handsets do, one token per call of next(). next() looks at the
 * cursor at_ and hands a run of text to readText, returns a CDATA section as text, passes a
 * comment, declaration or processing instruction to skipMarkup, and hands anything else to
 * readTag. readTag takes names from readName and values from readAttributeValue. Text and
 * attribute values, but not CDATA, go through decodeReferences. The readers share at_ and only
 * move it forward, and lineAt counts on from the last position it was asked about.
 */
#include "markup/tag_soup_tokenizer.h"

#include "markup/entities.h"
#include "markup/markup_chars.h"

#include <QString>

namespace {

// The longest reference decodeEntity knows ("&thetasym;", "&#x10FFFF;").
constexpr qsizetype kLongestReference = 10;

}  // namespace

// Copies the text up to each ampersand, then looks for a semicolon close after it and appends the
// decoded character as UTF-8. Example: in "&amp;x" the semicolon is at offset 4, so "&amp;"
// becomes "&" and scanning resumes at "x".
QByteArray decodeReferences(QByteArrayView text) {
    QByteArray decoded;
    decoded.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf('&', at);
        if (amp < 0) {
            decoded.append(text.sliced(at));
            break;
        }
        decoded.append(text.sliced(at, amp - at));
        const qsizetype semicolon =
            text.sliced(amp, std::min(text.size() - amp, kLongestReference + 1)).indexOf(';');
        const char16_t character =
            semicolon < 0 ? 0 : decodeEntity(QString::fromLatin1(text.sliced(amp, semicolon + 1)));
        // With no semicolon in reach, or a zero from decodeEntity, only the ampersand is copied
        // and the search restarts just after it.
        if (character == 0) {
            decoded.append('&');
            at = amp + 1;
            continue;
        }
        decoded.append(QString(QChar(character)).toUtf8());
        at = amp + semicolon + 1;
    }
    return decoded;
}

SoupToken TagSoupTokenizer::next() {
    while (at_ < text_.size()) {
        if (text_[at_] != '<' || !startsTag())
            return readText();
        const char after = text_[at_ + 1];
        if (after == '!' && text_.sliced(at_).startsWith("<![CDATA[")) {
            SoupToken token;
            token.kind = SoupToken::Kind::Text;
            token.line = lineAt(at_);
            // 9 skips the bytes of "<![CDATA["; the content is returned without decoding its
            // references.
            const qsizetype start = at_ + 9;
            const qsizetype end = text_.indexOf("]]>", start);
            // A section never closed runs to the end of the text.
            at_ = end < 0 ? text_.size() : end + 3;
            token.text = text_.sliced(start, (end < 0 ? text_.size() : end) - start).toByteArray();
            return token;
        }
        if (after == '!' || after == '?') {
            skipMarkup();
            continue;
        }
        return readTag(after == '/');
    }
    return {};
}

// A "<" opens something only when a name, "/name", "!" or "?" follows; otherwise it is text
// ("a < b").
bool TagSoupTokenizer::startsTag() const {
    if (at_ + 1 >= text_.size())
        return false;
    const char after = text_[at_ + 1];
    if (after == '/')
        return at_ + 2 < text_.size() && isAsciiLetter(text_[at_ + 2]);
    return isAsciiLetter(after) || after == '!' || after == '?';
}

SoupToken TagSoupTokenizer::readText() {
    SoupToken token;
    token.kind = SoupToken::Kind::Text;
    token.line = lineAt(at_);
    const qsizetype start = at_;
    // The first character is text even when it is a "<" that opens nothing.
    qsizetype end = at_ + 1;
    // at_ is set to each "<" only so that startsTag can test it; a "<" that opens nothing stays in
    // the text and the search goes on past it.
    while (end < text_.size()) {
        end = text_.indexOf('<', end);
        if (end < 0) {
            end = text_.size();
            break;
        }
        at_ = end;
        if (startsTag())
            break;
        ++end;
    }
    at_ = end;
    token.text = decodeReferences(text_.sliced(start, end - start));
    return token;
}

void TagSoupTokenizer::skipTo(QByteArrayView close) {
    const qsizetype end = text_.indexOf(close, at_);
    at_ = end < 0 ? text_.size() : end + close.size();
}

void TagSoupTokenizer::skipMarkup() {
    if (text_.sliced(at_).startsWith("<!--")) {
        at_ += 4;
        skipTo("-->");
        return;
    }
    // A DOCTYPE's internal subset holds ">" of its own declarations.
    const qsizetype close = text_.indexOf('>', at_);
    if (close < 0) {
        at_ = text_.size();
        return;
    }
    // A "[" before the first ">" marks an internal subset, so the skip runs to "]>" instead;
    // "<!DOCTYPE x [<!ENTITY a 'b'>]>" would otherwise end at the entity's ">".
    const qsizetype subset = text_.sliced(at_, close - at_).indexOf('[');
    if (subset >= 0)
        at_ += subset;
    skipTo(subset >= 0 ? "]>" : ">");
}

void TagSoupTokenizer::skipBlanks() {
    while (at_ < text_.size() && isMarkupBlank(text_[at_]))
        ++at_;
}

QByteArray TagSoupTokenizer::readName() {
    const qsizetype start = at_;
    while (at_ < text_.size() && isMarkupNameChar(text_[at_]))
        ++at_;
    return text_.sliced(start, at_ - start).toByteArray().toLower();
}

QByteArray TagSoupTokenizer::readAttributeValue() {
    skipBlanks();
    if (at_ >= text_.size())
        return {};
    const char quote = text_[at_];
    if (quote == '"' || quote == '\'') {
        const qsizetype start = at_ + 1;
        qsizetype& unquotedFrom = quote == '"' ? noDoubleQuoteFrom_ : noSingleQuoteFrom_;
        // Once a search has shown that this quote does not occur from some position on, a value
        // starting there is not searched again.
        const qsizetype end = start < unquotedFrom ? text_.indexOf(quote, start) : -1;
        if (end >= 0) {
            at_ = end + 1;
            return decodeReferences(text_.sliced(start, end - start));
        }
        // Remembered, so tag after tag with an open quote does not search the rest each time.
        unquotedFrom = std::min(unquotedFrom, start);
        // A quote never closed ends at the tag's end rather than swallowing the rest.
        const qsizetype close = text_.indexOf('>', start);
        // at_ stays on the ">", so readTag still closes the tag there.
        at_ = close < 0 ? text_.size() : close;
        return decodeReferences(text_.sliced(start, at_ - start));
    }
    const qsizetype start = at_;
    while (at_ < text_.size() && !isMarkupBlank(text_[at_]) && text_[at_] != '>')
        ++at_;
    return decodeReferences(text_.sliced(start, at_ - start));
}

SoupToken TagSoupTokenizer::readTag(bool endTag) {
    SoupToken token;
    token.kind = endTag ? SoupToken::Kind::EndTag : SoupToken::Kind::StartTag;
    token.line = lineAt(at_);
    at_ += endTag ? 2 : 1;
    token.name = readName();
    while (at_ < text_.size()) {
        skipBlanks();
        if (at_ >= text_.size())
            break;
        const char c = text_[at_];
        if (c == '>') {
            ++at_;
            return token;
        }
        if (c == '/') {
            ++at_;
            // "/" marks the tag self-closing only right before ">"; an attribute that follows
            // clears the mark again.
            token.selfClosing = at_ < text_.size() && text_[at_] == '>';
            continue;
        }
        if (!isMarkupNameChar(c)) {
            // Stray punctuation inside a tag is passed over.
            ++at_;
            continue;
        }
        token.selfClosing = false;
        QByteArray name = readName();
        skipBlanks();
        QByteArray value;
        if (at_ < text_.size() && text_[at_] == '=') {
            ++at_;
            value = readAttributeValue();
        }
        // An end tag's attributes are read only to move past them.
        if (!endTag)
            token.attributes.emplace_back(std::move(name), std::move(value));
    }
    // The text ended before ">": the tag is returned as far as it was read.
    return token;
}

// Counts line breaks only between countedTo_ and at; a position behind countedTo_ counts nothing
// and gets the later line.
int TagSoupTokenizer::lineAt(qsizetype at) {
    for (; countedTo_ < at; ++countedTo_) {
        if (text_[countedTo_] == '\n')
            ++line_;
    }
    return line_;
}
