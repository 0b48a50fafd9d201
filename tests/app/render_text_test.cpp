// zembra-render --text prints the screen's rows as the layout wrapped them.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "test_files.h"

namespace {

// Long enough to take several rows on every device; it is both the input of two cases and the text
// those rows must join back into.
const QByteArray kLongText =
    "When the ferry leaves the harbour at dawn the gulls follow it out past the lighthouse, "
    "and the passengers who stayed on deck watch the town grow small behind the breakwater "
    "until only the church tower and the cranes of the shipyard remain above the water.";

// Puts the body into a single card, so each WML case renders exactly one card.
QByteArray wmlDeck(const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<wml><card id=\"c\">\n" + body + "\n</card></wml>\n";
}

// Wraps the body in a minimal XHTML page; the title T never shows in the expected text, so it is
// not printed as a row.
QByteArray xhtmlPage(const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
           "<title>T</title></head><body>\n" +
           body + "\n</body></html>\n";
}

TEST(RenderText, PrintsTheRowsAsTheScreenWrapsThem) {
    // Seventy characters, too wide for one Mono 96 row; its case joins the rows with an empty
    // string and wants at least two, so the word is split across rows with nothing added.
    const QByteArray longWord(70, 'w');
    const struct {
        const char* what;
        const char* device;
        const char* file;
        QByteArray content;
        // The rows joined by this give the text back: words are never cut, and nothing is
        // lost or added.
        const char* joint;
        QString text;
        // Lower bound on the printed rows, so a case fails if the text came out on fewer lines
        // than the screen width forces.
        int minRows;
    } cases[] = {
        {"long WML paragraph on the Mono 96", "0", "long.wml", wmlDeck("<p>" + kLongText + "</p>"),
         " ", kLongText, 8},
        {"long XHTML paragraph on the Colour 176", "1", "long.html",
         xhtmlPage("<p>\n  " + kLongText + "\n</p>"), " ", kLongText, 4},
        {"WML paragraphs, a break and a field", "2", "card.wml",
         wmlDeck("<p>\n  First words\n</p><p>Second<br/>third <input name=\"n\" value=\"Ann\"/>"
                 "</p>"),
         "|", "First words|Second|third [Ann]", 3},
        {"a WML table row whose cell wraps", "1", "table.wml",
         wmlDeck("<p><table columns=\"2\"><tr><td>08:40</td><td>Airport by the old town, the "
                 "harbour and the long road over the hill</td></tr></table></p>"),
         " ", "08:40 Airport by the old town, the harbour and the long road over the hill", 3},
        {"XHTML blocks, a list and a table", "2", "page.html",
         xhtmlPage("<h3>Fish</h3><ul><li>Cod</li></ul>"
                   "<table><tr><td>Mackerel</td><td>2.80</td></tr></table>"),
         "|", "Fish|* Cod|Mackerel\t2.80", 3},
        {"a word wider than the Mono 96", "0", "word.wml", wmlDeck("<p>" + longWord + "</p>"), "",
         longWord, 2},
    };
    // One directory holds every case's file and is removed when the test ends.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString file = writeTestFile(dir, c.file, c.content);
        ASSERT_FALSE(file.isEmpty()) << c.what;
        // The device is chosen by the number string of each case.
        const RenderRun run = runRenderer({"--device", c.device, "--text", file});
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << qPrintable(run.err);
        ASSERT_TRUE(run.out.endsWith('\n')) << c.what;
        // chopped(1) drops the final newline before the split, so no empty last row is counted;
        // the next check then catches an empty first row.
        const QStringList rows = run.out.chopped(1).split('\n');
        EXPECT_FALSE(rows.front().isEmpty()) << c.what << ":\n" << qPrintable(run.out);
        // Wrapped lines join with a space; rows started by a new block, a break or a list item
        // join with '|'; an XHTML table's cells come out tab-separated, while the WML table case
        // joins its cells with a space.
        EXPECT_EQ(rows.join(QString::fromLatin1(c.joint)), c.text) << c.what << ":\n"
                                                                   << qPrintable(run.out);
        EXPECT_GE(rows.size(), c.minRows) << c.what << ":\n" << qPrintable(run.out);
    }
}

}  // namespace
