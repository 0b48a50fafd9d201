// Links as CSS 2.1 sees them on the phone: visited by the session's history, active while OK
// is held on the focused one.
#include "core/key_codes.h"
#include "xhtml_view_fixture.h"

#include <QRegularExpression>

namespace {

class XhtmlLinkStatesTest : public XhtmlViewTest {
protected:
    void showWithSheet(const char* sheet) {
        show(QByteArray("<html><head><style type=\"text/css\">") + sheet +
             "</style></head><body><p><a href=\"seen.html\">seen</a></p>"
             "<p><a href=\"new.html\">fresh</a></p><p>plain</p></body></html>");
    }
    // The colour of the text run showing word, as the layout dump gives it.
    QString colourOf(const char* word) {
        const QRegularExpressionMatch run =
            QRegularExpression(QStringLiteral("\n *text [^\n]* color=(\\S+) [^\n]*\"%1\"")
                                   .arg(QLatin1StringView(word)))
                .match(view().layoutDump());
        return run.hasMatch() ? run.captured(1) : QStringLiteral("none");
    }
};

TEST_F(XhtmlLinkStatesTest, Css21_5_11_2_VisitedLinksFollowTheSessionsHistory) {
    navigator.visited = {QStringLiteral("http://h/site/seen.html")};
    showWithSheet("a:link {color:#0000ff} a:visited {color:#800080} [href] {font-weight:bold}");
    EXPECT_EQ(colourOf("seen"), "#800080");
    EXPECT_EQ(colourOf("fresh"), "#0000ff");
    EXPECT_NE(colourOf("plain"), "#0000ff");
}

TEST_F(XhtmlLinkStatesTest, Css21_5_11_3_ActiveFromOkDownToOkUp) {
    showWithSheet("a {color:#000080} a:focus {color:#00ff00} a:active {color:#ff0000}");
    view().onKey(keycode::kDown);
    EXPECT_EQ(colourOf("seen"), "#00ff00");
    view().onKey(keycode::kOk);
    EXPECT_EQ(colourOf("seen"), "#ff0000");
    EXPECT_EQ(colourOf("fresh"), "#000080");
    view().onKeyReleased();
    EXPECT_EQ(colourOf("seen"), "#00ff00");
    // Let go without OK held, nothing changes.
    view().onKeyReleased();
    EXPECT_EQ(colourOf("seen"), "#00ff00");
}

}  // namespace
