#pragma once

// The ASCII classes the lenient readers of raw markup share; bytes above 127 are in none.

constexpr bool isMarkupBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character of an element or attribute name, namespace prefix included.
constexpr bool isMarkupNameChar(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
           c == ':';
}
