// Forms end to end through zembra-render on every shipped device: a select chosen through
// its list menu or on the card, text typed with multi-tap on the keypad, and the values
// arriving on the next card.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"

namespace {

const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"f\"><p>"
    "<select name=\"c\" title=\"Colour\"><option value=\"r\">Red</option>"
    "<option value=\"g\">Green</option></select>"
    "<input name=\"n\"/><a href=\"#r\">Go</a></p></card>"
    "<card id=\"r\"><p>C=$(c) N=$(n)</p></card></wml>\n";

TEST(RenderForms, ValuesTypedAndChosenArriveOnTheNextCard) {
    QTemporaryDir dir;
    QFile file(dir.filePath("form.wml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDeck);
    file.close();
    // Keypad key 2 types 2 a b c and key 3 types 3 d e f: three presses each give "be".
    const QString typing = "@2 @2 @2 @3 @3 @3";
    const struct {
        const char* device;
        QString keys;
    } cases[] = {
        // A list menu opened from the select's button; the input window for typing.
        {"0", "OK DOWN OK DOWN OK " + typing + " OK DOWN OK"},
        // A list menu; typing starts editing the field in place, DOWN accepts.
        {"1", "OK DOWN OK DOWN " + typing + " DOWN DOWN OK"},
        // The options on the card; the field in place.
        {"2", "DOWN OK DOWN " + typing + " DOWN DOWN OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const RenderRun run = runRenderer(
            {"--device", c.device, "--text", "--keys", c.keys, "--ticks", "10", file.fileName()});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains("C=g N=be")) << qPrintable(run.out);
    }
}

TEST(RenderForms, ClosingAListWithoutChoosingKeepsTheValue) {
    QTemporaryDir dir;
    QFile file(dir.filePath("form.wml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDeck);
    file.close();
    // DOWN moves to Green, CANCEL closes the list: Red stays.
    const RenderRun run = runRenderer(
        {"--device", "1", "--text", "--keys", "OK DOWN CANCEL DOWN DOWN OK", file.fileName()});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("C=r N=")) << qPrintable(run.out);
}

TEST(RenderForms, AKeypadKeyThePhoneLacksIsRefused) {
    const RenderRun run =
        runRenderer({"--device", "0", "--keys", "@%",
                     QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml/forms.wml")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("No key of this phone types '%'")) << qPrintable(run.err);
}

}  // namespace
