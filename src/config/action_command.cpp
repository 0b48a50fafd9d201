/*
 * Parses the skin's action language. splitActionText, which honours double quotes, splits a text
 * at ';' into pieces and each piece at spaces into words; the first word is matched against
 * kCommandNames, whose index is the command number, and the remaining words become arguments.
 * actionName maps a number back to its name. An unknown name gives command 0, with a warning when
 * a list is passed.
 */
#include "config/action_command.h"

#include <array>

namespace {

// Entries are indexed by the action:: numbers, so a new command's name goes in at its number, with
// index 0 left empty for kNone.
constexpr std::array<const char*, action::kLast + 1> kCommandNames = {"",
                                                                      "reload",
                                                                      "openurl",
                                                                      "prev",
                                                                      "refresh",
                                                                      "setlwidget",
                                                                      "setmwidget",
                                                                      "setrwidget",
                                                                      "createlwidget",
                                                                      "createmwidget",
                                                                      "createrwidget",
                                                                      "openmenu",
                                                                      "delmenu",
                                                                      "addmenu",
                                                                      "selectmenu",
                                                                      "do",
                                                                      "close",
                                                                      "closeall",
                                                                      "key",
                                                                      "setvar",
                                                                      "listpick",
                                                                      "update",
                                                                      "openlist",
                                                                      "edit",
                                                                      "openedit",
                                                                      "openrow",
                                                                      "submit",
                                                                      "reset",
                                                                      "inputpick"};

QString unquote(QString piece) {
    qsizetype start = 0;
    qsizetype end = piece.size();
    // Only spaces and tabs are trimmed, before any quote is looked at: ` "a b" ` becomes `a b`.
    while (start < end && (piece[start] == ' ' || piece[start] == '\t'))
        ++start;
    while (end > start && (piece[end - 1] == ' ' || piece[end - 1] == '\t'))
        --end;
    piece = piece.mid(start, end - start);
    // A lone quote stays as it is.
    if (piece.size() > 1 && piece.startsWith('"')) {
        // The opening quote goes even without a closing one: `"abc` gives `abc`.
        piece.remove(0, 1);
        if (piece.endsWith('"'))
            piece.chop(1);
    }
    // Escaped quotes anywhere in the piece are unescaped after the outer pair is gone: `say
    // \"hi\"` becomes `say "hi"`.
    piece.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return piece;
}

}  // namespace

QString actionName(int id) {
    // Zero, negative and too large numbers give the empty text instead of indexing the array.
    if (id <= action::kNone || id > action::kLast)
        return QString();
    return QString::fromLatin1(kCommandNames[id]);
}

QStringList splitActionText(const QString& text, QChar separator) {
    QStringList pieces;
    bool insideQuotes = false;
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote after a backslash does not toggle, so it stays in the current piece; an unclosed
        // quote keeps every later separator inside the last piece.
        if (c == '"' && (i == 0 || text[i - 1] != '\\')) {
            insideQuotes = !insideQuotes;
        } else if (c == separator && !insideQuotes) {
            pieces.append(unquote(text.mid(pieceStart, i - pieceStart)));
            pieceStart = i + 1;
        }
    }
    // The trailing piece is always appended, so an empty text gives one empty piece and "a;" gives
    // "a" and "".
    pieces.append(unquote(text.mid(pieceStart)));
    return pieces;
}

ActionCommand parseCommand(const QString& piece, QStringList* warnings) {
    QStringList words = splitActionText(piece, ' ');
    // Runs of spaces and quoted "" leave empty words; removing them makes "openurl   x" give the
    // single argument "x".
    words.removeAll(QString());
    ActionCommand command;
    if (words.isEmpty())
        return command;
    // Starting at 1 keeps the empty name at index 0 from matching; the comparison is
    // case-sensitive.
    for (int id = 1; id <= action::kLast; ++id) {
        if (words.first() == QLatin1String(kCommandNames[id])) {
            command.id = id;
            command.arguments = words.mid(1);
            return command;
        }
    }
    if (warnings) {
        warnings->append(QStringLiteral("Command '%1' in configuration file not recognized!\n> %2")
                             .arg(words.first(), piece));
    }
    return command;
}

std::vector<ActionCommand> parseActions(const QString& text, QStringList* warnings) {
    std::vector<ActionCommand> commands;
    for (const QString& piece : splitActionText(text, ';'))
        commands.push_back(parseCommand(piece, warnings));
    return commands;
}
