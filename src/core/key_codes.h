#pragma once

#include <QString>

#include <vector>

// The codes the phone's keys produce. Codes 1 to 15 are the named keys below; every other
// non-zero code is a UTF-16 character, which travels with a flag telling the PC keyboard from
// the phone keypad.
namespace keycode {
inline constexpr int kNone = 0;
inline constexpr int kUp = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeft = 3;
inline constexpr int kRight = 4;
inline constexpr int kOk = 5;
inline constexpr int kCancel = 6;
inline constexpr int kBack = 7;
inline constexpr int kLeftWidget = 8;
inline constexpr int kMidWidget = 9;
inline constexpr int kRightWidget = 10;
inline constexpr int kCase = 11;
inline constexpr int kUppercase = 12;
inline constexpr int kLowercase = 13;
inline constexpr int kDigit = 14;
inline constexpr int kSpace = 15;
// What a key name that is not one of the names above gives.
inline constexpr int kUnknownName = -1;
}  // namespace keycode

// The code of a key name (UP, DOWN, ... SPACE; exact and case-sensitive), or kUnknownName.
int keyCodeFromName(const QString& name);

// The code a word of a key's value produces: a key name gives its code, any other word the
// code of its first character, the empty word 0.
int keyCodeFromWord(const QString& word);

// Codes of a list of keys separated by blanks: key names or single characters ("DOWN DOWN 5
// OK"). Returns false and names the first word that is neither in badWord.
bool parseKeyList(const QString& text, std::vector<int>* codes, QString* badWord);
