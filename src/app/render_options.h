#pragma once

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

inline constexpr int kDefaultPngLevel = 1;

// What the headless renderer is asked to do.
struct RenderOptions {
    QString configFile;  // empty: the shipped zembra.cfg beside the program
    // Index or name, several separated by commas, or "all"; empty: device.cur.
    QString device;
    QString outFile;  // PNG of the phone; empty: none
    // A file of addresses, one a line, each rendered on each device into
    // outDir/<device>/<name>.png and .txt; empty: the one address.
    QString batchFile;
    QString outDir;
    // One picture of the page on every chosen device side by side; empty: none.
    QString sheetFile;
    // zlib level of the PNG, 0 (none) to 9 (smallest): the pictures are for people and tests,
    // so a fast level unless asked otherwise.
    int pngLevel = kDefaultPngLevel;
    bool printText = false;
    bool printLayout = false;
    bool printLog = false;
    bool printTimings = false;
    // Keys pressed once the page is shown: key names or single characters, blank-separated;
    // "@c" clicks the phone keypad's key that types c (multi-tap).
    QString keys;
    // Ticks of the phone's 100 ms timer run after the keys (timers, animations).
    int ticks = 0;
    // Stop is pressed when the load has not ended after this many milliseconds; 0: never.
    int stopAfterMs = 0;
    QString address;
    // Answers a server's password question (--user NAME:PASSWORD); the password is never
    // printed.
    QString user;
    QString password;
    // Accepts a server certificate that fails verification, for this run only.
    bool insecure = false;
    // Only print the program's version.
    bool printVersion = false;
};

inline const QString kRenderUsage = QStringLiteral(
    "Usage: zembra-render [--config FILE] [--device N|NAME] [--out FILE.png] [--png-level N] "
    "[--text] [--layout] [--log] [--timings] [--keys \"KEY KEY @c ...\"] [--ticks N] "
    "[--stop-after MS] [--sheet FILE.png] [--user NAME:PASSWORD] [--insecure] ADDRESS\n"
    "       zembra-render --batch LIST [--out-dir DIR] [--device N|NAME,...|all] [options]\n"
    "       zembra-render --version");

// One key of --keys: a code typed on the keyboard, or a click on the keypad's key that types
// the code.
struct RenderKey {
    int code = 0;
    bool onKeypad = false;
};

// The keys of a --keys text, or the first word that is neither a key name, a single character
// nor "@" followed by one character.
std::variant<std::vector<RenderKey>, QString> parseRenderKeys(const QString& text);

// The options, or the text that explains what is wrong with the arguments (program name first).
std::variant<RenderOptions, QString> parseRenderArguments(const QStringList& arguments);
