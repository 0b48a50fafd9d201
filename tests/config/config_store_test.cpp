#include "config/config_store.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace {

class ConfigStoreTest : public testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = "a.cfg") {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir dir;
};

TEST_F(ConfigStoreTest, LineEndingsGiveTheSameKeys) {
    const QByteArray files[] = {
        "a=1\r\nb=2\r\nc=3",
        "a=1\nb=2\nc=3\n",
        "a=1\r\nb=2\nc=3\r",
    };
    for (const QByteArray& bytes : files) {
        ConfigStore store;
        ASSERT_TRUE(store.loadFile(write(bytes)));
        EXPECT_EQ(store.lines().size(), 3u) << bytes.toStdString();
        EXPECT_EQ(store.getString("a"), "1");
        EXPECT_EQ(store.getString("c"), "3") << bytes.toStdString();
    }
}

TEST_F(ConfigStoreTest, LineRulesForKeysAndValues) {
    ConfigStore store;
    ASSERT_TRUE(
        store.loadFile(write("# comment=1\n=orphan\nno equals\na=b=c\n key = v \nempty=\n")));
    EXPECT_EQ(store.values().size(), 3u);
    EXPECT_EQ(store.getString("a"), "b=c");
    EXPECT_EQ(store.getString(" key "), " v ");
    EXPECT_TRUE(store.contains("empty"));
    EXPECT_EQ(store.getString("empty"), "");
    EXPECT_FALSE(store.contains("# comment"));
    EXPECT_FALSE(store.contains(""));
}

TEST_F(ConfigStoreTest, SaveKeepsOtherLinesInPlaceAndMergesKeys) {
    const QString path = write(
        "# header\n"
        "\n"
        "url.10=ten\n"
        "dup=1\n"
        "no equals here\n"
        "url.1=one\n"
        "=odd\n"
        "dup=2\n");
    ConfigStore store;
    ASSERT_TRUE(store.loadFile(path));
    EXPECT_EQ(store.getInt("dup"), 2);  // last occurrence wins on load
    store.setInt("dup", 7);
    store.setString("url.1", "changed");
    store.setString("zeta", "z");
    store.setString("alpha", "a");
    ASSERT_TRUE(store.saveFile(path));
    EXPECT_EQ(read(path),
              "# header\r\n"
              "\r\n"
              "url.10=ten\r\n"
              "dup=7\r\n"
              "no equals here\r\n"
              "url.1=changed\r\n"
              "=odd\r\n"
              "dup=2\r\n"
              "alpha=a\r\n"
              "zeta=z\r\n");
}

TEST_F(ConfigStoreTest, GetIntReadsLeadingDigits) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"12abc", 12},
        {" -3", -3},
        {"abc", 0},
        {"+42", 42},
        {"\t7 8", 7},
        {"-", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    ConfigStore store;
    for (const auto& c : cases) {
        store.setString("k", c.value);
        EXPECT_EQ(store.getInt("k"), c.expected) << c.value;
    }
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getString("absent"), "");
}

TEST_F(ConfigStoreTest, FormattedAndWideKeys) {
    ConfigStore store;
    store.setStringAt("bookmark.%d.url", 3, "x");
    store.setIntAt("device.%d.cur", -1, 5);
    EXPECT_EQ(store.getString("bookmark.3.url"), "x");
    EXPECT_EQ(store.getIntAt("device.%d.cur", -1), 5);
    // A wide key is narrowed to the low byte of each unit.
    store.setString(QString(QChar(0x0161)) + "k", "v");
    EXPECT_EQ(store.getString(QByteArray("\x61k")), "v");
}

TEST_F(ConfigStoreTest, NonAsciiValueRoundTrips) {
    const QString value = QString::fromUtf8("Café ☎ 日本");
    const QString path = dir.filePath("u.cfg");
    ConfigStore store;
    store.setString("title", value);
    ASSERT_TRUE(store.saveFile(path));
    EXPECT_TRUE(read(path).contains(value.toUtf8()));
    ConfigStore again;
    ASSERT_TRUE(again.loadFile(path));
    EXPECT_EQ(again.getString("title"), value);
}

TEST_F(ConfigStoreTest, BadFilesFailOrLoadWithoutLosingLines) {
    ConfigStore store;
    EXPECT_TRUE(store.loadFile(write("")));
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.loadFile(dir.filePath("missing.cfg")));

    // Binary bytes and invalid UTF-8 values: lines kept, bad values read as empty text.
    const char bytes[] = "\x00\xff\xfe=\x01\nbad=\xc3\x28\ngood=1\n";
    const QByteArray binary(bytes, sizeof bytes - 1);
    const QString path = write(binary, "binary.cfg");
    ASSERT_TRUE(store.loadFile(path));
    EXPECT_EQ(store.getString("bad"), "");
    EXPECT_EQ(store.getInt("good"), 1);
    store.clear();
    ASSERT_TRUE(store.loadFile(path));
    ASSERT_TRUE(store.saveFile(path));
    EXPECT_TRUE(read(path).startsWith(QByteArray("\x00\xff\xfe=\x01\r\n", 7)));
}

TEST_F(ConfigStoreTest, FileOfTwoGigabytesIsRefused) {
    QFile file(dir.filePath("huge.cfg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (!file.resize(qint64(2) * 1024 * 1024 * 1024)) {  // sparse: costs no disk space
        GTEST_SKIP() << "file system cannot hold a sparse 2 GiB file";
    }
    file.close();
    ConfigStore store;
    EXPECT_FALSE(store.loadFile(file.fileName()));
}

TEST_F(ConfigStoreTest, FailedSaveLeavesPreviousFileIntact) {
    const QString path = write("a=1\n");
    ConfigStore store;
    ASSERT_TRUE(store.loadFile(path));
    store.setString("a", QString(4096, 'x'));
    // A file-size limit makes the write fail the way a full disk does, whatever our rights.
    signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = store.saveFile(path);
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(read(path), "a=1\n");
    EXPECT_FALSE(store.saveFile(dir.filePath("no/such/dir/a.cfg")));
}

TEST_F(ConfigStoreTest, UserStoreCountsOnlyWithTwoEntries) {
    const QString keyPath = "ZembraTest/Store";
    QFile::remove(ConfigStore::userStorePath(keyPath));

    ConfigStore one;
    one.setString("only", "1");
    ASSERT_TRUE(one.saveUserStore(keyPath));
    ConfigStore loaded;
    EXPECT_FALSE(loaded.loadUserStore(keyPath));

    ConfigStore many;
    many.setString("a", "line one\nline two = \\ end");
    many.setString("b=c", "x");
    many.setString("\xc3\xa9t\xc3\xa9", "skipped: not ASCII");
    ASSERT_TRUE(many.saveUserStore(keyPath));
    ConfigStore back;
    ASSERT_TRUE(back.loadUserStore(keyPath));
    EXPECT_EQ(back.values().size(), 2u);
    EXPECT_EQ(back.getString("a"), "line one\nline two = \\ end");
    EXPECT_EQ(back.getString(QByteArray("b=c")), "x");
    EXPECT_TRUE(back.lines().empty());
    QFile::remove(ConfigStore::userStorePath(keyPath));
}

}  // namespace
