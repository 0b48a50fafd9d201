/*
 * Parses a span of tokens holding declarations, storing accepted values into a block and appending
 * problems to a diagnostics list. take drives a phase machine over the tokens in one pass,
 * collecting each value into the parser's fields. A separator, ';' or the end commits that value
 * through checkDeclaration together with its position, valueCount_, so one declaration with
 * several values is checked value by value. At each property name, readPriority looks ahead for
 * "!important" and marks tokens to pass over. An rgb() call is evaluated when its ')' arrives,
 * from the tokens since its '('. cssDimension converts lengths for both the parser and callers.
 */
#include "css/css_declaration_parser.h"

#include "css/css_check.h"
#include "css/css_tokenizer.h"

#include <algorithm>
#include <cmath>

namespace {

using Kind = CssTokenKind;
using Code = CssDiagnosticCode;

// Name waits for a property name, Colon for its ':', Value for a value, HaveValue holds a value
// not yet committed, Function has seen a function name, and Arguments is inside '(' until ')'.
enum class Phase { Name, Colon, Value, HaveValue, Function, Arguments };

// Keeps huge numbers inside int before truncation; no sheet means a billion pixels.
int truncated(double value) {
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int rounded(double value) {
    return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

// Reached from hashColour only after isHexColour has accepted every character, so the 0 fallback
// does not arise there.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

// The text includes its leading '#', so "#fff" has size 4 and "#ffffff" size 7.
bool isHexColour(const QString& text) {
    return (text.size() == 4 || text.size() == 7) &&
           std::all_of(text.begin() + 1, text.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') ||
                      (u >= u'A' && u <= u'F');
           });
}

// #rgb doubles each digit; #rrggbb is read digit by digit.
int hashColour(const QString& text) {
    // Example: "#f80" builds 0xff, then 0xff88, then 0xff8800, the same value "#ff8800" gives.
    std::uint32_t value = 0;
    const bool shortForm = text.size() == 4;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const std::uint32_t digit = static_cast<std::uint32_t>(hexDigit(text[i]));
        value = shortForm ? (value << 8) | (digit << 4) | digit : (value << 4) | digit;
    }
    return static_cast<int>(value & 0xFFFFFFFFu);
}

// Reads the tokens once, in order; name_ through inEms_ describe the declaration and value being
// read, and each finished value is committed before the next one overwrites them.
class DeclarationParser {
public:
    DeclarationParser(std::span<const CssToken> tokens, CssDeclarationBlock& block,
                      const CssFilter& filter, std::vector<CssDiagnostic>& diagnostics)
        : tokens_(tokens), block_(block), filter_(filter), diagnostics_(diagnostics) {}

    void run();

private:
    void take(std::size_t index);
    // Looks ahead from the property name at tokens_[nameIndex] to the declaration's ';' for a
    // "!important" at its end: the declaration is important, and its tokens are passed over as
    // values. Anything else after a '!' spoils the whole declaration.
    void readPriority(std::size_t nameIndex);
    std::size_t skipBlanks(std::size_t from, std::size_t end) const;
    void takeValue(const CssToken& token);
    void separator(const CssToken& token);
    void semicolon(const CssToken& token);
    void evaluateFunction(std::size_t rightParen);
    bool rgbArguments(std::size_t end, int& colour) const;
    void commit();
    void reset(const CssToken& token) {
        name_.clear();
        important_ = false;
        clearValue();
        nameWhere_ = token.where;
        phase_ = Phase::Name;
    }
    void clearValue() {
        text_.clear();
        written_.clear();
        kind_ = CssValueKind::None;
        number_ = 0;
        exact_ = 0;
        inEms_ = false;
    }
    void report(const CssToken& token, Code code, CssSeverity severity = CssSeverity::Error) {
        diagnostics_.push_back({token.where, severity, code});
    }
    // A problem of the declaration being read, named by its property and value.
    void reportDeclaration(const CssLocation& where, Code code, CssSeverity severity) {
        diagnostics_.push_back({where, severity, code, name_, written_});
    }

    std::span<const CssToken> tokens_;
    CssDeclarationBlock& block_;
    const CssFilter& filter_;
    std::vector<CssDiagnostic>& diagnostics_;

    Phase phase_ = Phase::Name;
    QString name_;
    CssLocation nameWhere_;
    QString text_;
    QString written_;  // the value as written, for messages
    CssValueKind kind_ = CssValueKind::None;
    int number_ = 0;
    float exact_ = 0;
    bool inEms_ = false;
    // Position of the current value within its declaration, reset at each ':'; checkDeclaration
    // uses it to place shorthand sides, axes and font lists.
    int valueCount_ = 0;
    QString functionName_;
    QString calledFunction_;  // the name right before the open '(' (empty for a bare '(')
    // Index of the '(' still awaiting its ')', or -1 when none is open; rgbArguments reads the
    // tokens after it.
    std::ptrdiff_t leftParen_ = -1;
    bool important_ = false;
    // Tokens [skipFrom_, skipUntil_) are passed over: a "!important", or a spoilt declaration.
    std::size_t skipFrom_ = 0;
    std::size_t skipUntil_ = 0;
    std::size_t nextBang_ = 0;  // the first '!' from where it was last looked for
};

void DeclarationParser::run() {
    if (!tokens_.empty()) {
        nameWhere_ = tokens_.front().where;
    }
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        take(i);
    }
    // A last declaration without a closing ';' is committed here; one cut off after its name or
    // inside a function is reported at the last token.
    switch (phase_) {
        case Phase::HaveValue:
            commit();
            break;
        case Phase::Colon:
        case Phase::Function:
        case Phase::Arguments:
            if (!tokens_.empty()) {
                report(tokens_.back(), Code::ExtraData);
            }
            break;
        default:
            break;
    }
}

void DeclarationParser::take(std::size_t index) {
    const CssToken& token = tokens_[index];
    // Inside parentheses only ')' is acted on, since rgbArguments reads the arguments later;
    // tokens in the skip range are ignored, which keeps the '!' of "!important" from being
    // reported.
    if ((phase_ == Phase::Arguments && token.kind != Kind::RightParen) ||
        (index >= skipFrom_ && index < skipUntil_)) {
        return;
    }
    switch (token.kind) {
        case Kind::Ident:
            if (phase_ == Phase::Name) {
                name_ = token.text;
                nameWhere_ = token.where;
                phase_ = Phase::Colon;
                // The priority is looked for before any value is read, so important_ is already
                // set for every value of the declaration.
                readPriority(index);
                return;
            }
            takeValue(token);
            return;
        case Kind::Bang:
        case Kind::Equals:
            report(token, Code::UnexpectedCharacter);
            return;
        case Kind::String:
        case Kind::Hash:
        case Kind::Number:
        case Kind::Percentage:
        case Kind::Dimension:
        case Kind::Uri:
        case Kind::Function:
            takeValue(token);
            return;
        case Kind::Colon:
            if (phase_ != Phase::Colon) {
                report(token, Code::UnexpectedColon);
                return;
            }
            valueCount_ = 0;
            phase_ = Phase::Value;
            return;
        case Kind::LeftParen:
            // A '(' in any phase opens arguments, but only one right after a function name keeps
            // that name; a bare '(' gets an empty name and is rejected at its ')'.
            calledFunction_ = phase_ == Phase::Function ? functionName_ : QString();
            leftParen_ = static_cast<std::ptrdiff_t>(index);
            phase_ = Phase::Arguments;
            return;
        case Kind::RightParen:
            evaluateFunction(index);
            phase_ = Phase::HaveValue;
            return;
        case Kind::Comma:
        case Kind::Whitespace:
            // Commas and blanks both end a value.
            separator(token);
            return;
        case Kind::Semicolon:
            semicolon(token);
            return;
        default:
            return;
    }
}

std::size_t DeclarationParser::skipBlanks(std::size_t from, std::size_t end) const {
    while (from < end &&
           (tokens_[from].kind == Kind::Whitespace || tokens_[from].kind == Kind::Comment)) {
        ++from;
    }
    return from;
}

void DeclarationParser::readPriority(std::size_t nameIndex) {
    // Most sheets have no '!' at all: the search for the next one runs once over them.
    if (nextBang_ <= nameIndex) {
        nextBang_ = static_cast<std::size_t>(
            std::find_if(tokens_.begin() + static_cast<std::ptrdiff_t>(nameIndex), tokens_.end(),
                         [](const CssToken& token) { return token.kind == Kind::Bang; }) -
            tokens_.begin());
    }
    if (nextBang_ == tokens_.size()) {
        return;
    }
    // end is the index of the declaration's ';' or End token, or the span's size; a '!' at or past
    // it belongs to a later declaration.
    std::size_t end = nameIndex + 1;
    for (; end < tokens_.size() && tokens_[end].kind != Kind::Semicolon &&
           tokens_[end].kind != Kind::End;
         ++end) {
    }
    const std::size_t bang = nextBang_;
    if (bang >= end) {
        return;
    }
    // Example: in "color: red ! important;" the blank is skipped to important with nothing after
    // it, so the tokens from '!' up to ';' are passed over and important_ is set, while red before
    // the '!' is still read.
    const std::size_t word = skipBlanks(bang + 1, end);
    const bool named = word < end && tokens_[word].kind == Kind::Ident &&
                       tokens_[word].text.compare(u"important", Qt::CaseInsensitive) == 0;
    const std::size_t after = named ? skipBlanks(word + 1, end) : word;
    skipUntil_ = end;
    if (named && after == end) {
        important_ = true;
        skipFrom_ = bang;
        return;
    }
    // Any other '!' passes over every token after the name up to ';' and reports the declaration
    // once, with "!" as its written value.
    skipFrom_ = nameIndex + 1;
    written_ = QStringLiteral("!");
    reportDeclaration(tokens_[after < end ? after : bang].where, Code::UnexpectedToken,
                      CssSeverity::Error);
    written_.clear();
    phase_ = Phase::Value;  // its ';' ends it without a further complaint
}

void DeclarationParser::takeValue(const CssToken& token) {
    if (phase_ != Phase::Value) {
        // A value before the ':', or a second value with no separator between, is reported and
        // dropped.
        report(token, Code::UnexpectedToken);
        return;
    }
    if (token.kind == Kind::Function) {
        functionName_ = token.text;  // its value comes with the closing ')'
        phase_ = Phase::Function;
        return;
    }
    phase_ = Phase::HaveValue;
    text_ = token.text;
    written_ = token.text;
    number_ = 0;
    exact_ = token.number;
    inEms_ = false;
    switch (token.kind) {
        case Kind::Ident:
            kind_ = CssValueKind::Keyword;
            break;
        case Kind::String:
            kind_ = CssValueKind::String;
            // String token text keeps its quotes; dropping the first and last characters turns the
            // quoted "Arial" into Arial.
            text_ = token.text.mid(1, token.text.size() - 2);
            break;
        case Kind::Hash:
            // Only #rgb and #rrggbb are colours; anything else is a word no property takes.
            kind_ = isHexColour(token.text) ? CssValueKind::Colour : CssValueKind::Keyword;
            number_ = kind_ == CssValueKind::Colour ? hashColour(token.text) : 0;
            break;
        case Kind::Number:
            kind_ = CssValueKind::Number;
            number_ = truncated(token.number);
            break;
        case Kind::Percentage:
            kind_ = CssValueKind::Number;
            // Example: 150% stores 150 with kCssPercentBit set, and -20% stores 0 with it set.
            number_ = std::clamp(truncated(token.number), 0, 0xFFFF) | kCssPercentBit;
            break;
        case Kind::Dimension: {
            kind_ = CssValueKind::Number;
            // Em lengths keep number_ at 0 and carry their amount in exact_; other lengths are
            // converted and rounded, so 2in gives number_ 144.
            const CssLength length = cssDimension(token.number, token.text);
            exact_ = static_cast<float>(length.amount);
            inEms_ = length.inEms;
            number_ = inEms_ ? 0 : rounded(length.amount);
            break;
        }
        case Kind::Uri:
            kind_ = CssValueKind::Url;
            text_ = cssUrlAddress(token.text);
            break;
        default:
            break;
    }
}

void DeclarationParser::separator(const CssToken&) {
    // After the first separator the phase is back to Value, so a run of blanks and commas commits
    // a value once: "margin: 1px , 2px" gives valueCount 0 and 1.
    if (phase_ == Phase::HaveValue && kind_ != CssValueKind::None) {
        commit();
        ++valueCount_;
        clearValue();
        phase_ = Phase::Value;
    }
}

void DeclarationParser::semicolon(const CssToken& token) {
    // A ';' in the Name, Colon or Function phase, as in ";;" or "color;", is reported; in every
    // case the next declaration then starts afresh.
    switch (phase_) {
        case Phase::Value:
            break;  // "color: ;" is silently empty
        case Phase::HaveValue:
            commit();
            break;
        default:
            report(token, Code::UnexpectedSemicolon);
            break;
    }
    reset(token);
}

void DeclarationParser::evaluateFunction(std::size_t rightParen) {
    // A ')' with no open '(' is reported on its own.
    if (leftParen_ < 0) {
        report(tokens_[rightParen], Code::InvalidFunction);
        return;
    }
    const auto paren = static_cast<std::size_t>(leftParen_);
    const CssToken& open = tokens_[paren];
    written_.clear();
    // written_ runs from the function name, when there is one, through ')', e.g. "rgb(255, 0, 0)",
    // so messages show the call as written.
    for (std::size_t i = calledFunction_.isEmpty() ? paren : paren - 1; i <= rightParen; ++i) {
        written_ += tokens_[i].text;
    }
    // Only rgb() is evaluated; leftParen_ is cleared here as well, so a later ')' counts as a
    // stray.
    if (calledFunction_.compare(u"rgb", Qt::CaseInsensitive) != 0) {
        leftParen_ = -1;
        reportDeclaration(open.where, Code::InvalidFunction, CssSeverity::Error);
        return;
    }
    int colour = 0;
    const bool valid = rgbArguments(rightParen, colour);
    // A later stray ')' is a fault of its own, not a second call of this function.
    leftParen_ = -1;
    if (!valid) {
        reportDeclaration(open.where, Code::InvalidFunctionArguments, CssSeverity::Error);
        return;
    }
    // On success the call becomes a colour: the first channel lands in the highest of the three
    // bytes, and the text is dropped.
    kind_ = CssValueKind::Colour;
    number_ = colour;
    text_.clear();
}

// Three integers or three percentages separated by commas, with blanks and comments around;
// values outside 0..255 or 0%..100% are clamped to the nearest end, as CSS 2.1 clips them.
bool DeclarationParser::rgbArguments(std::size_t end, int& colour) const {
    std::vector<const CssToken*> values;
    bool valueDue = true;
    // Tokens must alternate value, comma, value; blanks and comments between them are ignored.
    for (std::size_t i = static_cast<std::size_t>(leftParen_) + 1; i < end; ++i) {
        const CssToken& token = tokens_[i];
        if (token.kind == Kind::Whitespace || token.kind == Kind::Comment) {
            continue;
        }
        const bool accepted = valueDue
                                  ? token.kind == Kind::Number || token.kind == Kind::Percentage
                                  : token.kind == Kind::Comma;
        if (!accepted) {
            return false;
        }
        if (valueDue) {
            values.push_back(&token);
        }
        valueDue = !valueDue;
    }
    // valueDue still being true means the list was empty or ended on a comma, so "rgb(1,2,3,)"
    // fails though it has three values.
    if (values.size() != 3 || valueDue) {
        return false;
    }
    // All three must share the first one's kind and integers must be whole, so "rgb(100%, 0, 0)"
    // and "rgb(1.5, 0, 0)" both fail.
    const Kind kind = values.front()->kind;
    for (const CssToken* value : values) {
        // An integer has digits only, after an optional sign.
        const QStringView digits = QStringView(value->text).mid(value->text.startsWith(u'-'));
        if (value->kind != kind ||
            (kind == Kind::Number &&
             (digits.isEmpty() ||
              !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })))) {
            return false;
        }
        // Example: "rgb(100%, 50%, 0%)" gives 255, lround(127.5) = 128 and 0, so 0xFF8000;
        // "rgb(300, -5, 10)" clamps to 255, 0, 10, so 0xFF000A.
        const int channel =
            kind == Kind::Number
                ? std::clamp(truncated(value->number), 0, 255)
                : rounded(std::clamp(double(value->number), 0.0, 100.0) * 255 / 100);
        colour = (colour << 8) | channel;
    }
    return true;
}

void DeclarationParser::commit() {
    if (name_.isEmpty()) {
        return;  // only a stray parenthesis leads here, and it was reported
    }
    // Each value is checked and stored on its own, carrying valueCount_ so checkDeclaration can
    // place it.
    const CssRawDeclaration raw{name_,      text_,  kind_,  number_,   valueCount_,
                                nameWhere_, exact_, inEms_, important_};
    const Code code = checkDeclaration(block_, raw, filter_);
    if (code != Code::Success) {
        // A rejected value is a warning naming the property and the value as written; parsing goes
        // on with the next value.
        reportDeclaration(nameWhere_, code, CssSeverity::Warning);
    }
}

}  // namespace

// The unit is the last two characters of the text. Ems stay in ems, with ex counted as half an em,
// while pc, in, cm and mm are scaled; any other ending, px among them, keeps the number as it is.
// So 2in gives 144, 1cm gives 28 and 3ex gives 1.5 ems.
CssLength cssDimension(float value, QStringView text) {
    const QStringView unit = text.right(2);
    if (unit.compare(u"em", Qt::CaseInsensitive) == 0) {
        return {value, true};
    }
    if (unit.compare(u"ex", Qt::CaseInsensitive) == 0) {
        return {value / 2.0, true};  // the device fonts give no x-height of their own
    }
    double factor = 1;
    if (unit.compare(u"pc", Qt::CaseInsensitive) == 0) {
        factor = 12;
    } else if (unit.compare(u"in", Qt::CaseInsensitive) == 0) {
        factor = 72;
    } else if (unit.compare(u"cm", Qt::CaseInsensitive) == 0) {
        factor = 28;
    } else if (unit.compare(u"mm", Qt::CaseInsensitive) == 0) {
        factor = 2.8;
    }
    return {value * factor, false};
}

// Diagnostics are appended to what the list already holds, and each accepted value reaches block
// through filter.
void parseCssDeclarations(std::span<const CssToken> tokens, CssDeclarationBlock& block,
                          const CssFilter& filter, std::vector<CssDiagnostic>& diagnostics) {
    DeclarationParser(tokens, block, filter, diagnostics).run();
}
