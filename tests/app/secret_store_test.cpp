/*
 * Tests SecretStore, which keeps secrets such as the proxy password in a secret service over the
 * session bus when one is reachable and only in memory otherwise. The tests with the service skip
 * when no bus address is set and use fresh keys; the test without it unsets the bus address for
 * its run and puts it back. A password taken from an older settings file is cleared from that file
 * only when the store is permanent.
 */
#include "app/secret_store.h"
#include "config/config_store.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A random key per test, so runs against the same keyring never read each other's secrets.
QString freshKey() {
    return QStringLiteral("zembra.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The test scripts run the tests with a secret store of their own (a keyring in a session bus).
class SecretStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping instead of failing lets the suite run outside test.sh.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus: run through test.sh, which starts a secret store";
    }
};

TEST_F(SecretStoreTest, SecretsOutliveTheRunAndAnEmptyValueRemovesThem) {
    const QString key = freshKey();
    SecretStore first(QStringLiteral("Zembra tests"));
    // isPermanent is true only when the service was reached; the rest of the test depends on it.
    ASSERT_TRUE(first.isPermanent());
    EXPECT_TRUE(first.setValue(key, QStringLiteral("s3cret ü")));

    // A second store with the same name reads what the first wrote, as the next run of the program
    // would.
    SecretStore second(QStringLiteral("Zembra tests"));
    EXPECT_EQ(second.value(key), "s3cret ü");
    EXPECT_TRUE(second.setValue(key, QString()));
    EXPECT_EQ(SecretStore(QStringLiteral("Zembra tests")).value(key), "");
}

TEST_F(SecretStoreTest, PasswordOfAnOlderSettingsFileMovesIntoTheStore) {
    ConfigStore config;
    config.setString(kProxyPasswordKey, "old-password");
    SecretStore store(QStringLiteral("Zembra tests"));
    store.adoptFromSettings(config, kProxyPasswordKey);
    EXPECT_EQ(config.getString(kProxyPasswordKey), "");
    EXPECT_EQ(SecretStore(QStringLiteral("Zembra tests")).value(kProxyPasswordKey), "old-password");
    // Removes the adopted password, so later runs start without it.
    store.setValue(kProxyPasswordKey, QString());
}

TEST(SecretStoreWithoutServiceTest, KeepsSecretsForTheRunAndLeavesTheFileAlone) {
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus address the store cannot reach a service and keeps secrets in memory.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    SecretStore store(QStringLiteral("Zembra tests"));
    EXPECT_FALSE(store.isPermanent());
    // setValue reports false because nothing was stored for later runs, yet the value reads back
    // in this one.
    EXPECT_FALSE(store.setValue(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(store.value(QStringLiteral("k")), "v");

    ConfigStore config;
    config.setString(kProxyPasswordKey, "old-password");
    store.adoptFromSettings(config, kProxyPasswordKey);
    // Dropping it from the file would lose it at the next start.
    EXPECT_EQ(config.getString(kProxyPasswordKey), "old-password");
    EXPECT_EQ(store.value(QString::fromLatin1(kProxyPasswordKey)), "old-password");
    // Puts the bus address back for the tests that run after this one.
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

}  // namespace
