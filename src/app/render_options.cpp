/*
 * Turns the headless renderer's command line into RenderOptions, and a --keys text into key
 * presses. parseRenderArguments declares every option, returns at once for --version, and then
 * checks how batch mode and single-address mode combine before reading the other values. Every
 * failure returns a message followed by kRenderUsage instead of options. PNG level, ticks and stop
 * time are range-checked, and the --user value is split at its first colon.
 */
#include "app/render_options.h"

#include "core/key_codes.h"

#include <QCommandLineParser>

#include <utility>

// Words are split at spaces, so a space can't be given as a single character. Each "@x" word
// becomes a keypad click on x without consulting parseKeyList. Any other word goes through
// parseKeyList, which fills bad when it fails, and only the first code it yields is kept. Example:
// "@5 @#" gives keypad clicks on '5' and '#'.
std::variant<std::vector<RenderKey>, QString> parseRenderKeys(const QString& text) {
    std::vector<RenderKey> keys;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.size() == 2 && word.startsWith(QLatin1Char('@'))) {
            keys.push_back(RenderKey{word.at(1).unicode(), true});
            continue;
        }
        std::vector<int> codes;
        QString bad;
        if (!parseKeyList(word, &codes, &bad))
            return bad;
        keys.push_back(RenderKey{codes.front(), false});
    }
    return keys;
}

std::variant<RenderOptions, QString> parseRenderArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // With this mode, "-out x" means "--out x" rather than the options o, u and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Descriptions are left empty because kRenderUsage is the only help text given.
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption device(QStringLiteral("device"), QString(), QStringLiteral("N|NAME"));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption text(QStringLiteral("text"));
    const QCommandLineOption layout(QStringLiteral("layout"));
    const QCommandLineOption log(QStringLiteral("log"));
    const QCommandLineOption timings(QStringLiteral("timings"));
    const QCommandLineOption keys(QStringLiteral("keys"), QString(), QStringLiteral("KEYS"));
    const QCommandLineOption pngLevel(QStringLiteral("png-level"), QString(), QStringLiteral("N"));
    const QCommandLineOption ticks(QStringLiteral("ticks"), QString(), QStringLiteral("N"));
    const QCommandLineOption stopAfter(QStringLiteral("stop-after"), QString(),
                                       QStringLiteral("MS"));
    const QCommandLineOption user(QStringLiteral("user"), QString(),
                                  QStringLiteral("NAME:PASSWORD"));
    const QCommandLineOption insecure(QStringLiteral("insecure"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption batch(QStringLiteral("batch"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption outDir(QStringLiteral("out-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption sheet(QStringLiteral("sheet"), QString(), QStringLiteral("FILE"));
    parser.addOptions({config, device, out, pngLevel, text, layout, log, timings, keys, ticks,
                       stopAfter, user, insecure, version, batch, outDir, sheet});
    // Unknown options and options missing their value stop here with the parser's own message and
    // the usage.
    if (!parser.parse(arguments))
        return parser.errorText() + '\n' + kRenderUsage;
    RenderOptions options;
    // --version is accepted with any other arguments, because it returns before any combination is
    // checked.
    if (parser.isSet(version)) {
        options.printVersion = true;
        return options;
    }
    const QStringList positional = parser.positionalArguments();
    options.batchFile = parser.value(batch);
    options.outDir = parser.value(outDir);
    options.sheetFile = parser.value(sheet);
    // A batch takes its addresses from the list file, so a positional address, --out or --sheet is
    // refused.
    if (!options.batchFile.isEmpty()) {
        if (!positional.isEmpty() || parser.isSet(out) || parser.isSet(sheet)) {
            return QStringLiteral(
                       "--batch takes its addresses from the list and writes into "
                       "--out-dir; give no address, --out or --sheet with it.\n") +
                   kRenderUsage;
        }
    } else if (parser.isSet(outDir)) {
        return QStringLiteral("--out-dir goes with --batch; one address is written with --out.\n") +
               kRenderUsage;
    } else if (positional.size() != 1) {
        // Without --batch, exactly one positional address is required.
        return (positional.isEmpty() ? QStringLiteral("No address given.")
                                     : QStringLiteral("Only one address can be rendered.")) +
               '\n' + kRenderUsage;
    }
    if (parser.isSet(pngLevel)) {
        bool number = false;
        options.pngLevel = parser.value(pngLevel).toInt(&number);
        // toInt's flag rejects text such as "fast" or "3x"; the range check then keeps the value
        // within zlib's levels.
        if (!number || options.pngLevel < 0 || options.pngLevel > 9) {
            return QStringLiteral("The PNG level must be a number from 0 to 9.\n") + kRenderUsage;
        }
    }
    options.configFile = parser.value(config);
    options.device = parser.value(device);
    options.outFile = parser.value(out);
    options.printText = parser.isSet(text);
    options.printLayout = parser.isSet(layout);
    options.printLog = parser.isSet(log);
    options.printTimings = parser.isSet(timings);
    options.keys = parser.value(keys);
    options.insecure = parser.isSet(insecure);
    if (parser.isSet(user)) {
        const QString credentials = parser.value(user);
        // Splitting at the first colon lets the password contain colons: "ann:a:b" gives user
        // "ann" and password "a:b". A missing colon, or a colon in first place (an empty name), is
        // refused.
        const qsizetype colon = credentials.indexOf(QLatin1Char(':'));
        // The value holds a password: the message never repeats it.
        if (colon <= 0)
            return QStringLiteral("--user takes a user name, a colon and a password.\n") +
                   kRenderUsage;
        options.user = credentials.left(colon);
        options.password = credentials.mid(colon + 1);
    }
    // Both integer options share one check; each pair links an option to the field it fills. A bad
    // value is named with the option, e.g. "--ticks takes a number of zero or more, not '-1'".
    for (const auto& [option, target] :
         {std::pair{&ticks, &options.ticks}, std::pair{&stopAfter, &options.stopAfterMs}}) {
        if (!parser.isSet(*option))
            continue;
        bool number = false;
        *target = parser.value(*option).toInt(&number);
        if (!number || *target < 0) {
            return QStringLiteral("--%1 takes a number of zero or more, not '%2'")
                       .arg(option->names().first(), parser.value(*option)) +
                   '\n' + kRenderUsage;
        }
    }
    // In batch mode the addresses come from the list, and the output directory defaults to the
    // current one.
    if (options.batchFile.isEmpty())
        options.address = positional.first();
    else if (options.outDir.isEmpty())
        options.outDir = QStringLiteral(".");
    return options;
}
