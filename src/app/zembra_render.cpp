// zembra-render: loads one address on one device without a window system and writes what the
// phone shows to a PNG, its text and the logs to standard output.
#include "app/command_line.h"
#include "app/render_options.h"
#include "app/session.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// A load that has not ended after this long is reported as failed rather than waited for.
constexpr int kLoadTimeoutMs = 120000;

void printLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

int fail(const QString& text) {
    printLine(stderr, QStringLiteral("zembra-render: ") + text);
    return 1;
}

// The catalogue index named by a number or a device name (ignoring case).
std::optional<int> findDevice(const DeviceCatalogue& catalogue, const QString& wanted) {
    bool number = false;
    const int index = wanted.toInt(&number);
    if (number)
        return catalogue.contains(index) ? std::optional(index) : std::nullopt;
    for (int i = 0; i < catalogue.size(); ++i) {
        if (catalogue.name(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

QString deviceList(const DeviceCatalogue& catalogue) {
    QStringList names;
    for (int i = 0; i < catalogue.size(); ++i) {
        names << QStringLiteral("%1 \"%2\"").arg(i).arg(catalogue.name(i));
    }
    return names.join(QStringLiteral(", "));
}

// Runs the event loop until no document is being fetched or parsed.
void waitWhileBusy(Session& session) {
    const auto busy = [&] { return session.transfersInFlight() || session.parser().isParsing(); };
    if (!busy())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout(&loop, [&] {
        if (!busy())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets what a load, key or tick set going run to its end, as a user would wait for it before
// the next key: the loads and parses it started, the cards those lead to on their own (entry
// events), and the pictures that arrive for them.
void settle(Session& session, PhoneDisplay& display) {
    int loads = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&session, &Session::loadFinished, [&loads] { ++loads; });
    QElapsedTimer clock;
    clock.start();
    for (int before = -1; before != loads && clock.elapsed() < kLoadTimeoutMs;) {
        before = loads;
        QCoreApplication::processEvents();
        waitWhileBusy(session);
        QCoreApplication::processEvents();
    }
    QObject::disconnect(counting);
    display.applyArrivedResources();
}

// The middle of the first keypad key that types code, on the phone picture.
std::optional<QPoint> keyCentre(const ZmPhone& phone, int code) {
    for (const PhoneKey& key : phone.keypad().keys()) {
        if (std::find(key.codes.begin(), key.codes.end(), code) == key.codes.end())
            continue;
        QPoint sum;
        for (const QPoint& corner : key.corners)
            sum += corner;
        return sum / 4;
    }
    return std::nullopt;
}

void printViewLines(const TextViewModel& view) {
    for (int i = 0; i < view.lineCount(); ++i)
        printLine(stdout, view.line(i));
}

// Where the time went, for the benchmark.
class PhaseClock {
public:
    void lap(const char* phase) {
        laps_ << QStringLiteral("%1 %2 ms")
                     .arg(QLatin1String(phase))
                     .arg(double(clock_.nsecsElapsed()) / 1e6, 0, 'f', 1);
        clock_.restart();
    }
    void print() const {
        for (const QString& lap : laps_)
            printLine(stderr, lap);
    }

private:
    QElapsedTimer clock_ = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    QStringList laps_;
};

// Qt's PNG writer takes its zlib level from a quality: 100 is level 0, each 91/9 less one more.
int pngQuality(int level) {
    return 100 - (level * 91 + 8) / 9;
}

bool writePng(const QImage& picture, const QString& file, int level) {
    QImageWriter writer(file, "PNG");
    writer.setQuality(pngQuality(level));
    return writer.write(picture);
}

}  // namespace

int main(int argc, char** argv) {
    // Headless by design: no display is needed, and none is used when one exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PhaseClock clock;

    const auto parsed = parseRenderArguments(QCoreApplication::arguments());
    if (const QString* error = std::get_if<QString>(&parsed))
        return fail(*error);
    const RenderOptions& options = std::get<RenderOptions>(parsed);
    if (options.printVersion) {
        printLine(stdout, QString("zembra-render ") + QStringLiteral(ZEMBRA_VERSION));
        return 0;
    }
    const auto parsedKeys = parseRenderKeys(options.keys);
    if (const QString* badKey = std::get_if<QString>(&parsedKeys)) {
        return fail(QStringLiteral("Unknown key '") + *badKey +
                    QStringLiteral("': give key names (UP, DOWN, OK, ...), single characters or "
                                   "@ and a character for the keypad"));
    }
    const std::vector<RenderKey>& keys = std::get<std::vector<RenderKey>>(parsedKeys);

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString configFile = options.configFile.isEmpty()
                                   ? programDir + QStringLiteral("/zembra.cfg")
                                   : options.configFile;
    ConfigStore config;
    if (!config.loadFile(configFile)) {
        return fail(QStringLiteral("Can't read the configuration file ") + configFile);
    }
    if (!options.device.isEmpty()) {
        DeviceCatalogue catalogue;
        catalogue.loadCatalogue(config);
        const auto device = findDevice(catalogue, options.device);
        if (!device) {
            return fail(QStringLiteral("No device ") + options.device +
                        QStringLiteral("; the devices are ") + deviceList(catalogue));
        }
        config.setInt("device.cur", *device);
    }
    clock.lap("configuration");

    Session session(config, programDir);
    if (!session.start())
        return fail(QStringLiteral("Can't start: ") + session.statusText());
    PhoneDisplay display(session);
    ZmPhone phone(session);
    display.attach(phone);
    session.setPageDisplay(&display);
    if (!options.user.isEmpty()) {
        session.setCredentialPrompt([&options](const CredentialQuestion& question)
                                        -> std::optional<std::pair<QString, QString>> {
            if (question.proxy)
                return std::nullopt;
            return std::make_pair(options.user, options.password);
        });
    }
    if (options.insecure)
        session.setCertificatePrompt([](const CertificateQuestion&) { return true; });
    phone.resize(phone.sizeHint());
    clock.lap("device");

    bool shown = false;
    QEventLoop loop;
    QObject::connect(&session, &Session::loadFinished, &loop, [&](bool result) {
        shown = result;
        loop.quit();
    });
    QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
    if (options.stopAfterMs > 0) {
        QTimer::singleShot(options.stopAfterMs, &loop, [&] {
            session.stop();
            loop.quit();
        });
    }
    session.openStartupAddress(startupAddress(options.address));
    loop.exec();
    settle(session, display);
    clock.lap("load and layout");

    // As typed on the keyboard or clicked on the keypad, each followed by one tick of the
    // phone's timer.
    for (const RenderKey& key : keys) {
        if (!key.onKeypad) {
            phone.pressKey(key.code, true);
        } else if (const auto centre = keyCentre(phone, key.code)) {
            phone.pressAt(phone.pictureOffset() + *centre, Qt::LeftButton);
        } else {
            return fail(QStringLiteral("No key of this phone types '%1'").arg(QChar(key.code)));
        }
        phone.tick();
        settle(session, display);
    }
    if (!keys.empty())
        clock.lap("keys");
    for (int tick = 0; tick < options.ticks; ++tick) {
        phone.tick();
        settle(session, display);
    }
    if (options.ticks > 0)
        clock.lap("ticks");

    if (!options.outFile.isEmpty() &&
        !writePng(phone.renderPicture(), options.outFile, options.pngLevel)) {
        return fail(QStringLiteral("Can't write ") + options.outFile);
    }
    clock.lap("paint");

    if (options.printText)
        printLine(stdout, display.contentText());
    if (options.printLayout)
        printLine(stdout, display.layoutDump());
    if (options.printLog) {
        printViewLines(session.traffic());
        printViewLines(session.messages());
    }
    if (options.printTimings)
        clock.print();
    if (!shown) {
        const QString status = session.statusText();
        return fail(QStringLiteral("Can't show ") + options.address +
                    (status.isEmpty() ? QString() : QStringLiteral(": ") + status));
    }
    return 0;
}
