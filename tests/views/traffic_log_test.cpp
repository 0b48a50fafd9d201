#include "views/traffic_log.h"
#include "config/config_store.h"
#include "views/log_lines.h"
#include "views/message_list.h"
#include "views/view_log_sink.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sstream>

namespace {

const QTime kNoon(12, 3, 4, 56);

TEST(TrafficLogTest, StampFormatsHoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(TrafficLog::timeStamp(QTime(1, 2, 3, 4)), "[01:02:03.004] ");
    EXPECT_EQ(TrafficLog::timeStamp(QTime(23, 59, 59, 999)), "[23:59:59.999] ");
}

TEST(TrafficLogTest, LevelFiltersEntriesAndBecomesTheTag) {
    TrafficLog log;
    log.setLevel(1);
    struct Case {
        int level;
        bool kept;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        const int before = log.lineCount();
        log.logTraffic(c.level, QStringLiteral("entry %1").arg(c.level), kNoon);
        ASSERT_EQ(log.lineCount(), before + (c.kept ? 1 : 0)) << c.level;
        if (c.kept) {
            EXPECT_EQ(log.tag(before), c.level);
            EXPECT_EQ(log.line(before), QStringLiteral("[12:03:04.056] entry %1").arg(c.level));
        }
    }
}

TEST(TrafficLogTest, SeveralLinesShareOneStampAndEmptyLinesAreSkipped) {
    TrafficLog log;
    log.logTraffic(1, "HTTP/1.1 200 OK\r\n\r\nContent-Type: text/html\r\n");
    ASSERT_EQ(log.lineCount(), 2);
    static const QRegularExpression stamp(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )");
    const QString first = stamp.match(log.line(0)).captured();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(log.line(0), first + "HTTP/1.1 200 OK");
    EXPECT_EQ(log.line(1), first + "Content-Type: text/html");
}

TEST(TrafficLogTest, SizeLimitKeepsTheLastLinesAndMovesTheSelectionUp) {
    TrafficLog log;
    log.setSizeLimit(3);
    for (const char* text : {"one", "two", "three"}) {
        log.logTraffic(1, text, kNoon);
    }
    log.setTag(1, 4);  // selects "two"
    log.logTraffic(1, "four", kNoon);
    EXPECT_EQ(log.anchor(), (TextPos{0, 0}));
    EXPECT_EQ(log.selectedText(), "[12:03:04.056] two");
    log.logTraffic(1, "five", kNoon);
    ASSERT_EQ(log.lineCount(), 3);
    EXPECT_EQ(log.line(0), "[12:03:04.056] three");
    EXPECT_EQ(log.line(2), "[12:03:04.056] five");
    EXPECT_FALSE(log.hasSelection());  // its line fell off: both ends at (0, 0)
}

TEST(TrafficLogTest, ViewAtTheEndFollowsNewLinesAndOneScrolledUpStaysPut) {
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
        TrafficLog log;
        log.setWrap(wrap);
        log.setClientSize(40 * kColumnWidth, 3 * kRowHeight);  // three whole rows
        const auto add = [&log](int count) {
            for (int i = 0; i < count; ++i) {
                log.logTraffic(1, QStringLiteral("line %1").arg(log.lineCount()), kNoon);
            }
        };
        add(10);
        EXPECT_EQ(log.top().line, 7);  // lines 7 to 9 in view
        log.scrollRows(-3);
        add(2);
        EXPECT_EQ(log.top().line, 4);
        log.scrollRows(100);
        EXPECT_EQ(log.top().line, 9);
        add(1);
        EXPECT_EQ(log.top().line, 10);
        // Made taller at the end, the view shows more of what came before.
        log.setClientSize(40 * kColumnWidth, 5 * kRowHeight);
        EXPECT_EQ(log.top().line, 8);
    }
}

TEST(TrafficLogTest, SettingsComeFromTheConfigurationAndChangesAreAnnounced) {
    ConfigStore config;
    config.setInt("logviewer.level", 1);
    config.setInt("logviewer.size", 100);
    TrafficLog log;
    log.applyLogSettings(config);
    EXPECT_EQ(log.level(), 1);
    EXPECT_EQ(log.sizeLimit(), 100);
    EXPECT_EQ(log.lineCount(), 0);

    config.setInt("logviewer.size", 200);  // growing the log is no news
    log.applyLogSettings(config, SettingsNotice::Announce);
    EXPECT_EQ(log.lineCount(), 0);
    config.setInt("logviewer.level", 2);
    log.applyLogSettings(config, SettingsNotice::Announce);
    ASSERT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.line(0).endsWith("] Log parameters updated"));
    EXPECT_EQ(log.tag(0), 3);

    ConfigStore stored;
    log.storeLogSettings(stored);
    EXPECT_EQ(stored.getInt("logviewer.level"), 2);
    EXPECT_EQ(stored.getInt("logviewer.size"), 200);
}

TEST(TrafficLogTest, AbsentSizeKeepsEveryLine) {
    TrafficLog log;
    log.applyLogSettings(ConfigStore());
    for (int i = 0; i < 5; ++i) {
        log.logTraffic(0, "data", kNoon);
    }
    EXPECT_EQ(log.lineCount(), 5);
}

// A hostile page or server can produce endless or endlessly long lines; the views keep what a
// user can read, the newest lines, each message still knowing its source line.
TEST(LogViewBounds, LinesAreCutAndTheOldestDropped) {
    TrafficLog traffic;
    traffic.applyLogSettings(ConfigStore());
    MessageList messages;
    const QString huge(1 << 20, u'x');
    traffic.logTraffic(0, huge, kNoon);
    messages.addSourceMessage(7, huge, 1);
    EXPECT_LT(traffic.line(0).size(), kMaxLogLineChars + 100);
    EXPECT_TRUE(traffic.line(0).endsWith(
        QStringLiteral("(%1 more characters)").arg(huge.size() - kMaxLogLineChars)));
    EXPECT_LT(messages.line(0).size(), kMaxLogLineChars + 100);

    for (int i = 0; i < 2 * kMaxLogLines; ++i) {
        traffic.logTraffic(0, QString::number(i), kNoon);
        messages.addSourceMessage(i + 1, QString::number(i), 1);
    }
    EXPECT_EQ(traffic.lineCount(), kMaxLogLines);
    EXPECT_TRUE(
        traffic.line(traffic.lineCount() - 1).endsWith(QString::number(2 * kMaxLogLines - 1)));
    EXPECT_LE(messages.lineCount(), kMaxLogLines + kMaxLogLines / 8);
    const int last = messages.lineCount() - 1;
    EXPECT_EQ(messages.sourceLine(last), 2 * kMaxLogLines);
    EXPECT_TRUE(messages.line(last).endsWith(QString::number(2 * kMaxLogLines - 1)));
}

TEST(HeadlessLogSinkTest, RecordsTrafficAndMessagesAndPrintsThem) {
    HeadlessLogSink sink;
    LogSink& asSink = sink;
    asSink.logTraffic(1, "GET /index.wml");
    asSink.addSourceMessage(12, "Unknown element", kLogTagRed);
    asSink.addMessage("Done", kLogTagGreen);
    asSink.refresh();

    EXPECT_EQ(sink.messages().line(0), "Line 12: Unknown element");
    EXPECT_EQ(sink.messages().sourceLine(0), 12);
    EXPECT_EQ(sink.messages().sourceLine(1), std::nullopt);
    EXPECT_EQ(sink.messages().tag(0), kLogTagRed);

    std::ostringstream out;
    sink.print(out);
    static const QRegularExpression printed(
        R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] GET /index.wml\nLine 12: Unknown element\nDone\n$)");
    EXPECT_TRUE(printed.match(QString::fromStdString(out.str())).hasMatch()) << out.str();

    asSink.clearMessages();
    EXPECT_EQ(sink.messages().lineCount(), 0);
    EXPECT_EQ(sink.messages().sourceLine(0), std::nullopt);
}

TEST(HeadlessLogSinkTest, PlainSinksFormatSourceMessagesTheSameWay) {
    struct Capturing : LogSink {
        void logTraffic(int, const QString&) override {}
        void addMessage(const QString& text, int) override { last = text; }
        void clearMessages() override {}
        void refresh() override {}
        QString last;
    } sink;
    sink.addSourceMessage(7, "Bad attribute", kLogTagYellow);
    EXPECT_EQ(sink.last, "Line 7: Bad attribute");
}

}  // namespace
