#include "css/css_tokenizer.h"

namespace {

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

bool isCssSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The longest leading part of text that reads as a decimal number; 0 when there is none.
float leadingNumber(QStringView text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative) {
        ++i;
    }
    double value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
    }
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && isDigit(text[i]); ++i, scale /= 10) {
            value += (text[i].unicode() - u'0') * scale;
        }
    }
    return static_cast<float>(negative ? -value : value);
}

class Tokenizer {
public:
    Tokenizer(const QString& text, CssLocation start) : text_(text), at_(start) {}

    std::vector<CssToken> run() {
        std::vector<CssToken> tokens;
        tokens.reserve(text_.size() / 3 + 1);
        for (;;) {
            tokens.push_back(next());
            if (tokens.back().kind == CssTokenKind::End) {
                return tokens;
            }
        }
    }

private:
    QChar peek(qsizetype ahead = 0) const {
        const qsizetype i = index_ + ahead;
        return i < text_.size() ? text_[i] : QChar();
    }
    bool atEnd(qsizetype ahead = 0) const { return index_ + ahead >= text_.size(); }
    bool startsWith(QLatin1StringView word, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return QStringView(text_).mid(index_).startsWith(word, cs);
    }

    void advance(qsizetype count = 1) {
        for (; count > 0 && index_ < text_.size(); --count) {
            const QChar passed = text_[index_++];
            ++at_.position;
            ++at_.column;
            if (passed == u'\n') {
                at_.column = 1;
                ++at_.line;
            }
        }
    }
    void advanceWhile(bool (*accept)(QChar)) {
        while (!atEnd() && accept(peek())) {
            advance();
        }
    }

    // The token from the token's start up to the current character.
    CssToken make(CssTokenKind kind,
                  CssDiagnosticCode errorCode = CssDiagnosticCode::Success) const {
        CssToken token;
        token.where = start_;
        token.kind = kind;
        token.errorCode = errorCode;
        token.text = text_.mid(startIndex_, index_ - startIndex_);
        return token;
    }
    CssToken single(CssTokenKind kind, qsizetype length = 1) {
        advance(length);
        return make(kind);
    }
    CssToken error(CssDiagnosticCode code) { return make(CssTokenKind::Error, code); }

    CssToken next();
    CssToken string();
    CssToken number();
    CssToken uri();
    CssToken comment();
    CssToken identifier();
    // Consumes a quoted run starting at its quote; false when a line feed or the end came first.
    bool skipQuoted();

    const QString& text_;
    qsizetype index_ = 0;
    CssLocation at_;
    qsizetype startIndex_ = 0;
    CssLocation start_;
};

CssToken Tokenizer::next() {
    startIndex_ = index_;
    start_ = at_;
    if (atEnd()) {
        return make(CssTokenKind::End);
    }
    const QChar c = peek();
    if (c == u'@' || c == u'#') {
        advance();
        if (!isIdentChar(peek())) {
            return error(CssDiagnosticCode::UnexpectedCharacter);
        }
        advanceWhile(isIdentChar);
        return make(c == u'@' ? CssTokenKind::AtKeyword : CssTokenKind::Hash);
    }
    if (c == u'"' || c == u'\'') {
        return string();
    }
    if (startsWith(QLatin1StringView("-->"))) {
        return single(CssTokenKind::Cdc, 3);
    }
    if (isDigit(c) || (c == u'-' && (isDigit(peek(1)) || peek(1) == u'.'))) {
        return number();
    }
    if (startsWith(QLatin1StringView("url("), Qt::CaseInsensitive)) {
        return uri();
    }
    if (startsWith(QLatin1StringView("<!--"))) {
        return single(CssTokenKind::Cdo, 4);
    }
    switch (c.unicode()) {
        case u';':
            return single(CssTokenKind::Semicolon);
        case u':':
            return single(CssTokenKind::Colon);
        case u'.':
            return single(CssTokenKind::Dot);
        case u'*':
            return single(CssTokenKind::Star);
        case u'>':
            return single(CssTokenKind::Greater);
        case u'=':
            return single(CssTokenKind::Equals);
        case u'!':
            return single(CssTokenKind::Bang);
        case u',':
            return single(CssTokenKind::Comma);
        case u'{':
            return single(CssTokenKind::LeftBrace);
        case u'}':
            return single(CssTokenKind::RightBrace);
        case u'(':
            return single(CssTokenKind::LeftParen);
        case u')':
            return single(CssTokenKind::RightParen);
        case u'[':
            return single(CssTokenKind::LeftBracket);
        case u']':
            return single(CssTokenKind::RightBracket);
        default:
            break;
    }
    if (startsWith(QLatin1StringView("//")) || startsWith(QLatin1StringView("/*"))) {
        return comment();
    }
    if (startsWith(QLatin1StringView("~="))) {
        return single(CssTokenKind::Includes, 2);
    }
    if (startsWith(QLatin1StringView("|="))) {
        return single(CssTokenKind::DashMatch, 2);
    }
    if (isCssSpace(c)) {
        advanceWhile(isCssSpace);
        return make(CssTokenKind::Whitespace);
    }
    if (isIdentChar(c)) {
        return identifier();
    }
    advance();
    return error(CssDiagnosticCode::UnexpectedCharacter);
}

bool Tokenizer::skipQuoted() {
    const QChar quote = peek();
    advance();
    while (!atEnd()) {
        const QChar c = peek();
        advance();
        if (c == u'\n') {
            return false;
        }
        // Escapes are kept as written; an escaped quote does not end the string.
        if (c == quote && text_[index_ - 2] != u'\\') {
            return true;
        }
    }
    return false;
}

CssToken Tokenizer::string() {
    return skipQuoted() ? make(CssTokenKind::String) : error(CssDiagnosticCode::UnclosedString);
}

CssToken Tokenizer::number() {
    advance();
    advanceWhile([](QChar c) { return isDigit(c) || c == u'-' || c == u'.'; });
    const float value = leadingNumber(QStringView(text_).mid(startIndex_, index_ - startIndex_));
    CssTokenKind kind = CssTokenKind::Number;
    if (!atEnd() && isIdentChar(peek())) {
        advanceWhile(isIdentChar);
        kind = CssTokenKind::Dimension;
    } else if (peek() == u'%') {
        advance();
        kind = CssTokenKind::Percentage;
    }
    CssToken token = make(kind);
    token.number = value;
    return token;
}

CssToken Tokenizer::uri() {
    advance(4);
    advanceWhile(isCssSpace);
    if (atEnd()) {
        return error(CssDiagnosticCode::UnexpectedEnd);
    }
    if (peek() == u'"' || peek() == u'\'') {
        skipQuoted();
    } else {
        while (!atEnd() && !isCssSpace(peek()) && peek() != u')') {
            advance();
        }
    }
    advanceWhile(isCssSpace);
    // Anything between the address and ')' on the same line is accepted and ignored.
    while (!atEnd() && peek() != u')') {
        if (peek() == u'\n') {
            return error(CssDiagnosticCode::UnclosedFunction);
        }
        advance();
    }
    if (atEnd()) {
        return error(CssDiagnosticCode::UnexpectedEnd);
    }
    advance();
    return make(CssTokenKind::Uri);
}

CssToken Tokenizer::comment() {
    if (peek(1) == u'/') {
        while (!atEnd() && peek() != u'\n') {
            advance();
        }
        return make(CssTokenKind::Comment);
    }
    // The search for the closing "*/" starts at the opening '/', so "/*/" is a whole comment.
    const qsizetype close = text_.indexOf(QLatin1StringView("*/"), index_ + 1);
    if (close < 0) {
        advance(text_.size() - index_);
        return error(CssDiagnosticCode::UnexpectedEnd);
    }
    advance(close + 2 - index_);
    return make(CssTokenKind::Comment);
}

CssToken Tokenizer::identifier() {
    advanceWhile(isIdentChar);
    return make(peek() == u'(' ? CssTokenKind::Function : CssTokenKind::Ident);
}

}  // namespace

std::vector<CssToken> tokenizeCss(const QString& text, CssLocation start) {
    return Tokenizer(text, start).run();
}

QString cssUrlAddress(const QString& uriText) {
    qsizetype first = 4;
    qsizetype last = uriText.size() - 1;  // drops the closing parenthesis
    while (first < last && isCssSpace(uriText[first])) {
        ++first;
    }
    if (first < last && (uriText[first] == u'"' || uriText[first] == u'\'')) {
        ++first;
    }
    while (last > first && isCssSpace(uriText[last - 1])) {
        --last;
    }
    if (last > first && (uriText[last - 1] == u'"' || uriText[last - 1] == u'\'')) {
        --last;
    }
    return first < last ? uriText.mid(first, last - first) : QString();
}
