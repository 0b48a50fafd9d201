#include "app/render_options.h"
#include "app/render_batch.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

TEST(RenderOptions, ReadsEveryOption) {
    const auto parsed = parseRenderArguments(
        {"zembra-render", "--config", "/tmp/z.cfg",  "--device",   "Zembra Mono 96",
         "--out",         "shot.png", "--png-level", "7",          "--text",
         "--layout",      "--log",    "--ticks",     "30",         "--stop-after",
         "500",           "--user",   "ann:pa:ss",   "--insecure", "deck.wml"});
    const RenderOptions* options = std::get_if<RenderOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->configFile, "/tmp/z.cfg");
    EXPECT_EQ(options->device, "Zembra Mono 96");
    EXPECT_EQ(options->outFile, "shot.png");
    EXPECT_EQ(options->pngLevel, 7);
    EXPECT_TRUE(options->printText);
    EXPECT_TRUE(options->printLayout);
    EXPECT_TRUE(options->printLog);
    EXPECT_FALSE(options->printTimings);
    EXPECT_EQ(options->ticks, 30);
    EXPECT_EQ(options->stopAfterMs, 500);
    EXPECT_EQ(options->address, "deck.wml");
    EXPECT_EQ(options->user, "ann");
    EXPECT_EQ(options->password, "pa:ss");  // only the first colon separates
    EXPECT_TRUE(options->insecure);
}

TEST(RenderOptions, BatchTakesAListAndAFolderSheetAnAddress) {
    const auto batch = parseRenderArguments(
        {"zembra-render", "--batch", "pages.txt", "--device", "all", "--text"});
    const RenderOptions* options = std::get_if<RenderOptions>(&batch);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->batchFile, "pages.txt");
    EXPECT_EQ(options->outDir, ".");
    EXPECT_EQ(options->device, "all");
    EXPECT_TRUE(options->address.isEmpty());

    const auto sheet =
        parseRenderArguments({"zembra-render", "--sheet", "s.png", "--device", "0,2", "a.wml"});
    options = std::get_if<RenderOptions>(&sheet);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->sheetFile, "s.png");
    EXPECT_EQ(options->address, "a.wml");
}

TEST(RenderOptions, WrongArgumentsExplainThemselves) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"zembra-render"}, "No address given."},
        {{"zembra-render", "a.wml", "b.wml"}, "Only one address can be rendered."},
        {{"zembra-render", "--colour", "a.wml"}, "colour"},
        {{"zembra-render", "a.wml", "--out"}, "out"},
        {{"zembra-render", "--png-level", "10", "a.wml"}, "PNG level"},
        {{"zembra-render", "--png-level", "fast", "a.wml"}, "PNG level"},
        {{"zembra-render", "--ticks", "many", "a.wml"}, "--ticks takes a number"},
        {{"zembra-render", "--stop-after", "-1", "a.wml"}, "--stop-after takes a number"},
        {{"zembra-render", "--batch", "pages.txt", "a.wml"}, "give no address, --out or --sheet"},
        {{"zembra-render", "--batch", "pages.txt", "--sheet", "s.png"}, "give no address"},
        {{"zembra-render", "--out-dir", "shots", "a.wml"}, "--out-dir goes with --batch"},
        {{"zembra-render", "--user", "s3cret", "a.wml"}, "--user takes a user name"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseRenderArguments(c.arguments);
        const QString* error = std::get_if<QString>(&parsed);
        ASSERT_NE(error, nullptr) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(error->contains(c.message)) << qPrintable(*error);
        EXPECT_TRUE(error->endsWith(kRenderUsage)) << qPrintable(*error);
        EXPECT_FALSE(error->contains("s3cret")) << qPrintable(*error);
    }
}

}  // namespace

namespace {

TEST(RenderOptions, KeysAreNamesCharactersOrKeypadClicks) {
    const auto parsed = parseRenderKeys(" DOWN @2  @ x @@ SPACE");
    const auto* keys = std::get_if<std::vector<RenderKey>>(&parsed);
    ASSERT_NE(keys, nullptr);
    const std::vector<std::pair<int, bool>> expected = {{2, false},   {'2', true}, {'@', false},
                                                        {'x', false}, {'@', true}, {15, false}};
    ASSERT_EQ(keys->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*keys)[i].code, expected[i].first) << i;
        EXPECT_EQ((*keys)[i].onKeypad, expected[i].second) << i;
    }
    for (const char* bad : {"@ab", "Down", "xy"}) {
        const auto refused = parseRenderKeys(QString("OK ") + bad);
        const QString* word = std::get_if<QString>(&refused);
        ASSERT_NE(word, nullptr) << bad;
        EXPECT_EQ(*word, bad);
    }
}

}  // namespace

namespace {

// Names stay unique against the names copies are given, and a list naming one page thousands
// of times is read at once (each copy does not try every earlier number again).
TEST(BatchList, CopiesOfOnePageGetNumberedNames) {
    QString text = QStringLiteral("a.wml\na-2.wml\n# a comment\n\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("a.wml\n");
    QElapsedTimer clock;
    clock.start();
    const std::vector<BatchPage> pages = readBatchList(text, QStringLiteral("/site"));
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(pages.size(), 20002u);
    EXPECT_EQ(pages[0].name, "a");
    EXPECT_EQ(pages[1].name, "a-2");
    EXPECT_EQ(pages[2].name, "a-3");
    EXPECT_EQ(pages.back().name, "a-20002");
    EXPECT_EQ(pages[0].address.text, "file:///site/a.wml");
}

}  // namespace
