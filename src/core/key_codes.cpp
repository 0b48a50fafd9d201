#include "core/key_codes.h"

#include <QStringList>

#include <array>

namespace {

// Index + 1 is the code.
constexpr std::array<const char*, 15> kKeyNames = {
    "UP",        "DOWN",     "LEFT", "RIGHT",     "OK",        "CANCEL", "BACK", "LTWIDGET",
    "MIDWIDGET", "RTWIDGET", "CASE", "UPPERCASE", "LOWERCASE", "DIGIT",  "SPACE"};

}  // namespace

int keyCodeFromName(const QString& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == QLatin1String(kKeyNames[i])) {
            return int(i) + 1;
        }
    }
    return keycode::kUnknownName;
}

int keyCodeFromWord(const QString& word) {
    if (word.isEmpty()) {
        return keycode::kNone;
    }
    const int named = keyCodeFromName(word);
    return named != keycode::kUnknownName ? named : word.at(0).unicode();
}

bool parseKeyList(const QString& text, std::vector<int>* codes, QString* badWord) {
    codes->clear();
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int named = keyCodeFromName(word);
        if (named != keycode::kUnknownName) {
            codes->push_back(named);
        } else if (word.size() == 1) {
            codes->push_back(word.at(0).unicode());
        } else {
            *badWord = word;
            return false;
        }
    }
    return true;
}
