// Hostile pages through zembra-render, as a user would open them: each ends within its time cap
// under a memory cap and says what it cut or stopped. The table takes further cases as rows.
#include "hostile_pages.h"
#include "loopback_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

namespace {

// Far above what each case needs (a few seconds, under 100 MB): the caps catch pages that run
// away, and stay clear of a busy machine's noise. The sanitizers reserve terabytes of address
// space and make everything several times slower and larger, so there the cap is on resident
// memory, kept by the sanitizer itself, and the time cap is wider.
#ifdef ZEMBRA_SANITIZED
constexpr int kTimeCapMs = 90000;
constexpr int kMemoryCapMb = 1500;
#else
constexpr int kTimeCapMs = 15000;
constexpr int kMemoryCapKb = 500 * 1024;
#endif

enum class Served { LocalFiles, Http };

struct HostileCase {
    const char* name;
    Site (*site)();
    Served served;
    QStringList arguments;  // besides --log --text and the address
    const char* expected;   // in the output: the message of the bound, or the page's text
    const char* alsoExpected = nullptr;  // the page's text besides the message
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

struct Outcome {
    bool ended = false;  // within the time cap
    int exitCode = -1;
    QString output;
    qint64 elapsedMs = 0;
};

QByteArray contentTypeOf(const QByteArray& path) {
    if (path.endsWith(".wbmp"))
        return "image/vnd.wap.wbmp";
    return path.endsWith(".wmlc") ? "application/vnd.wap.wmlc" : "text/vnd.wap.wml";
}

// The page to open: the deck, the compiled deck or the XHTML page.
const QByteArray& pagePathOf(const Site& site) {
    for (const QByteArray& path : {std::cref(kPagePath), std::cref(kCompiledPagePath)}) {
        if (site.count(path) != 0)
            return path;
    }
    return kXhtmlPagePath;
}

// Starts the renderer under the memory cap: in a shell that caps its address space first, or
// with the sanitizer's limit on resident memory.
void startCapped(QProcess& process, const QStringList& arguments) {
    const QString renderer = QStringLiteral(ZEMBRA_BIN_DIR "/zembra-render");
#ifdef ZEMBRA_SANITIZED
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") +
                           QStringLiteral(":hard_rss_limit_mb=%1").arg(kMemoryCapMb));
    process.setProcessEnvironment(environment);
    process.start(renderer, arguments);
#else
    QStringList shellArguments = {
        "-c", QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kMemoryCapKb), renderer};
    process.start("/bin/sh", shellArguments << arguments);
#endif
}

// The test's event loop runs meanwhile, so that the loopback server can answer.
Outcome runCapped(const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kTimeCapMs, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    startCapped(process, arguments);
    loop.exec();
    Outcome outcome;
    outcome.elapsedMs = clock.elapsed();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    } else {
        outcome.ended = true;
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    outcome.output = QString::fromUtf8(process.readAllStandardOutput()) +
                     QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

class HostilePagesTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePagesTest, EndsBoundedWithItsMessage) {
    const HostileCase& hostile = GetParam();
    const Site site = hostile.site();
    const QByteArray& pagePath = pagePathOf(site);
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QString address;
    if (hostile.served == Served::Http) {
        for (const auto& [path, content] : site) {
            server.add(path, httpReply("200 OK", "Content-Type: " + contentTypeOf(path) + "\r\n",
                                       content));
        }
        address = server.address(pagePath);
    } else {
        for (const auto& [path, content] : site) {
            QFile file(dir.path() + QString::fromUtf8(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        address = dir.path() + QString::fromUtf8(pagePath);
    }
    const Outcome outcome =
        runCapped(QStringList{"--log", "--text"} << hostile.arguments << address);
    ASSERT_TRUE(outcome.ended) << "still running after " << kTimeCapMs << " ms";
    EXPECT_EQ(outcome.exitCode, 0) << qPrintable(outcome.output.right(2000));
    for (const char* expected : {hostile.expected, hostile.alsoExpected}) {
        EXPECT_TRUE(!expected || outcome.output.contains(QString::fromUtf8(expected)))
            << expected << '\n'
            << qPrintable(outcome.output.right(2000));
    }
    std::printf("[ %s: %lld ms ]\n", hostile.name, static_cast<long long>(outcome.elapsedMs));
}

const HostileCase kCases[] = {
    {"VariableGrowingFromItself",
     variableGrowthDeck,
     Served::LocalFiles,
     {"--ticks", "40"},
     "The value of WML variable 'x' is cut to 65536 characters"},
    {"CardEnteringItself",
     selfEnteringCard,
     Served::LocalFiles,
     {},
     "Stopped after 16 automatic navigations in a row"},
    {"CardsEnteringEachOther",
     cardsEnteringEachOther,
     Served::LocalFiles,
     {},
     "Stopped after 16 automatic navigations in a row"},
    {"LongDoctype", longDoctypeDeck, Served::LocalFiles, {}, "Deck after the DOCTYPE"},
    {"FiveThousandDoElements", manyDoElements, Served::LocalFiles, {}, "Many options"},
    {"ThreeThousandWebImages", manyImages, Served::Http, {}, "/i2999.wbmp"},
    {"ThreeHundredLargePictures",
     manyLargePictures,
     Served::Http,
     {},
     "The page's resources passed 64 MB, not kept: "},
    {"SixtyThousandNestedMedia",
     nestedMediaSheet,
     Served::LocalFiles,
     {"--device", "1"},
     "After the nested sheet"},
    {"SheetOfAHundredThousandErrors",
     sheetOfErrors,
     Served::LocalFiles,
     {"--device", "1"},
     "… and 199000 more problems in the style sheet"},
    {"TenThousandOptions",
     hugeForm,
     Served::LocalFiles,
     {"--keys", "OK DOWN OK CANCEL"},
     "Form after"},
    {"TenThousandXhtmlControls",
     hugeXhtmlForm,
     Served::LocalFiles,
     {"--device", "1", "--keys", "DOWN OK DOWN OK @2 OK DOWN OK"},
     "Form after the controls"},
    {"HundredThousandXhtmlOptions",
     hugeXhtmlSelect,
     Served::LocalFiles,
     {"--device", "1", "--keys", "DOWN OK DOWN OK"},
     "Page after the options"},
    {"UnterminatedCommentAndStop",
     unterminatedComment,
     Served::LocalFiles,
     {"--device", "0", "--stop-after", "1000"},
     "Too many problems: the rest of the document is not read"},
    // The lenient phones rebuild what the XML parser gave up on, within the same bounds.
    {"UnterminatedCommentReadLeniently",
     unterminatedComment,
     Served::LocalFiles,
     {"--device", "1"},
     "Before the comment"},
    {"DeepTagSoup", deepTagSoupDeck, Served::LocalFiles, {"--device", "1"}, "Words after the soup"},
    {"HundredThousandCompiledCards",
     hundredThousandCompiledCards,
     Served::Http,
     {"--keys", "OK"},
     "Card 99999"},
    // The deck's parser still stops at its most problems: no attribute kept is in the DTD.
    {"HundredThousandAttributesInADeck",
     manyAttributesDeck,
     Served::LocalFiles,
     {},
     "Element 'p' has 100000 attributes: only the first 1000 are read"},
    {"HundredThousandAttributesInAPage",
     manyAttributesPage,
     Served::LocalFiles,
     {"--device", "1"},
     "Element 'p' has 100000 attributes: only the first 1000 are read",
     "Crowded"},
    {"HundredThousandAttributesInACompiledDeck",
     manyAttributesCompiledDeck,
     Served::Http,
     {},
     "Element 'p' has 100000 attributes: only the first 1000 are read"},
    {"HalfAMillionEmptyTableCells",
     hugeXhtmlTable,
     Served::LocalFiles,
     {"--device", "1"},
     "Rows left out of this table: 400 (a table shows at most 100000 cells)",
     "Page after the table"},
    {"ExtremeFontSizes", extremeFontSizes, Served::LocalFiles, {"--device", "1"}, "Tiny", "Normal"},
    // 256 columns are shown, so 390 rows; the widest screen keeps the count on the line.
    {"MillionEmptyWmlTableCells",
     hugeWmlTable,
     Served::LocalFiles,
     {"--device", "2"},
     "Rows left out of this table: 610",
     "After the table"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostilePagesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
