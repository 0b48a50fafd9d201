#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The commands of the skin's action language; the numbers are their places in the table.
namespace action {
inline constexpr int kNone = 0;
inline constexpr int kReload = 1;
inline constexpr int kOpenUrl = 2;
inline constexpr int kPrev = 3;
inline constexpr int kRefresh = 4;
inline constexpr int kSetLeftWidget = 5;
inline constexpr int kSetMiddleWidget = 6;
inline constexpr int kSetRightWidget = 7;
inline constexpr int kCreateLeftWidget = 8;
inline constexpr int kCreateMiddleWidget = 9;
inline constexpr int kCreateRightWidget = 10;
inline constexpr int kOpenMenu = 11;
inline constexpr int kDeleteMenu = 12;
inline constexpr int kAddMenu = 13;
inline constexpr int kSelectMenu = 14;
inline constexpr int kDo = 15;
inline constexpr int kClose = 16;
inline constexpr int kCloseAll = 17;
inline constexpr int kKey = 18;
inline constexpr int kSetVar = 19;
inline constexpr int kListPick = 20;
inline constexpr int kUpdate = 21;
inline constexpr int kOpenList = 22;
inline constexpr int kEdit = 23;
inline constexpr int kOpenEdit = 24;
inline constexpr int kOpenRow = 25;
inline constexpr int kSubmit = 26;
inline constexpr int kReset = 27;
inline constexpr int kInputPick = 28;
inline constexpr int kLast = kInputPick;
}  // namespace action

// One command of an action text: its number (0 for an empty or unknown command) and the
// words after its name, none of them empty.
struct ActionCommand {
    int id = action::kNone;
    QStringList arguments;

    // The argument at index, or the empty text when there are fewer.
    QString argument(int index) const { return arguments.value(index); }
    bool operator==(const ActionCommand&) const = default;
};

// The name of a command number (empty for 0 and numbers outside the table).
QString actionName(int id);

// Splits text at separator outside double quotes and unquotes every piece (blanks at both
// ends, one enclosing pair of quotes, escaped quotes). A text always gives one piece or more.
QStringList splitActionText(const QString& text, QChar separator);

// One command of a piece of an action text. An unknown name gives command 0; the warning for
// it is appended to warnings when given.
ActionCommand parseCommand(const QString& piece, QStringList* warnings = nullptr);
// The commands of an action text separated by ';', unknown ones included as command 0.
std::vector<ActionCommand> parseActions(const QString& text, QStringList* warnings = nullptr);
