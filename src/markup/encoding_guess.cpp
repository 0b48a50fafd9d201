#include "markup/encoding_guess.h"

#include "net/encodings.h"

std::optional<ParseError> windows1252Guess(QByteArrayView bytes, bool declaredUtf8,
                                           const QByteArray& source) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return std::nullopt;
    }
    const qsizetype bad = firstInvalidUtf8(bytes);
    if (bad < 0) {
        return std::nullopt;
    }
    const int line = 1 + int(bytes.first(bad).count('\n'));
    const QByteArray what = declaredUtf8 ? "The text is declared as UTF-8 but is not valid UTF-8"
                                         : "The text is not valid UTF-8";
    return ParseError{source, line, ErrorCollector::kWarning,
                      what + ": read as " + kGuessedCharset};
}
