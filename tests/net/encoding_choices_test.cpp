/*
 * Tests the encoding choices behind the encoding menu. These are a default code page read from
 * configuration and a most-recent-first list of at most four used encodings, which can be saved
 * and loaded, plus the menu model built from both. Encodings are held as indexes into
 * encodingTable(), so the helpers convert between indexes and code pages to keep expectations
 * readable.
 */
#include "net/encoding_choices.h"

#include "config/config_store.h"
#include "net/encodings.h"

#include <gtest/gtest.h>

namespace {

// Reports a failure without stopping the test when the code page is missing from the table. The -1
// it then returns makes the comparison that follows fail as well.
int indexOf(int codePage) {
    const int index = indexOfCodePage(codePage);
    EXPECT_GE(index, 0) << codePage;
    return index;
}

// Maps the indexes that EncodingChoices returns back to code pages, so expected lists can be
// written as code pages.
std::vector<int> codePagesOf(const std::vector<int>& indexes) {
    std::vector<int> codePages;
    for (const int index : indexes) {
        codePages.push_back(encodingTable()[std::size_t(index)].codePage);
    }
    return codePages;
}

TEST(EncodingChoices, DefaultFallsBackToUtf8) {
    const struct {
        const char* value;
        int codePage;
    } cases[] = {{"1251", 1251}, {"", 65001}, {"12345", 65001}, {"932", 932}};
    for (const auto& c : cases) {
        ConfigStore config;
        // An empty value leaves the key unset rather than storing an empty string.
        if (*c.value) {
            config.setString("encoding.default", QString::fromLatin1(c.value));
        }
        EncodingChoices choices;
        choices.load(config);
        EXPECT_EQ(choices.defaultIndex(), indexOf(c.codePage)) << c.value;
    }
}

TEST(EncodingChoices, RecentListKeepsTheLastFourAndSurvivesSaving) {
    EncodingChoices choices;
    int changes = 0;
    choices.setRecentChanged([&] { ++changes; });
    // Five distinct uses fire the callback five times. The fifth use pushes out the oldest entry,
    // 1251, and the list is newest first.
    for (const int codePage : {1251, 932, 20866, 1252, 28592}) {
        choices.useEncoding(indexOf(codePage));
    }
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(codePagesOf(choices.recent()), (std::vector<int>{28592, 1252, 20866, 932}));

    // Using the head again changes nothing. Using 20866, which is further down, moves it to the
    // front without duplicating it.
    choices.useEncoding(indexOf(28592));
    EXPECT_EQ(changes, 5) << "using the first again changes nothing";
    choices.useEncoding(indexOf(20866));
    EXPECT_EQ(codePagesOf(choices.recent()), (std::vector<int>{20866, 28592, 1252, 932}));
    // The indexes -1 and table size lie outside the table and are ignored, so the list stays at
    // four.
    choices.useEncoding(-1);
    choices.useEncoding(int(encodingTable().size()));
    EXPECT_EQ(choices.recent().size(), 4u);

    ConfigStore config;
    choices.save(config);
    EncodingChoices loaded;
    loaded.load(config);
    EXPECT_EQ(codePagesOf(loaded.recent()), (std::vector<int>{20866, 28592, 1252, 932}));
    // Saving also writes the default, UTF-8 here because this object never loaded one.
    EXPECT_EQ(config.getInt("encoding.default"), 65001);

    // A shorter list saved over a longer one must not pick up the old tail.
    EncodingChoices shorter;
    shorter.useEncoding(indexOf(1251));
    shorter.save(config);
    loaded.load(config);
    EXPECT_EQ(codePagesOf(loaded.recent()), (std::vector<int>{1251}));
}

TEST(EncodingChoices, LoadingDropsUnknownAndRepeatedCodePagesAndStopsAtZero) {
    ConfigStore config;
    // 99999 is unknown and the second 1251 repeats the first, so both are dropped. Slot 4 is
    // empty, so reading stops there and 20866 in slot 5 is never seen.
    const char* values[] = {"1251", "99999", "1251", "932", "", "20866"};
    for (int i = 0; i < 6; ++i) {
        if (*values[i]) {
            config.setStringAt("encoding.recent.%d", i, QString::fromLatin1(values[i]));
        }
    }
    EncodingChoices choices;
    choices.load(config);
    EXPECT_EQ(codePagesOf(choices.recent()), (std::vector<int>{1251, 932}));
}

TEST(EncodingChoices, MenuModel) {
    ConfigStore config;
    // The default is 1251 and the only recent entry is 932.
    config.setInt("encoding.default", 1251);
    EncodingChoices choices;
    choices.load(config);
    choices.useEncoding(indexOf(932));

    const EncodingMenuModel model = choices.menuModel();
    EXPECT_EQ(model.defaultItem.text, "Cyrillic (Windows) (Default)");
    // A menu command is kEncodingCommandBase plus the table index, and encodingIndexOfCommand
    // reverses that.
    EXPECT_EQ(model.defaultItem.command, kEncodingCommandBase + indexOf(1251));
    ASSERT_EQ(model.recent.size(), 1u);
    EXPECT_EQ(model.recent[0].text, "Japanese (Shift-JIS)");
    EXPECT_EQ(encodingIndexOfCommand(model.recent[0].command), indexOf(932));
    ASSERT_EQ(model.more.size(), encodingTable().size());
    // The default is recent as well once used, yet the menu shows it once.
    choices.useEncoding(indexOf(1251));
    EXPECT_EQ(codePagesOf(choices.recent()), (std::vector<int>{1251, 932}));
    ASSERT_EQ(choices.menuModel().recent.size(), 1u);
    EXPECT_EQ(choices.menuModel().recent[0].text, "Japanese (Shift-JIS)");
    // The "more" list has one item per table entry. Its first item is UTF-8 at index 0 with
    // command 40200, and ids just outside 40200 to 40200 + size - 1 map to -1.
    EXPECT_EQ(model.more[0].text, "Unicode (UTF-8)");
    EXPECT_EQ(model.more[0].command, 40200);
    EXPECT_EQ(encodingIndexOfCommand(40199), -1);
    EXPECT_EQ(encodingIndexOfCommand(40200 + int(encodingTable().size())), -1);
}

}  // namespace
