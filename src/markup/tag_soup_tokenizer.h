#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <utility>
#include <vector>

// One piece of markup as a forgiving reader sees it.
struct SoupToken {
    enum class Kind { End, Text, StartTag, EndTag };
    Kind kind = Kind::End;
    QByteArray name;  // lower case; empty for text
    // Names in lower case, values with their references decoded.
    std::vector<std::pair<QByteArray, QByteArray>> attributes;
    bool selfClosing = false;  // written "<name ... />"
    QByteArray text;           // decoded text, or a CDATA section's content
    int line = 1;              // where the token starts
};

// Splits UTF-8 text into start tags, end tags and text the way lenient handsets read markup
// that is not well-formed: attribute values may be unquoted, a "<" that opens no tag is text,
// comments, declarations and processing instructions are skipped, and an unterminated comment
// or tag ends the text. Every call moves forward, so reading the whole text is linear in its
// size.
class TagSoupTokenizer {
public:
    explicit TagSoupTokenizer(QByteArrayView text) : text_(text) {}

    SoupToken next();

private:
    SoupToken readText();
    SoupToken readTag(bool endTag);
    // Skips a comment, declaration or processing instruction starting at at_.
    void skipMarkup();
    void skipTo(QByteArrayView close);
    QByteArray readName();
    QByteArray readAttributeValue();
    void skipBlanks();
    bool startsTag() const;
    int lineAt(qsizetype at);

    QByteArrayView text_;
    qsizetype at_ = 0;
    // Line counting resumes where it stopped, so counting stays linear.
    qsizetype countedTo_ = 0;
    int line_ = 1;
    // From here on the text holds no such quote.
    qsizetype noDoubleQuoteFrom_ = text_.size();
    qsizetype noSingleQuoteFrom_ = text_.size();
};

// Text with its character references ("&amp;", "&#233;", "&nbsp;") replaced; an unknown one
// stays as written.
QByteArray decodeReferences(QByteArrayView text);
