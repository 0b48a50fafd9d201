// Form controls on a card: selects, options and inputs, their values and variables, editing
// in place, access keys and hostile sizes.
#include "browser/input_field.h"
#include "browser/select_group.h"
#include "browser_fixture.h"
#include "core/key_codes.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const SelectGroups& selects(const BrowserFixture& f) {
    return *f.browser->cardState().selects;
}

QString variable(const BrowserFixture& f, const char* name) {
    return f.browser->context().getVariable(QString::fromLatin1(name));
}

// A select of three options a, b, c (labels A, B, C) with the given attributes.
QByteArray selectDeck(const QByteArray& attributes) {
    return oneCardDeck("<p><select " + attributes +
                       "><option value=\"a\">A</option><option value=\"b\">B</option>"
                       "<option value=\"c\">C</option></select></p>");
}

TEST(FormSelects, InitialChoiceFollowsVariablesAndAttributes) {
    const struct {
        const char* attributes;
        const char* presetName;  // variable set before the card shows
        const char* presetValue;
        const char* labels;
        const char* value;  // of $(s) afterwards
    } cases[] = {
        // A multiple value from the variable shows both labels on the button.
        {"name=\"s\" multiple=\"true\"", "s", "b;c", "B,C", "b;c"},
        // A single select's value is one value, never split.
        {"name=\"s\" value=\"a;c\"", "", "", "A", "a"},
        {"name=\"s\" value=\"c\"", "", "", "C", "c"},
        // Nothing matches: a single select takes its first option into the variable.
        {"name=\"s\"", "", "", "A", "a"},
        {"name=\"s\" value=\"zz\"", "", "", "A", "a"},
        // A multiple select chooses nothing by itself.
        {"name=\"s\" multiple=\"true\"", "", "", "", ""},
        // The variable wins over the attribute.
        {"name=\"s\" value=\"a\"", "s", "b", "B", "b"},
        // Indexes: the index variable first, then ivalue, then the values.
        {"name=\"s\" iname=\"i\" ivalue=\"3\" value=\"a\"", "", "", "C", "c"},
        {"name=\"s\" iname=\"i\" ivalue=\"3\"", "i", "2", "B", "b"},
        {"name=\"s\" iname=\"i\" multiple=\"true\" ivalue=\"1;3\"", "", "", "A,C", "a;c"},
        {"name=\"s\" iname=\"i\" ivalue=\"9\" value=\"b\"", "", "", "B", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        BrowserFixture f(1);  // selects are menu buttons here
        if (*c.presetName) {
            f.browser->context().setVariable(c.presetName, c.presetValue);
        }
        ASSERT_TRUE(f.show(selectDeck(c.attributes)));
        EXPECT_EQ(selects(f).selectLabels(0), c.labels);
        EXPECT_EQ(variable(f, "s"), c.value);
        EXPECT_TRUE(f.rowTexts().contains(QString("[%1]").arg(c.labels))) << qPrintable(f.dump());
    }
}

TEST(FormSelects, TheLaterOfTwoMatchingOptionsIsChosen) {
    BrowserFixture f(1);
    ASSERT_TRUE(
        f.show(oneCardDeck("<p><select name=\"s\" value=\"x\">"
                           "<option value=\"x\">First</option><option value=\"y\">Y</option>"
                           "<option value=\"x\">Second</option></select></p>")));
    EXPECT_EQ(selects(f).selectLabels(0), "Second");
    EXPECT_EQ(variable(f, "s"), "x");
    EXPECT_EQ(f.browser->cardAsText().trimmed(), "[Second]");
}

TEST(FormSelects, IndexVariableFollowsTheChoice) {
    BrowserFixture f(1);
    ASSERT_TRUE(f.show(selectDeck("name=\"s\" iname=\"i\" multiple=\"true\" value=\"a;c\"")));
    EXPECT_EQ(variable(f, "i"), "1;3");
}

TEST(FormSelects, ChoosingFollowsTheSelectKind) {
    SelectGroups groups;
    SelectGroup single;
    single.root = -1;
    for (const char* value : {"a", "b", ""}) {
        single.entries.push_back(OptionEntry{value, value, {}, false, -1});
    }
    SelectGroup multiple = single;
    multiple.multiple = true;
    const int s = groups.add(single);
    const int m = groups.add(multiple);
    groups.chooseOption(s, 0);
    groups.chooseOption(s, 1);
    EXPECT_EQ(groups[s].value, "b");
    groups.chooseOption(m, 0);
    groups.chooseOption(m, 1);
    groups.chooseOption(m, 2);  // an empty value is left out of the value
    EXPECT_EQ(groups[m].value, "a;b");
    EXPECT_EQ(groups.selectIndexes(m), "1;2;3");
    // Choosing twice in a multiple select leaves the option unselected.
    groups.chooseOption(m, 0);
    EXPECT_EQ(groups[m].value, "b");
    EXPECT_FALSE(groups[m].entries[0].selected);
    // Out of range and group entries change nothing.
    groups.chooseOption(m, 7);
    groups.chooseOption(9, 0);
    EXPECT_EQ(groups[m].value, "b");
}

TEST(FormSelects, InlineOptionsArePickedOnTheCard) {
    BrowserFixture f(2);  // options on the card with radio looks
    ASSERT_TRUE(f.show(oneCardDeck(
        "<p><select name=\"s\" title=\"Pick\"><option value=\"a\">A</option>"
        "<optgroup title=\"More\"><option value=\"b\">B</option></optgroup></select></p>")));
    EXPECT_TRUE(f.rowTexts().contains("[title Pick]")) << qPrintable(f.rowTexts());
    EXPECT_TRUE(f.rowTexts().contains("[title More]")) << qPrintable(f.rowTexts());
    EXPECT_EQ(variable(f, "s"), "a");
    f.browser->focusNext();  // to option B
    ASSERT_EQ(f.browser->cardState().focusedItem, 1);
    f.browser->runCommand(ActionCommand{action::kListPick, {}});
    EXPECT_EQ(variable(f, "s"), "b");
    EXPECT_EQ(f.browser->cardState().focusedItem, 1);
    EXPECT_TRUE(f.browser->cardState().items[1].drawnFocused);
    // The picked option now has the set look's actions; the other the plain one's.
    EXPECT_EQ(selects(f).selectLabels(0), "B");
}

TEST(FormSelects, AnOnpickTaskRunsWhenItsOptionIsPicked) {
    BrowserFixture f(2);
    ASSERT_TRUE(f.show(oneCardDeck(
        "<p><select name=\"s\"><option value=\"a\">A</option>"
        "<option value=\"b\" onpick=\"#next\">B</option>"
        "<option value=\"c\"><onevent type=\"onpick\"><go href=\"#third\"/></onevent>C</option>"
        "</select></p>")));
    const auto& tasks = f.browser->cardState().doTasks;
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].name, "PICK_0");
    EXPECT_EQ(tasks[0].href, "#next");
    EXPECT_EQ(tasks[1].name, "PICK_1");
    EXPECT_EQ(tasks[1].href, "#third");
    f.browser->focusNext();
    f.actions.clear();
    f.browser->runCommand(ActionCommand{action::kListPick, {}});
    EXPECT_EQ(variable(f, "s"), "b");
    EXPECT_TRUE(f.actions.contains("closeall; do PICK_0")) << qPrintable(f.actions.join('|'));
}

TEST(FormInputs, ValueComesFromTheVariableFirst) {
    BrowserFixture f(0);  // inputs as frames
    f.browser->context().setVariable("n", "kept");
    ASSERT_TRUE(
        f.show(oneCardDeck("<p><input name=\"n\" value=\"ignored\"/>"
                           "<input name=\"m\" value=\"given\"/>"
                           "<input name=\"p\" type=\"password\" value=\"abc\"/></p>")));
    EXPECT_EQ(variable(f, "n"), "kept");
    EXPECT_EQ(variable(f, "m"), "given");
    const QString rows = f.rowTexts();
    EXPECT_TRUE(rows.contains("[kept]")) << qPrintable(rows);
    EXPECT_TRUE(rows.contains("[given]")) << qPrintable(rows);
    EXPECT_TRUE(rows.contains("[***]")) << qPrintable(rows);
    EXPECT_FALSE(rows.contains("ignored"));
    // Copied text shows the fields as they are.
    EXPECT_TRUE(f.browser->cardAsText().contains("[kept][given][***]"))
        << qPrintable(f.browser->cardAsText());
}

InputField editedField(const QString& value, int mode = 0) {
    InputField field;
    field.value = value;
    field.style.mode = mode;
    field.startEditing();
    return field;
}

TEST(FormInputs, EditingKeys) {
    using namespace keycode;
    const struct {
        const char* start;
        int mode;
        std::vector<int> codes;  // named keys, or characters from 32 up
        const char* buffer;
        const char* value;
        bool active;
    } cases[] = {
        {"ab", 0, {'c', kOk}, "abc", "abc", false},
        {"ab", 0, {'c', kCancel}, "ab", "ab", false},
        {"ab", 0, {kBack, kOk}, "a", "a", false},
        {"ab", 0, {kLeft, kLeft, 'x', kRight, kSpace, kOk}, "xa b", "xa b", false},
        {"ab", 0, {kLeft, kLeft, kLeft, kBack, kRight, kRight, kRight, 'c'}, "abc", "ab", true},
        // UP and DOWN accept only with mode 0x200.
        {"ab", 0, {'c', kDown}, "abc", "ab", true},
        {"ab", 0x200, {'c', kUp}, "abc", "abc", false},
        // Mode 0x1 refuses to accept or cancel an empty buffer.
        {"a", 0x1, {kBack, kOk, kCancel}, "", "a", true},
        {"a", 0, {kBack, kOk}, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " mode " << c.mode);
        InputField field = editedField(c.start, c.mode);
        for (int code : c.codes) {
            if (code >= 32) {
                field.fieldChar(code);
                field.commitPending();
            } else {
                field.fieldKey(code);
            }
        }
        EXPECT_EQ(field.editBuffer, c.buffer);
        EXPECT_EQ(field.value, c.value);
        EXPECT_EQ(field.active, c.active);
    }
}

TEST(FormInputs, PendingCharactersAndPasswords) {
    InputField field = editedField("");
    field.password = true;
    field.fieldChar('a');
    field.commitPending();
    field.fieldChar('b');
    EXPECT_EQ(field.shownText(), "*b");  // the pending character shows
    field.fieldChar('c');                // multi-tap replaces it
    EXPECT_EQ(field.editBuffer, "ac");
    field.commitPending();
    EXPECT_EQ(field.shownText(), "**");
    // At its maxlength with mode 0x4 a character replaces the one before the cursor, and is
    // dropped at the start.
    InputField full = editedField("xy", InputFieldStyle::kReplaceAtMaxLength);
    full.maxLength = 2;
    full.fieldChar('z');
    full.commitPending();
    EXPECT_EQ(full.editBuffer, "xz");
    full.fieldKey(keycode::kLeft);
    full.fieldKey(keycode::kLeft);
    full.fieldChar('w');
    EXPECT_EQ(full.editBuffer, "xz");
}

TEST(FormInputs, InlineEditingThroughTheBrowser) {
    BrowserFixture f(1);  // inline fields, mode 0x300
    WmlPhoneHooks hooks;
    hooks.runAction = [&f](const QString& action) { f.actions.append(action); };
    // The keypad's key 2.
    hooks.sameKey = [](int a, int b) {
        const QString key = QStringLiteral("2abc");
        return key.contains(QChar(a)) ? key.contains(QChar(b)) : a == b;
    };
    f.browser->setPhoneHooks(hooks);
    ASSERT_TRUE(f.show(oneCardDeck("<p><input name=\"n\" value=\"ab\"/></p>")));
    // A typed character activates the field (mode 0x100): its click action starts editing.
    f.browser->onChar('c', true);
    EXPECT_TRUE(f.actions.contains("edit")) << qPrintable(f.actions.join('|'));
    f.browser->runCommand(ActionCommand{action::kEdit, {}});
    ASSERT_EQ(f.browser->editingItem(), 0);
    f.browser->onChar('c', true);
    f.browser->onKey(keycode::kLeft);
    f.browser->onKey(keycode::kBack);
    EXPECT_EQ(variable(f, "n"), "ab");  // nothing reaches the variable while editing
    f.browser->onKey(keycode::kDown);   // mode 0x200: accepts
    EXPECT_EQ(f.browser->editingItem(), -1);
    EXPECT_EQ(variable(f, "n"), "ac");
    // Keypad characters of one key within the key delay replace each other; after the delay,
    // or from the keyboard, they add.
    f.browser->runCommand(ActionCommand{action::kEdit, {}});
    for (int code : {'2', 'a', 'b'}) {
        f.browser->onChar(code, false);
    }
    for (int i = 0; i < 10; ++i) {
        f.browser->onTick();
    }
    f.browser->onChar('2', false);
    f.browser->onChar('d', false);  // another key: '2' stays
    f.browser->onKey(keycode::kOk);
    EXPECT_EQ(variable(f, "n"), "acb2d");
    f.browser->runCommand(ActionCommand{action::kEdit, {}});
    for (int code : {'2', '2', '2'}) {
        f.browser->onChar(code, true);
    }
    EXPECT_EQ(f.browser->cardState().fields[0]->editBuffer, "acb2d222");
    f.browser->onKey(keycode::kCancel);
    EXPECT_EQ(variable(f, "n"), "acb2d");
}

TEST(FormInputs, AValueOutsideItsFormatIsReported) {
    EXPECT_TRUE(matchesFormat("NNN", "123"));
    EXPECT_FALSE(matchesFormat("NNN", "12a"));
    EXPECT_FALSE(matchesFormat("NNN", "12"));
    EXPECT_TRUE(matchesFormat("*N", ""));
    EXPECT_TRUE(matchesFormat("A\\-3N", "B-12"));
    EXPECT_FALSE(matchesFormat("A\\-3N", "b-12"));
    EXPECT_FALSE(matchesFormat("2a", "abc"));
    EXPECT_TRUE(matchesFormat("XXm", "AB?"));
    EXPECT_FALSE(matchesFormat("XXm", "AB"));
    MessageLines messages;
    BrowserFixture f(1);
    ASSERT_TRUE(f.show(oneCardDeck("<p><input name=\"pin\" format=\"4N\"/></p>")));
    f.browser->runCommand(ActionCommand{action::kEdit, {}});
    f.browser->onChar('x', true);
    f.browser->onKey(keycode::kOk);
    EXPECT_EQ(variable(f, "pin"), "x");  // typing is not restricted
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].contains("'pin'")) << qPrintable(messages.lines[0]);
    EXPECT_TRUE(messages.lines[0].contains("'4N'")) << qPrintable(messages.lines[0]);
}

TEST(FormKeys, AnAccessKeyRunsItsOwnLink) {
    BrowserFixture f(1);
    ASSERT_TRUE(
        f.show(oneCardDeck("<p><a href=\"#one\">One</a><br/>"
                           "<a href=\"#two\" accesskey=\"5\">Two</a></p>")));
    ASSERT_EQ(f.browser->cardState().pendingTask.href, "#one");
    f.actions.clear();
    f.browser->onChar('5', true);
    EXPECT_EQ(f.browser->cardState().focusedItem, 1);
    EXPECT_EQ(f.browser->cardState().pendingTask.href, "#two");
    EXPECT_TRUE(f.actions.contains("openurl")) << qPrintable(f.actions.join('|'));
}

TEST(FormBounds, HostileSizesStayBounded) {
    QByteArray options;
    for (int i = 0; i < 10000; ++i) {
        options += "<option value=\"v" + QByteArray::number(i) + "\">Option</option>";
    }
    QByteArray nested;
    for (int i = 0; i < 1000; ++i) {
        nested += "<optgroup title=\"g\">";
    }
    nested += "<option value=\"deep\">Deep</option>";
    for (int i = 0; i < 1000; ++i) {
        nested += "</optgroup>";
    }
    for (int device : {0, 1, 2}) {
        SCOPED_TRACE(device);
        BrowserFixture f(device);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(f.show(oneCardDeck("<p><select name=\"s\" multiple=\"true\">" + options +
                                       "</select><select name=\"d\" value=\"deep\">" + nested +
                                       "</select><input name=\"n\" maxlength=\"1000000\"/></p>")));
        EXPECT_EQ(selects(f).count(), 1002);
        EXPECT_EQ(variable(f, "d"), "deep");
        InputField& field = *f.browser->cardState().fields[0];
        EXPECT_EQ(field.maxLength, 1000000);
        field.startEditing();
        field.editBuffer = QString(InputField::kMaxLength - 5, u'x');
        field.cursor = int(field.editBuffer.size());
        for (int i = 0; i < 10; ++i) {
            field.fieldChar('x');
            field.commitPending();
        }
        EXPECT_EQ(field.editBuffer.size(), InputField::kMaxLength);
        EXPECT_GT(field.boxSize().width(), 0);
        EXPECT_LT(clock.elapsed(), 20000);
    }
}

}  // namespace
