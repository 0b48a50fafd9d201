// zembra-render: loads addresses on devices without a window system and writes what the
// phone shows to PNGs, its text and the logs to standard output: one address, a contact sheet
// of one address on several devices, or a batch of addresses in one process.
#include "app/command_line.h"
#include "app/headless_phone.h"
#include "app/main_configuration.h"
#include "app/render_batch.h"
#include "app/render_options.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "core/local_file.h"
#include "images/png_encoder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

void printLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

int fail(const QString& text) {
    printLine(stderr, QStringLiteral("zembra-render: ") + text);
    return 1;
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

bool writePng(const QImage& picture, const QString& file, int level) {
    const QByteArray png = encodePng(picture, level);
    QSaveFile out(file);
    return !png.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(png) == png.size() &&
           out.commit();
}

const QString kNoKeyText = QStringLiteral("No key of this phone types");

// What every page is rendered with.
struct RenderJob {
    ConfigStore& config;
    QString dataDir;
    const RenderOptions& options;
    const std::vector<RenderKey>& keys;
};

// What one page on one device gave.
struct PageShot {
    bool shown = false;
    QString failure;  // why, when not shown
    QImage picture;
    QString text;
    QStringList details;  // the layout and the logs, as asked for
};

// --user answers a server's password question (never a proxy's: the settings name the proxy's
// credentials); --insecure accepts every certificate the run meets.
void answerPromptsFromOptions(Session& session, const RenderOptions& options) {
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
}

// The phone of a device, or why it could not be made.
std::unique_ptr<HeadlessPhone> startPhone(const RenderJob& job, int device, QString* failure) {
    job.config.setInt("device.cur", device);
    auto phone = std::make_unique<HeadlessPhone>(job.config, job.dataDir);
    if (phone->start()) {
        answerPromptsFromOptions(phone->session(), job.options);
        return phone;
    }
    *failure = QStringLiteral("Can't start: ") + phone->statusText();
    return nullptr;
}

// Shows the address on the phone and runs the keys and ticks asked for.
PageShot shootPage(const RenderJob& job, HeadlessPhone& phone, const Url& address,
                   PhaseClock* clock) {
    const RenderOptions& options = job.options;
    PageShot shot;
    shot.shown = phone.show(address, options.stopAfterMs);
    if (!shot.shown)
        shot.failure = phone.statusText();
    if (clock)
        clock->lap("load and layout");
    if (const auto missing = phone.press(job.keys)) {
        shot.shown = false;
        shot.failure = kNoKeyText + QStringLiteral(" '%1'").arg(*missing);
        return shot;
    }
    if (clock && !job.keys.empty())
        clock->lap("keys");
    phone.runTicks(options.ticks);
    if (clock && options.ticks > 0)
        clock->lap("ticks");
    shot.picture = phone.picture();
    // A batch keeps every page's text; a single page only when asked: the text of a long card
    // costs as much as laying it out.
    if (options.printText || !options.batchFile.isEmpty())
        shot.text = phone.screenText();
    if (options.printLayout)
        shot.details << phone.layoutDump();
    if (options.printLog) {
        for (TextViewModel* view : {static_cast<TextViewModel*>(&phone.session().traffic()),
                                    static_cast<TextViewModel*>(&phone.session().messages())}) {
            for (int i = 0; i < view->lineCount(); ++i)
                shot.details << view->line(i);
        }
    }
    return shot;
}

bool writeText(const QString& file, const QString& text) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8() + '\n') >= 0 && out.commit();
}

// Every page of the list on every device, each into its device's folder, with a summary line a
// page; fails when any page failed, after trying all of them.
int renderBatch(const RenderJob& job, const DeviceCatalogue& catalogue,
                const std::vector<int>& devices) {
    const RenderOptions& options = job.options;
    const LocalRead list = readLocalFile(options.batchFile, kMaxListFileBytes);
    if (list.result != LocalReadResult::Read)
        return fail(QStringLiteral("Can't read the list ") + options.batchFile +
                    QStringLiteral(": ") + localReadReason(list.result, kMaxListFileBytes));
    const std::vector<BatchPage> pages =
        readBatchList(QString::fromUtf8(list.data), QFileInfo(options.batchFile).absolutePath());
    if (pages.empty())
        return fail(QStringLiteral("The list ") + options.batchFile + QStringLiteral(" is empty"));
    int failed = 0;
    for (int device : devices) {
        // Folder names from the device names keep their spaces out of the way of scripts.
        const QString folder = QDir(options.outDir)
                                   .filePath(catalogue.name(device).toLower().replace(
                                       QLatin1Char(' '), QLatin1Char('-')));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("Can't make the folder ") + folder);
        QString failure;
        const auto phone = startPhone(job, device, &failure);
        if (!phone)
            return fail(failure);
        for (const BatchPage& page : pages) {
            phone->forgetPage();
            PageShot shot = shootPage(job, *phone, page.address, nullptr);
            const QString base = QDir(folder).filePath(page.name);
            QString unwritten;
            if (shot.shown && !writePng(shot.picture, base + ".png", options.pngLevel)) {
                unwritten = base + ".png";
            } else if (shot.shown && !writeText(base + ".txt", shot.text)) {
                unwritten = base + ".txt";
            }
            if (!unwritten.isEmpty()) {
                shot.shown = false;
                shot.failure = QStringLiteral("can't write ") + unwritten;
            }
            if (shot.shown) {
                printLine(stdout, QStringLiteral("shown %1.png %2").arg(base, page.line));
            } else {
                ++failed;
                const QString reason =
                    shot.failure.isEmpty() ? QStringLiteral("not shown") : shot.failure;
                printLine(stdout,
                          QStringLiteral("failed %1/%2 %3: %4")
                              .arg(QFileInfo(folder).fileName(), page.name, page.line, reason));
            }
        }
    }
    if (failed > 0) {
        return fail(
            QStringLiteral("%1 of %2 pages failed").arg(failed).arg(pages.size() * devices.size()));
    }
    return 0;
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

    const QString programDir = dataFolder(QCoreApplication::applicationDirPath());
    const QString configFile = options.configFile.isEmpty()
                                   ? programDir + QStringLiteral("/zembra.cfg")
                                   : options.configFile;
    ConfigStore config;
    if (!config.loadFile(configFile)) {
        return fail(QStringLiteral("Can't read the configuration file ") + configFile);
    }
    // A snapshot: a file saved while pages render must not reload one of them half way.
    config.setInt("view.follow_files", 0);
    DeviceCatalogue catalogue;
    catalogue.loadCatalogue(config);
    std::vector<int> devices{config.getInt("device.cur")};
    if (!options.device.isEmpty()) {
        auto found = findDevices(catalogue, options.device);
        if (const QString* unknown = std::get_if<QString>(&found)) {
            return fail(QStringLiteral("No device ") + *unknown +
                        QStringLiteral("; the devices are ") + deviceList(catalogue));
        }
        devices = std::get<std::vector<int>>(std::move(found));
    }
    clock.lap("configuration");

    const RenderJob job{config, programDir, options, keys};
    if (!options.batchFile.isEmpty())
        return renderBatch(job, catalogue, devices);
    if (devices.size() > 1 && options.sheetFile.isEmpty()) {
        return fail(QStringLiteral("Several devices need --batch or --sheet\n") + kRenderUsage);
    }

    const Url address = startupAddress(options.address);
    std::vector<std::pair<QString, QImage>> sheet;
    std::optional<QString> failure;
    for (int device : devices) {
        QString startFailure;
        const auto phone = startPhone(job, device, &startFailure);
        if (!phone)
            return fail(startFailure);
        clock.lap("device");
        const PageShot shot = shootPage(job, *phone, address, &clock);
        if (shot.failure.startsWith(kNoKeyText))
            return fail(shot.failure);
        if (!shot.shown && !failure)
            failure = shot.failure;
        if (options.printText)
            printLine(stdout, shot.text);
        for (const QString& line : shot.details)
            printLine(stdout, line);
        if (!options.outFile.isEmpty() &&
            !writePng(shot.picture, options.outFile, options.pngLevel)) {
            return fail(QStringLiteral("Can't write ") + options.outFile);
        }
        sheet.emplace_back(catalogue.name(device), shot.picture);
    }
    if (!options.sheetFile.isEmpty() &&
        !writePng(contactSheet(sheet), options.sheetFile, options.pngLevel)) {
        return fail(QStringLiteral("Can't write ") + options.sheetFile);
    }
    clock.lap("paint");
    if (options.printTimings)
        clock.print();
    if (failure) {
        return fail(QStringLiteral("Can't show ") + options.address +
                    (failure->isEmpty() ? QString() : QStringLiteral(": ") + *failure));
    }
    return 0;
}
