// The row window on a real phone: openrow on a focused table row, its keys, and zembra-render
// --keys reaching it.
#include "core/key_codes.h"
#include "phone/row_window.h"
#include "phone_on_session.h"
#include "render_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A long row: its second cell holds more lines than the screen, its links lie at the top and
// the bottom.
QByteArray deck() {
    QByteArray lines;
    for (int i = 0; i < 40; ++i) {
        lines += "line " + QByteArray::number(i) + "<br/>";
    }
    return "<?xml version=\"1.0\"?>\n<wml><card id=\"t\"><p>"
           "<table title=\"Lines\" columns=\"2\">"
           "<tr><td><a href=\"#one\">One</a></td><td>" +
           lines +
           "<a href=\"#two\">Two</a></td></tr>"
           "<tr><td>short</td><td>row</td></tr></table></p></card>"
           "<card id=\"one\"><p>Card one</p></card>"
           "<card id=\"two\"><p>Card two</p></card></wml>\n";
}

class TablesPhoneTest : public PhoneOnSession<testing::Test> {
protected:
    void SetUp() override {
        QFile file(dir.filePath("table.wml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(deck());
        path = file.fileName();
    }
    RowWindow* rowWindow() { return dynamic_cast<RowWindow*>(phone->topChild()); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(TablesPhoneTest, OkOnAFocusedRowOpensItsWindowWhoseKeysFollowLinksThenScroll) {
    openOnPhone(1, path);  // Colour 176: rows take the focus, OK runs openrow
    ASSERT_EQ(cardId(), "t");
    press(keycode::kOk);
    RowWindow* window = rowWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->focusableCount(), 2);
    EXPECT_EQ(window->focused(), 0);
    // The second link is below the view: DOWN scrolls towards it, step by step, and focuses it
    // once it is in view; then DOWN scrolls to the end of the row and stops there.
    int scrolls = 0;
    while (window->focused() == 0 && scrolls < 100) {
        press(keycode::kDown);
        ++scrolls;
    }
    EXPECT_GT(scrolls, 1);
    EXPECT_EQ(window->focused(), 1);
    int last = -1;
    for (int i = 0; i < 100 && window->scroll() != last; ++i) {
        last = window->scroll();
        press(keycode::kDown);
    }
    EXPECT_EQ(window->scroll(), last);
    // OK follows the focused link and the window closes.
    press(keycode::kOk);
    EXPECT_EQ(phone->topChild(), nullptr);
    EXPECT_EQ(cardId(), "two");
}

TEST_F(TablesPhoneTest, CancelClosesTheRowWindowAndStaysOnTheCard) {
    openOnPhone(1, path);
    press(keycode::kOk);
    ASSERT_NE(rowWindow(), nullptr);
    press(keycode::kCancel);
    EXPECT_EQ(phone->topChild(), nullptr);
    EXPECT_EQ(cardId(), "t");
}

TEST_F(TablesPhoneTest, WhereRowsDoNotTakeTheFocusOkFollowsTheFirstLinkOfTheCells) {
    openOnPhone(2, path);  // Zembra Large 240
    press(keycode::kOk);
    EXPECT_EQ(rowWindow(), nullptr);
    EXPECT_EQ(cardId(), "one");
}

TEST_F(TablesPhoneTest, OnTheSmallPhoneAStackedRowOpensItsWindowToo) {
    // Zembra Mono 96 stacks the example timetable's cells: its rows still take the focus.
    openOnPhone(0, QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml/tables.wml"));
    ASSERT_EQ(cardId(), "timetable");
    const QImage card = phone->renderPicture();
    press(keycode::kDown);
    press(keycode::kOk);
    RowWindow* window = rowWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->focusableCount(), 0);
    EXPECT_NE(phone->renderPicture(), card);
}

TEST_F(TablesPhoneTest, RowWindowCellsKeepTheirColumnsAlignment) {
    // The phone with the row window open on a one-row table of the alignment letters given.
    const auto rowWindowShot = [this](const QByteArray& align, const QByteArray& cells) {
        QFile file(dir.filePath("aligned.wml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            "<?xml version=\"1.0\"?>\n<wml><card id=\"a\"><p><table title=\"T\" columns=\"2\" "
            "align=\"" +
            align + "\"><tr>" + cells + "</tr></table></p></card></wml>\n");
        file.close();
        openOnPhone(1, file.fileName());
        press(keycode::kOk);
        EXPECT_NE(rowWindow(), nullptr);
        return phone->renderPicture();
    };
    const QImage blank = rowWindowShot("LL", "<td></td><td></td>");
    const QImage left = rowWindowShot("LL", "<td>ab</td><td>cd</td>");
    const QImage right = rowWindowShot("RR", "<td>ab</td><td>cd</td>");
    // Where the two alignments differ, the left-aligned text holds the leftmost pixels and the
    // right-aligned text the rightmost; the other shot shows the empty row there.
    int first = left.width();
    int last = -1;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            if (left.pixel(x, y) != right.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    ASSERT_GE(last, first);
    EXPECT_GT(last - first, 40);
    for (int y = 0; y < left.height(); ++y) {
        if (left.pixel(first, y) != right.pixel(first, y)) {
            EXPECT_EQ(right.pixel(first, y), blank.pixel(first, y)) << "row " << y;
        }
        if (left.pixel(last, y) != right.pixel(last, y)) {
            EXPECT_EQ(left.pixel(last, y), blank.pixel(last, y)) << "row " << y;
        }
    }
}

TEST_F(TablesPhoneTest, TheRendererOpensTheRowWindowByKeys) {
    const auto shot = [this](const QString& keys) {
        const QString out = dir.filePath("shot.png");
        QFile::remove(out);
        QStringList arguments{"--device", "1", "--out", out};
        if (!keys.isEmpty())
            arguments << "--keys" << keys;
        const RenderRun run = runRenderer(arguments << path);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        return QImage(out);
    };
    const QImage card = shot(QString());
    const QImage window = shot("OK");
    ASSERT_FALSE(card.isNull());
    EXPECT_NE(window, card);
    EXPECT_NE(shot("OK DOWN"), window);
    EXPECT_EQ(shot("OK CANCEL"), card);
}

}  // namespace
