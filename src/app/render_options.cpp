#include "app/render_options.h"

#include <QCommandLineParser>

std::variant<RenderOptions, QString> parseRenderArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption config(QStringLiteral("config"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption device(QStringLiteral("device"), QString(), QStringLiteral("N|NAME"));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption text(QStringLiteral("text"));
    const QCommandLineOption log(QStringLiteral("log"));
    const QCommandLineOption timings(QStringLiteral("timings"));
    const QCommandLineOption keys(QStringLiteral("keys"), QString(), QStringLiteral("KEYS"));
    const QCommandLineOption pngLevel(QStringLiteral("png-level"), QString(), QStringLiteral("N"));
    parser.addOptions({config, device, out, pngLevel, text, log, timings, keys});
    if (!parser.parse(arguments))
        return parser.errorText() + '\n' + kRenderUsage;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        return (positional.isEmpty() ? QStringLiteral("No address given.")
                                     : QStringLiteral("Only one address can be rendered.")) +
               '\n' + kRenderUsage;
    }
    RenderOptions options;
    if (parser.isSet(pngLevel)) {
        bool number = false;
        options.pngLevel = parser.value(pngLevel).toInt(&number);
        if (!number || options.pngLevel < 0 || options.pngLevel > 9) {
            return QStringLiteral("The PNG level must be a number from 0 to 9.\n") + kRenderUsage;
        }
    }
    options.configFile = parser.value(config);
    options.device = parser.value(device);
    options.outFile = parser.value(out);
    options.printText = parser.isSet(text);
    options.printLog = parser.isSet(log);
    options.printTimings = parser.isSet(timings);
    options.keys = parser.value(keys);
    options.address = positional.first();
    return options;
}
