#include "app/main_configuration.h"
#include "config/config_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainConfigurationTest : public testing::Test {
protected:
    void SetUp() override { QFile::remove(ConfigStore::userStorePath(kUserStoreKeyPath)); }
    void TearDown() override { QFile::remove(ConfigStore::userStorePath(kUserStoreKeyPath)); }
    QTemporaryDir programDir;
};

TEST_F(MainConfigurationTest, UserStoreWithOneEntryFallsBackToTheFile) {
    ConfigStore one;
    one.setInt("device.cur", 2);
    ASSERT_TRUE(one.saveUserStore(kUserStoreKeyPath));
    ASSERT_TRUE(QFile::copy(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg",
                            programDir.filePath(kConfigFileName)));

    ConfigStore config;
    ASSERT_TRUE(loadMainConfiguration(config, programDir.path()));
    EXPECT_EQ(config.getInt("device.cur"), 1);  // the shipped default, not the single entry

    config.setInt("device.cur", 0);
    ASSERT_TRUE(saveMainConfiguration(config, programDir.path()));
    ConfigStore next;
    ASSERT_TRUE(loadMainConfiguration(next, programDir.path()));
    EXPECT_EQ(next.getInt("device.cur"), 0);
    EXPECT_TRUE(next.lines().empty());  // came from the user's store
}

TEST_F(MainConfigurationTest, NothingToReadFails) {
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
    while (!config.getStringAt("device.%d.name", devices).isEmpty()) {
        EXPECT_FALSE(config.getStringAt("device.%d.cfg", devices).isEmpty());
        ++devices;
    }
    EXPECT_GE(devices, 3);
    EXPECT_LT(config.getInt("device.cur"), devices);
}

}  // namespace
