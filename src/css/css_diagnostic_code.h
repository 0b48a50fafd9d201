#pragma once

// What went wrong in a style sheet; the values are the indices of the texts cssDiagnosticText
// gives.
enum class CssDiagnosticCode {
    Success = 0,
    UnexpectedCharacter = 1,
    UnclosedString = 2,
    UnclosedFunction = 3,
    UnexpectedToken = 4,
    UnexpectedColon = 5,
    UnexpectedSemicolon = 6,
    UnexpectedLeftBrace = 7,
    UnexpectedRightBrace = 8,
    UnexpectedEnd = 9,
    MissingSelector = 10,
    EmptyProperty = 11,
    ExtraData = 12,
    InvalidProperty = 13,
    InvalidValue = 14,
    InvalidFunction = 15,
    InvalidFunctionArguments = 16,
    TooManyValues = 17,
};
