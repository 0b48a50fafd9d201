#pragma once

#include "css/css_diagnostic_code.h"

#include <QString>

#include <cstdint>

// Where a token or a problem starts in a style sheet's text. Lines and columns count from 1
// and may be shifted so that a sheet taken from inside a document reports the document's.
struct CssLocation {
    std::uint32_t position = 0;  // index of the first character in the text, from 0
    int line = 1;
    int column = 1;

    bool operator==(const CssLocation&) const = default;
};

enum class CssTokenKind {
    Ident,
    AtKeyword,
    String,
    Hash,
    Number,
    Percentage,
    Dimension,
    Uri,
    Cdo,  // "<!--"
    Cdc,  // "-->"
    Semicolon,
    Colon,
    Dot,
    Comma,
    LeftBrace,
    RightBrace,
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Whitespace,
    Comment,
    Function,
    Includes,   // "~="
    DashMatch,  // "|="
    Star,
    Greater,
    Equals,
    Bang,  // "!", as in "!important"
    End,
    Error,
};

struct CssToken {
    CssLocation where;
    QString text;
    CssTokenKind kind = CssTokenKind::End;
    CssDiagnosticCode errorCode = CssDiagnosticCode::Success;  // Error tokens: what is wrong
    float number = 0.f;  // Number, Percentage and Dimension: the numeric value
};
