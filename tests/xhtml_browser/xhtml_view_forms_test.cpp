// Form controls of an XHTML page on the Colour 176, changed through the phone's keys as its
// configuration routes them: texts typed in place with multi-tap, a text area through the
// input window, selects through their list menus, reset, and what the form then sends.
#include "browser/input_field.h"
#include "browser/select_group.h"
#include "core/key_codes.h"
#include "xhtml_view_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class XhtmlFormsTest : public XhtmlViewTest {
protected:
    void SetUp() override {
        XhtmlViewTest::SetUp();
        executeActions = true;
    }

    // Plays a script of space-separated steps: D, U, O, C, B for DOWN, UP, OK, CANCEL and
    // BACK; k:x types x on the PC keyboard, p:x on the keypad (multi-tap may replace it); T
    // lets the key delay run out; L:g:i chooses option i of group g in the list menu the view
    // opened and closes it; W:text (with _ for blanks) types into the input window and closes
    // it.
    void play(const QString& script) {
        for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
            const QString argument = step.mid(2);
            if (step == u"D") {
                view().onKey(keycode::kDown);
            } else if (step == u"U") {
                view().onKey(keycode::kUp);
            } else if (step == u"O") {
                view().onKey(keycode::kOk);
            } else if (step == u"C") {
                view().onKey(keycode::kCancel);
            } else if (step == u"B") {
                view().onKey(keycode::kBack);
            } else if (step == u"T") {
                tick(phone.store().getInt("phone.key.delay"));
            } else if (step.startsWith(u"k:") || step.startsWith(u"p:")) {
                view().onChar(argument.front().unicode(), step.front() == u'k');
            } else if (step.startsWith(u"L:")) {
                ASSERT_FALSE(openedLists.empty()) << "no list was opened";
                const QStringList numbers = argument.split(u':');
                const int group = numbers.value(0).toInt();
                view().layout()->selects()->chooseOption(group, numbers.value(1).toInt());
                view().selectListClosed(group);
            } else if (step.startsWith(u"W:")) {
                ASSERT_TRUE(openedField) << "the input window was not opened";
                openedField->value = QString(argument).replace(u'_', u' ');
                view().inputWindowClosed(*openedField);
            } else {
                FAIL() << "unknown step " << step.toStdString();
            }
        }
    }
    void showForm(const QByteArray& controls) {
        show("<html><body><p><form action=\"s\">" + controls + "</form></p></body></html>");
    }
};

struct ControlCase {
    const char* what;
    QByteArray controls;  // inside a GET form to s; a submit button follows them
    QString script;       // ends on the submit button
    QString query;
};

TEST_F(XhtmlFormsTest, EachControlChangesThroughKeysAndSendsItsValue) {
    const ControlCase cases[] = {
        {"a text typed in place: BACK deletes, OK accepts", "<input name=\"q\" value=\"x\"/>",
         "D O k:a k:b B k:c O D O", "q=xac"},
        {"typing on a focused text starts editing it", "<input name=\"q\" value=\"x\"/>",
         "D k:z O D O", "q=xz"},
        {"CANCEL gives the text back", "<input name=\"q\" value=\"x\"/>", "D O k:a C D O", "q=x"},
        {"multi-tap replaces the character until the delay runs out",
         "<input type=\"password\" name=\"p\"/>", "D O p:a p:a T p:a O D O", "p=aa"},
        {"a single select chosen in its list",
         "<select name=\"s\"><option value=\"1\">One"
         "</option><option value=\"2\">Two</option></select>",
         "D O L:0:1 D O", "s=2"},
        {"a multiple select adds an option of its group to the one the page chose",
         "<select name=\"m\" multiple=\"multiple\"><option selected=\"selected\">A</option>"
         "<optgroup label=\"G\"><option value=\"b\">B</option></optgroup></select>",
         "D O L:1:0 D O", "m=A,b"},
        {"a text area typed in the input window",
         "<textarea name=\"t\" rows=\"2\" cols=\"10\">old</textarea>", "D O W:new_text D O",
         "t=new+text"},
        {"controls changed and sent",
         "<input name=\"q\" value=\"x\"/><input type=\"checkbox\" name=\"c\" value=\"1\"/>"
         "<select name=\"s\"><option>A</option><option>B</option></select>"
         "<input type=\"reset\"/>",
         "D O k:y O D O D O L:0:1 D D O", "q=xy&c=1&s=B"},
        {"reset gives every control its first value back",
         "<input name=\"q\" value=\"x\"/><input type=\"checkbox\" name=\"c\" value=\"1\"/>"
         "<select name=\"s\"><option>A</option><option>B</option></select>"
         "<input type=\"reset\"/>",
         "D O k:y O D O D O L:0:1 D O D O", "q=x&s=A"},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        navigator.requests.clear();
        openedLists.clear();
        openedField.reset();
        showForm(c.controls + "<input type=\"submit\"/>");
        play(c.script);
        ASSERT_EQ(navigator.requests.size(), 1u);
        EXPECT_EQ(navigator.requests.front().address.text, "http://h/site/s?" + c.query);
    }
}

TEST_F(XhtmlFormsTest, APasswordShowsStarsButTheCharacterStillTapped) {
    showForm("<input type=\"password\" name=\"p\" value=\"ab\"/>");
    EXPECT_TRUE(view().layoutDump().contains("\"**\"")) << view().layoutDump().toStdString();
    play("D O p:c");
    EXPECT_EQ(view().editingItem(), 0);
    EXPECT_TRUE(view().layoutDump().contains("\"**c\"")) << view().layoutDump().toStdString();
    play("T");
    EXPECT_TRUE(view().layoutDump().contains("\"***\"")) << view().layoutDump().toStdString();
}

TEST_F(XhtmlFormsTest, ASelectShowsItsChosenLabelsAndATextAreaItsSize) {
    showForm(
        "<select name=\"m\" multiple=\"multiple\"><option selected=\"selected\">Red</option>"
        "<option>Green</option><option selected=\"selected\">Blue</option></select>"
        "<textarea name=\"t\" cols=\"10\" rows=\"2\">x</textarea>");
    const QString dump = view().layoutDump();
    EXPECT_TRUE(dump.contains("\"Red,Blue\"")) << dump.toStdString();
    const int charWidth = phone.store().getInt("textarea.char_width");
    const int charHeight = phone.store().getInt("textarea.char_height");
    const QRegularExpression field(QStringLiteral("field textarea -?\\d+,-?\\d+ (\\d+)x(\\d+)"));
    const QRegularExpressionMatch match = field.match(dump);
    ASSERT_TRUE(match.hasMatch()) << dump.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), 10 * charWidth);
    EXPECT_EQ(match.captured(2).toInt(), 2 * charHeight);
}

struct RefusalCase {
    const char* what;
    QByteArray input;
    bool sent;
    const char* message;
};

TEST_F(XhtmlFormsTest, AFormAHandsetWouldRefuseIsNotSentAndTheMessageSaysWhy) {
    const RefusalCase cases[] = {
        {"a value outside its format",
         "<input name=\"pin\" value=\"12a\" style=\"-wap-input-format: '4N'\"/>", false,
         "-wap-input-format '4N'"},
        {"a value of its format",
         "<input name=\"pin\" value=\"1234\" "
         "style=\"-wap-input-format: '4N'\"/>",
         true, ""},
        {"a required input left empty", "<input name=\"n\" style=\"-wap-input-required: true\"/>",
         false, "'n' is empty although its -wap-input-required is true"},
        {"a required input filled in",
         "<input name=\"n\" value=\"x\" style=\"-wap-input-required: true\"/>", true, ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        navigator.requests.clear();
        log.messages.clear();
        showForm(c.input + "<input type=\"submit\"/>");
        play("D D O");
        EXPECT_EQ(navigator.requests.size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            ASSERT_FALSE(log.messages.isEmpty());
            EXPECT_TRUE(log.messages.last().contains(QString::fromUtf8(c.message)))
                << log.messages.last().toStdString();
        }
    }
}

}  // namespace
