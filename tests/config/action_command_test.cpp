// The skin's action language: pieces, words, quotes and the command table.
#include "config/action_command.h"

#include <gtest/gtest.h>

namespace {

// The commands of a text as "name(arg|arg)" joined by "; ", unknown ones as "?".
QString describe(const std::vector<ActionCommand>& commands) {
    QStringList out;
    for (const ActionCommand& command : commands) {
        const QString name = command.id == 0 ? QStringLiteral("?") : actionName(command.id);
        out << name + "(" + command.arguments.join('|') + ")";
    }
    return out.join("; ");
}

TEST(ActionCommandTest, TextsBecomeCommandsWithTheirArguments) {
    const struct {
        const char* text;
        const char* commands;
    } cases[] = {
        {"openmenu Options", "openmenu(Options)"},
        {"closeall; do PICK_3", "closeall(); do(PICK_3)"},
        {"createlwidget \"Go back\" prev", "createlwidget(Go back|prev)"},
        {"setvar x \"a;b\"", "setvar(x|a;b)"},
        {"setvar x \"\"", "setvar(x)"},
        {" \t setvar \t x   1 \t;  prev ", "setvar(x|1); prev()"},
        {"prev;;reload", "prev(); ?(); reload()"},
        {"reload;", "reload(); ?()"},
        {"", "?()"},
        {" ; ;", "?(); ?(); ?()"},
        {"key OK", "key(OK)"},
        {"addmenu Options -1 \"LABEL\" \"do x\"", "addmenu(Options|-1|LABEL|do x)"},
        // A piece ending in a quoted word loses that word's quotes one level at a time.
        {"\"setvar x \\\"y\\\"\"", "setvar(x|y)"},
        {"inputpick", "inputpick()"},
    };
    for (const auto& c : cases) {
        QStringList warnings;
        EXPECT_EQ(describe(parseActions(QString::fromUtf8(c.text), &warnings)), c.commands)
            << c.text;
        EXPECT_TRUE(warnings.isEmpty()) << c.text << warnings.join('\n').toStdString();
    }
}

TEST(ActionCommandTest, EveryNameOfTheTableIsKnownAtItsPlace) {
    EXPECT_TRUE(actionName(0).isEmpty());
    EXPECT_TRUE(actionName(29).isEmpty());
    for (int id = 1; id <= action::kLast; ++id) {
        const ActionCommand command = parseCommand(actionName(id) + " a");
        EXPECT_EQ(command.id, id);
        EXPECT_EQ(command.arguments, QStringList{"a"});
    }
    EXPECT_EQ(actionName(action::kReload), "reload");
    EXPECT_EQ(actionName(action::kKey), "key");
    EXPECT_EQ(actionName(action::kInputPick), "inputpick");
}

TEST(ActionCommandTest, UnknownNamesWarnAndTheRestStillParses) {
    QStringList warnings;
    const auto commands = parseActions("Openmenu m; prev; frob \"x y\"", &warnings);
    EXPECT_EQ(describe(commands), "?(); prev(); ?()");
    EXPECT_EQ(warnings, (QStringList{"Command 'Openmenu' in configuration file not "
                                     "recognized!\n> Openmenu m",
                                     "Command 'frob' in configuration file not "
                                     "recognized!\n> frob \"x y\""}));
}

TEST(ActionCommandTest, SplittingKeepsQuotedSeparatorsAndUnquotesPieces) {
    EXPECT_EQ(splitActionText("a \"b c\" d", ' '), (QStringList{"a", "b c", "d"}));
    EXPECT_EQ(splitActionText("a;", ';'), (QStringList{"a", ""}));
    EXPECT_EQ(splitActionText("\"a\\\"b\"", ';'), QStringList{"a\"b"});
    EXPECT_EQ(splitActionText("\"", ';'), QStringList{"\""});
    EXPECT_EQ(splitActionText("x \\\"y z\\\"", ' '), (QStringList{"x", "\"y", "z\""}));
}

}  // namespace
