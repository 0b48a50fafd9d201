/*
 * Tests the dialog that shows and edits the pending HTTP request: headers split into a permanent
 * list kept with the device and a temporary list for this request, the method, location and body,
 * and query variables encoded in a chosen code page. Nested dialogs are answered by
 * ModalDialogAnswer objects scoped around each call that opens one, with a callback that fills in
 * and closes it. Also covered are which header names and values may be sent, how device headers
 * are stored in the config store, and, through the main frame, that a cancelled dialog changes
 * nothing while an accepted one is sent once and only its permanent headers outlive the next load.
 */
#include "app/command_ids.h"
#include "app/name_value_dialog.h"
#include "app/request_properties_dialog.h"
#include "config/device_headers.h"
#include "loopback_http_server.h"
#include "main_frame_fixture.h"
#include "modal_dialog_answer.h"
#include "net/encodings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Maps a code page number such as 65001 or 1252 to its index in the encoding list, the form the
// dialog's constructor and its encoding box take.
int indexOf(int codePage) {
    return indexOfCodePage(codePage);
}

// Item texts of a list in order, so a whole list is compared in one assertion; headers show as
// "Name: value".
QStringList rows(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Answers the next "Edit header" or "Edit query variable" dialog with these texts.
void fillNameValue(NameValueDialog& dialog, const QString& name, const QString& value,
                   bool checked = false) {
    dialog.nameEdit().setText(name);
    dialog.valueEdit().setText(value);
    // Only the header dialog has the check box (the query variable dialog has none, as a test
    // below asserts); checking it makes the header permanent.
    if (dialog.checkBox())
        dialog.checkBox()->setChecked(checked);
    // accept() closes the dialog as OK, so the add or edit that opened it takes the texts.
    dialog.accept();
}

// A POST with one temporary header and a percent-encoded body, which the first test expects
// decoded into the variables a=é and b=2 under UTF-8.
NavigationRequest postRequest() {
    NavigationRequest request;
    request.method = kPostMethod;
    request.address = Url::parse("http://h/form.wml");
    request.headerNames = {"X-A"};
    request.headerValues = {"1"};
    request.body = "a=%c3%a9&b=2";
    return request;
}

TEST(RequestPropertiesDialogTest, ShowsTheRequestAndHandsItBackAsEdited) {
    // The second argument is the permanent header list; index of 65001 selects UTF-8 for decoding
    // the body.
    RequestPropertiesDialog dialog(postRequest(), {{"User-Agent", "Z/1"}}, indexOf(65001), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "HTTP request properties");
    EXPECT_EQ(rows(dialog.permanentList()), QStringList{"User-Agent: Z/1"});
    EXPECT_EQ(rows(dialog.temporaryList()), QStringList{"X-A: 1"});
    EXPECT_EQ(dialog.methodBox().currentText(), "POST");
    EXPECT_EQ(dialog.locationEdit().text(), "http://h/form.wml");
    const QueryVariables fromBody = {{"a", "é"}, {"b", "2"}};
    EXPECT_EQ(dialog.variables(), fromBody);
    // 12 is the byte count of a=%c3%a9&b=2 in its encoded form, not of the decoded text.
    EXPECT_EQ(dialog.contentLengthLabel().text(), "Content-Length: 12");
    EXPECT_TRUE(dialog.contentLengthLabel().isEnabled());
    EXPECT_EQ(dialog.request().body, "a=%c3%a9&b=2");
    EXPECT_EQ(dialog.request().method, kPostMethod);

    dialog.methodBox().setCurrentText("GET");
    dialog.locationEdit().setText("  http://h/other.wml#c  ");
    // Switching to GET disables the Content-Length label at once; request() then has no body, and
    // the location comes back trimmed of the spaces but with its fragment.
    EXPECT_FALSE(dialog.contentLengthLabel().isEnabled());
    const NavigationRequest edited = dialog.request();
    EXPECT_EQ(edited.method, kGetMethod);
    EXPECT_TRUE(edited.body.isEmpty());
    // The temporary header survives the edit of method and location unchanged.
    EXPECT_EQ(edited.address.text, "http://h/other.wml#c");
    EXPECT_EQ(edited.headerNames, QStringList{"X-A"});
    EXPECT_EQ(edited.headerValues, QStringList{"1"});
}

// Under GET the encoded variable replaces the location's query and keeps the fragment #c; under
// POST it becomes the body and the location keeps ?old=1. In UTF-8 ü and € take two and three
// escaped bytes, in windows-1252 one each, and a space is written as '+'.
TEST(RequestPropertiesDialogTest, VariablesGoIntoTheMethodsQueryInTheChosenEncoding) {
    const struct {
        const char* method;
        int codePage;
        const char* query;
        const char* location;
        const char* body;
    } cases[] = {
        {"GET", 65001, "city=Z%c3%bcrich+%e2%82%ac", "http://h/f?city=Z%c3%bcrich+%e2%82%ac#c", ""},
        {"GET", 1252, "city=Z%fcrich+%80", "http://h/f?city=Z%fcrich+%80#c", ""},
        {"POST", 65001, "city=Z%c3%bcrich+%e2%82%ac", "http://h/f?old=1#c",
         "city=Z%c3%bcrich+%e2%82%ac"},
        {"POST", 1252, "city=Z%fcrich+%80", "http://h/f?old=1#c", "city=Z%fcrich+%80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.codePage));
        NavigationRequest request;
        request.address = Url::parse("http://h/f?old=1#c");
        RequestPropertiesDialog dialog(request, {}, indexOf(c.codePage), nullptr);
        // The method is set before the query is decoded and before encoding, since both cases
        // start from the same location.
        dialog.methodBox().setCurrentText(c.method);
        dialog.decodeQuery();
        // One delete after decoding must leave the variable list empty, so the added variable is
        // the only one encoded.
        dialog.deleteVariable();
        ASSERT_TRUE(dialog.variables().empty());
        {
            ModalDialogAnswer<NameValueDialog> answer([](NameValueDialog& edit) {
                EXPECT_EQ(edit.windowTitle(), "Edit query variable");
                // The query variable dialog has no check box: a variable cannot be made permanent.
                EXPECT_EQ(edit.checkBox(), nullptr);
                fillNameValue(edit, "city", "Zürich €");
            });
            dialog.addVariable();
        }
        // encodeVariables writes the query into the location or the body, depending on the method.
        dialog.encodeVariables();
        EXPECT_EQ(dialog.locationEdit().text(), c.location);
        EXPECT_EQ(dialog.bodyEdit().toPlainText(), c.body);
        EXPECT_EQ(dialog.request().body, c.body);
        // Content-Length counts the bytes of the body, so the GET cases read 0 and the POST cases
        // the length of the escaped query.
        EXPECT_EQ(dialog.contentLengthLabel().text(),
                  QStringLiteral("Content-Length: %1").arg(qstrlen(c.body)));

        // Removing the variable and decoding again must give back exactly the typed text, so the
        // encoding round-trips in both code pages.
        dialog.deleteVariable();
        dialog.decodeQuery();
        const QueryVariables decoded = {{"city", "Zürich €"}};
        EXPECT_EQ(dialog.variables(), decoded);
        // encodeQueryVariables gives the same query outside the dialog, for the same code page.
        EXPECT_EQ(encodeQueryVariables(decoded, c.codePage), c.query);
    }
}

TEST(RequestPropertiesDialogTest, HeadersMoveBetweenListsAndDeletingAsksFirst) {
    // Questions go to notices while scoped lives, and each is answered from notices.answers, so
    // deleting needs no user.
    RecordingNotifier notices;
    ScopedNotifier scoped(&notices);
    // An empty request and encoding index 0; only the permanent list starts filled.
    RequestPropertiesDialog dialog({}, {{"User-Agent", "Z/1"}}, 0, nullptr);
    {
        ModalDialogAnswer<NameValueDialog> answer([](NameValueDialog& edit) {
            EXPECT_EQ(edit.windowTitle(), "Edit header");
            // A name containing ':' leaves OK disabled until the valid name is filled in.
            edit.nameEdit().setText("X:Y");
            EXPECT_FALSE(edit.okButton().isEnabled());
            fillNameValue(edit, "X-Trace", "on");
        });
        dialog.addHeader();
    }
    EXPECT_EQ(rows(dialog.temporaryList()), QStringList{"X-Trace: on"});
    {
        ModalDialogAnswer<NameValueDialog> answer([](NameValueDialog& edit) {
            // A temporary header opens unchecked; checking it moves the header out of the
            // temporary list to the end of the permanent one.
            EXPECT_FALSE(edit.checkBox()->isChecked());
            fillNameValue(edit, "X-Trace", "always", true);
        });
        dialog.editHeader();
    }
    EXPECT_TRUE(rows(dialog.temporaryList()).isEmpty());
    EXPECT_EQ(rows(dialog.permanentList()), (QStringList{"User-Agent: Z/1", "X-Trace: always"}));

    dialog.permanentList().setCurrentRow(0);
    // The first number of each answer is the index of the button chosen in the Yes/No order
    // checked below: No at the first question, Yes at the second.
    notices.answers = {{1, false}, {0, false}};
    dialog.deleteHeader();
    EXPECT_EQ(dialog.permanentHeaders().size(), 2u) << "No keeps the header";
    dialog.deleteHeader();
    ASSERT_EQ(notices.questions.size(), 2u);
    EXPECT_EQ(notices.questions[0].notice.caption, "Delete header");
    EXPECT_EQ(notices.questions[0].notice.text,
              "You are deleting HTTP header 'User-Agent'. Are you sure?");
    EXPECT_EQ(notices.questions[0].answers, (QStringList{"Yes", "No"}));
    const HeaderList left = {{"X-Trace", "always"}};
    EXPECT_EQ(dialog.permanentHeaders(), left);
}

// A header is refused when its name is empty or holds a space, ':' or a line break, or when its
// value holds a line break, so one header can never become two request lines; commas, slashes,
// '*', ';' and quotes are allowed.
TEST(RequestPropertiesDialogTest, OnlyHeadersThatStayOneLineAreAccepted) {
    const struct {
        const char* name;
        const char* value;
        bool sendable;
    } cases[] = {
        {"X-Trace", "on", true},
        {"Accept", "text/vnd.wap.wml, */*;q=0.1", true},
        {"x-wap-profile", "\"http://h/p.rdf\"", true},
        {"", "v", false},
        {"Two words", "v", false},
        {"X:Y", "v", false},
        {"X\nY", "v", false},
        {"X-Ok", "a\r\nX-Injected: 1", false},
        {"X-Ok", "a\nb", false},
    };
    for (const auto& [name, value, sendable] : cases)
        EXPECT_EQ(isSendableHeader(name, value), sendable) << name << " / " << value;
}

// Writing a shorter list must leave no trace of the old third entry; names are stored from index 0
// under http.header.<index>.attr.
TEST(DeviceHeadersTest, ShorterListReadsBackExactly) {
    ConfigStore device;
    writeDeviceHeaders(device, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    const HeaderList shorter = {{"B", "2"}};
    writeDeviceHeaders(device, shorter);
    EXPECT_EQ(readDeviceHeaders(device), shorter);
    EXPECT_EQ(device.getString("http.header.0.attr"), "B");
}

// The changes made before reject() (cleared permanent list, POST, a body) must reach neither the
// session's request nor the device's stored headers.
TEST_F(MainFrameTest, CancelledRequestPropertiesKeepTheRequestAndTheDevice) {
    makeFrame();
    frame->addressBar().box()->setEditText("http://wap.example.org/a.wml");
    const HeaderList deviceHeaders = readDeviceHeaders(session.phone().store());
    QAction* button = nullptr;
    // The button is found by the command id in its data, not by its text.
    for (QAction* action : frame->addressBar().actions()) {
        if (action->data().toInt() == command::RequestProperties)
            button = action;
    }
    ASSERT_NE(button, nullptr) << "the address bar has no request-properties button";
    {
        ModalDialogAnswer<RequestPropertiesDialog> answer([](RequestPropertiesDialog& dialog) {
            EXPECT_EQ(dialog.locationEdit().text(), "http://wap.example.org/a.wml");
            dialog.permanentList().clear();
            dialog.methodBox().setCurrentText("POST");
            dialog.bodyEdit().setPlainText("x=1");
            dialog.reject();
        });
        button->trigger();
    }
    EXPECT_EQ(session.request().method, kGetMethod);
    EXPECT_TRUE(session.request().body.isEmpty());
    EXPECT_EQ(readDeviceHeaders(session.phone().store()), deviceHeaders);
}

TEST_F(MainFrameTest, EditedPostReachesTheServerAndOnlyThePermanentHeaderStays) {
    LoopbackHttpServer server;
    server.add("/form", "HTTP/1.1 200 OK\r\nContent-Type: text/vnd.wap.wml\r\nContent-Length: " +
                            QByteArray::number(kDeck.size()) + "\r\n\r\n" + kDeck);
    makeFrame();
    // The new permanent header is appended, so it is expected at this count as its index.
    const int deviceHeaders = int(readDeviceHeaders(session.phone().store()).size());
    frame->addressBar().box()->setEditText(server.address("/form"));
    {
        ModalDialogAnswer<RequestPropertiesDialog> answer([&](RequestPropertiesDialog& dialog) {
            dialog.methodBox().setCurrentText("POST");
            // With windows-1252 chosen, é in the typed body is sent as one byte, giving q=1&r=é a
            // Content-Length of 7.
            dialog.encodingBox().setCurrentIndex(indexOf(1252));
            dialog.bodyEdit().setPlainText("q=1&r=é");
            const struct {
                const char* name;
                const char* value;
                bool permanent;
            } headers[] = {{"X-Temp", "t", false}, {"X-Device", "d", true}};
            for (const auto& header : headers) {
                ModalDialogAnswer<NameValueDialog> answerHeader([&header](NameValueDialog& edit) {
                    fillNameValue(edit, header.name, header.value, header.permanent);
                });
                dialog.addHeader();
            }
            dialog.accept();
        });
        // runCommand opens the dialog as the button would, and the callback above answers it.
        frame->runCommand(command::RequestProperties);
    }
    EXPECT_EQ(session.phone().store().getStringAt("http.header.%d.attr", deviceHeaders),
              "X-Device");

    int finished = 0;
    // Counts finished loads, so each visit below waits for its own.
    QObject::connect(&session, &Session::loadFinished, [&finished] { ++finished; });
    showFrame();
    // Return in the address box loads the address with the edited request.
    QTest::keyClick(frame->addressBar().box(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }));
    ASSERT_EQ(server.requestsFor("/form"), 1);
    const QByteArray posted = server.lastRequest();
    EXPECT_TRUE(posted.startsWith("POST /form ")) << posted.constData();
    EXPECT_TRUE(posted.contains("\r\nX-Temp: t\r\n"));
    EXPECT_TRUE(posted.contains("\r\nX-Device: d\r\n"));
    EXPECT_TRUE(posted.contains("\r\nContent-Length: 7\r\n"));
    // The body ends in the single windows-1252 byte for é, not its two UTF-8 bytes.
    EXPECT_TRUE(posted.endsWith("\r\n\r\nq=1&r=\xe9"));

    // A shown page resets the request: the next visit is a plain GET with the device's headers.
    typeAddressAndPressEnter(server.address("/form"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }));
    ASSERT_EQ(server.requestsFor("/form"), 2);
    const QByteArray plain = server.lastRequest();
    EXPECT_TRUE(plain.startsWith("GET /form ")) << plain.constData();
    EXPECT_TRUE(plain.contains("\r\nX-Device: d\r\n"));
    EXPECT_FALSE(plain.contains("X-Temp"));
}

}  // namespace
