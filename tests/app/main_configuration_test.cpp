/*
 * Tests loading and saving of the main settings. loadMainConfiguration reads a per-user store at a
 * fixed path over the shipped defaults, which the fixture copies into a temporary program folder.
 * A damaged or impossible store is moved aside under a suffixed name, with ".1" when that name is
 * taken. One notice names both paths, and the defaults are used instead. A usable store is read as
 * it is. The store lives outside the temporary folder, so every store file and set-aside copy is
 * removed before and after each test, and notices go to a recorder instead of the screen.
 */
#include "app/main_configuration.h"
#include "config/config_store.h"
#include "core/local_file.h"
#include "core/notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainConfigurationTest : public testing::Test {
protected:
    void SetUp() override {
        // Any store left by an earlier test or run is cleared before the shipped zembra.cfg is
        // copied in under the name the loader reads.
        removeStoreFiles();
        ASSERT_TRUE(QFile::copy(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg",
                                programDir.filePath(kConfigFileName)));
    }
    void TearDown() override { removeStoreFiles(); }

    static void removeStoreFiles() {
        const QFileInfo store(storePath());
        QDir folder = store.dir();
        // Matching every entry that starts with the store's file name also catches the set-aside
        // copies, both the suffixed one and the one that adds ".1".
        const QStringList names =
            folder.entryList({store.fileName() + "*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            // QDir::remove fails on a folder, so a folder standing where the file should be is
            // removed with its contents.
            if (!folder.remove(name))
                QDir(folder.filePath(name)).removeRecursively();
        }
    }
    static QString storePath() { return ConfigStore::userStorePath(kUserStoreKeyPath); }

    // The user's settings as the program stores them after a run on the shipped defaults.
    QByteArray savedDefaults() {
        // EXPECT instead of ASSERT because the ASSERT macros only work in functions that return
        // void.
        ConfigStore defaults;
        EXPECT_TRUE(defaults.loadFile(programDir.filePath(kConfigFileName)));
        // 2 differs from the shipped 1, so a test can tell whether a value came from the store or
        // from the defaults.
        defaults.setInt("device.cur", 2);
        EXPECT_TRUE(defaults.saveUserStore(kUserStoreKeyPath));
        QFile file(storePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void writeStore(const QByteArray& bytes) {
        // The store's folder may not exist yet, so it is created first.
        QDir().mkpath(QFileInfo(storePath()).absolutePath());
        QFile file(storePath());
        // Truncate keeps a shorter write from leaving the tail of an earlier, longer store.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir programDir;
    RecordingNotifier notices;
    // Members are built in declaration order, so the recorder exists before the scope installs it,
    // and it outlives the scope.
    ScopedNotifier scope{&notices};
};

TEST_F(MainConfigurationTest, DamagedUserStoreIsKeptAsideAndTheDefaultsAreUsed) {
    const QByteArray saved = savedDefaults();
    QByteArray withoutDevices;
    for (const QByteArray& line : saved.split('\n')) {
        // Every line that starts "device." is dropped. The rest of a real store stays, but there
        // is no device list at all.
        if (!line.startsWith("device."))
            withoutDevices += line + '\n';
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", saved.left(saved.size() / 3)},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\xff=\x01garbage", 20)},
        {"no devices", withoutDevices},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no store, no set-aside copy and an empty notice list, so the
        // counts below belong to this case alone.
        removeStoreFiles();
        notices.notices.clear();
        writeStore(c.bytes);

        ConfigStore config;
        ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
        // The store's value of 2 is gone; the shipped 1 is back.
        EXPECT_EQ(config.getInt("device.cur"), 1);  // the shipped default
        EXPECT_EQ(config.getStringAt("device.%d.cfg", 0), "devices/mono96/mono96.cfg");

        // The damaged store is moved away, not left in place or deleted: its copy holds exactly
        // the bytes written.
        EXPECT_FALSE(QFile::exists(storePath()));
        QFile aside(storePath() + kDamagedSuffix);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes);
        // Exactly one notice, captioned "Attention", names both the store's path and the path of
        // its copy.
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].caption, "Attention");
        EXPECT_TRUE(notices.notices[0].text.contains(storePath()));
        EXPECT_TRUE(notices.notices[0].text.contains(aside.fileName()));
    }
}

TEST_F(MainConfigurationTest, EarlierDamagedCopyIsKeptToo) {
    // Two entries and no device list: the first load sets this aside under the suffixed name.
    writeStore("device.cur=2\nurl.size=5\n");
    ConfigStore first;
    ASSERT_TRUE(loadMainConfiguration(first, programDir.path()));
    // The second damaged store finds the suffixed name taken and goes to ".1", so neither copy is
    // lost, and its notice names ".1".
    writeStore("device.cur=3\nurl.size=5\n");
    ConfigStore second;
    ASSERT_TRUE(loadMainConfiguration(second, programDir.path()));
    EXPECT_TRUE(QFile::exists(storePath() + kDamagedSuffix));
    EXPECT_TRUE(QFile::exists(storePath() + kDamagedSuffix + ".1"));
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_TRUE(notices.notices[1].text.contains(storePath() + kDamagedSuffix + ".1"));
}

// Fewer than two entries is no stored settings: no warning, and the one value is not lost.
TEST_F(MainConfigurationTest, NearlyEmptyStoreKeepsItsValueOverTheDefaults) {
    // No files are removed between the two stores, because neither leaves a copy and writeStore
    // truncates.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("device.cur=2\n")}) {
        SCOPED_TRACE(bytes.constData());
        writeStore(bytes);
        ConfigStore config;
        ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
        // An empty store gives the shipped 1; a single entry of 2 wins over the defaults.
        EXPECT_EQ(config.getInt("device.cur"), bytes.isEmpty() ? 1 : 2);
        EXPECT_EQ(config.getStringAt("device.%d.cfg", 0), "devices/mono96/mono96.cfg");
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_TRUE(QFile::exists(storePath()));
        EXPECT_FALSE(QFile::exists(storePath() + kDamagedSuffix));
    }
}

// A settings file that cannot be a settings file is set aside before a byte is read.
TEST_F(MainConfigurationTest, StoreThatIsNoRegularFileOrTooLargeIsSetAside) {
    QDir().mkpath(storePath());  // a folder where the file should be
    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    EXPECT_EQ(config.getInt("device.cur"), 1);
    // The whole folder is set aside under the suffixed name.
    EXPECT_TRUE(QFileInfo(storePath() + kDamagedSuffix).isDir());
    ASSERT_EQ(notices.notices.size(), 1u);

    // Clears the set-aside folder and the notice before the size case.
    removeStoreFiles();
    notices.notices.clear();
    // One byte over the limit is enough to set the store aside unread, and the copy keeps every
    // byte.
    writeStore(QByteArray(kMaxSettingsFileBytes + 1, 'x'));
    ConfigStore large;
    ASSERT_TRUE(loadMainConfiguration(large, programDir.path()));
    EXPECT_EQ(large.getInt("device.cur"), 1);
    EXPECT_EQ(QFileInfo(storePath() + kDamagedSuffix).size(), kMaxSettingsFileBytes + 1);
    EXPECT_EQ(notices.notices.size(), 1u);
}

// The Device menu's separator line is part of a usable device list.
TEST_F(MainConfigurationTest, SeparatorInTheDeviceListIsNoDamage) {
    QByteArray saved = savedDefaults();
    // The "-" entry has no cfg, unlike the device after it; the store is still read without a
    // notice.
    saved += "device.3.name=-\ndevice.4.name=Copy\ndevice.4.cfg=devices/mono96/mono96.cfg\n";
    writeStore(saved);
    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    EXPECT_EQ(config.getString("device.4.name"), "Copy");
    EXPECT_TRUE(notices.notices.empty());
}

// Counts that size lists are kept within range, whatever a hand-edited store says.
TEST_F(MainConfigurationTest, OutOfRangeCountsAreClamped) {
    QByteArray saved = savedDefaults();
    // The original value moves to the unknown key x.url.size, so only url.size's value changes.
    saved.replace("url.size=", "url.size=2147483647\nx.url.size=");
    // The same move for the port. 2147483647 comes back as 32767 and -5 as 0.
    saved.replace("http.proxy.port=", "http.proxy.port=-5\nx.http.proxy.port=");
    writeStore(saved);
    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    EXPECT_EQ(config.getInt("url.size"), 32767);
    EXPECT_EQ(config.getInt("http.proxy.port"), 0);
}

// A real user's settings are never thrown away: keys the program can do without may be missing,
// and values may be the user's own.
TEST_F(MainConfigurationTest, UsableUserStoreIsReadAsItIs) {
    QByteArray saved = savedDefaults();
    // Renaming the key both drops xmlparser.tolerant and adds a key the program does not know.
    // Neither makes the store damaged.
    saved.replace("xmlparser.tolerant=", "x.unknown=");
    saved += "bookmark.0.title=Mine\n";
    writeStore(saved);
    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    EXPECT_EQ(config.getInt("device.cur"), 2);
    EXPECT_EQ(config.getString("bookmark.0.title"), "Mine");
    EXPECT_TRUE(config.lines().empty());  // came from the user's store
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_FALSE(QFile::exists(storePath() + kDamagedSuffix));
}

TEST_F(MainConfigurationTest, SavedSettingsAreReadNextTime) {
    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    // With no store the load gives the shipped 1, so 0 shows the saved value being read back.
    config.setInt("device.cur", 0);
    ASSERT_TRUE(saveMainConfiguration(config));
    ConfigStore next;
    ASSERT_TRUE(loadMainConfiguration(next, programDir.path()));
    EXPECT_EQ(next.getInt("device.cur"), 0);
    EXPECT_TRUE(next.lines().empty());
    EXPECT_TRUE(notices.notices.empty());
}

// The shipped defaults are shared by every user of the program: a failed save never lands there.
TEST_F(MainConfigurationTest, FailedSaveIsReportedAndWritesNothingElse) {
    // A folder at the store's path makes the save fail.
    ASSERT_TRUE(QDir().mkpath(storePath()));  // a folder where the file should be
    const QString shared = programDir.filePath(kConfigFileName);
    QFile before(shared);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray shipped = before.readAll();
    before.close();

    ConfigStore config;
    // The configuration is loaded from the shared file itself, so a save that wrote back there
    // would change its bytes.
    ASSERT_TRUE(config.loadFile(shared));
    config.setInt("device.cur", 0);
    EXPECT_FALSE(saveMainConfiguration(config));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Error");
    EXPECT_TRUE(notices.notices[0].text.contains(storePath()));
    QFile after(shared);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), shipped);
    // The program folder still holds only the shipped file, so the failed save wrote nothing else
    // there.
    EXPECT_EQ(QDir(programDir.path()).entryList(QDir::Files), QStringList{kConfigFileName});
}

TEST_F(MainConfigurationTest, NothingToReadFails) {
    // SetUp has already removed the store, so with the shipped file gone there is nothing to read.
    QFile::remove(programDir.filePath(kConfigFileName));
    ConfigStore config;
    EXPECT_FALSE(loadMainConfiguration(config, programDir.path()));
}

TEST(ShippedConfiguration, SetsTheKeysTheProgramNeeds) {
    ConfigStore config;
    ASSERT_TRUE(config.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
    for (const char* key : {"url.size", "max_page_size", "view.tab", "main.rect.width",
                            "logviewer.size", "encoding.default"}) {
        EXPECT_GT(config.getInt(key), 0) << key;
    }
    int devices = 0;
    // The device list runs from index 0 until the first empty name. A "-" separator has a
    // non-empty name, so it also counts and needs a cfg.
    while (!config.getStringAt("device.%d.name", devices).isEmpty()) {
        EXPECT_FALSE(config.getStringAt("device.%d.cfg", devices).isEmpty());
        ++devices;
    }
    EXPECT_GE(devices, 3);
    // device.cur must index a listed device.
    EXPECT_LT(config.getInt("device.cur"), devices);
}

}  // namespace
