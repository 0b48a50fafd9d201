// skin_generator: draws the handsets Zembra ships and brings their device files in step.
//
//   skin_generator --data DIR [--overlay DIR] [--device ID]
//
// Writes DIR/devices/ID/ID.png and ID_sprites.png, and updates the card.frame, phone.key
// corners and sprite positions of DIR/devices/ID/ID.cfg. With --overlay it also writes
// ID_keys.png there: the skin with every key's clickable area outlined and labelled.

#include "device_file.h"
#include "key_overlay.h"
#include "phone_design.h"
#include "phone_painter.h"
#include "sprite_sheet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Saves as PNG. On failure it names the path on err and returns false.
bool writeImage(const QImage& image, const QString& path, QTextStream& err) {
    if (!image.save(path, "PNG")) {
        err << "skin_generator: cannot write " << path << '\n';
        return false;
    }
    return true;
}

// Paints the skin and the sprite sheet for one design, writes them under data/devices/ID, updates
// ID.cfg and can write the overlay. The result is false if any write failed or any problem was
// listed. The summary line on out is printed either way.
bool generate(const PhoneDesign& design, const QDir& data, const QString& overlayDir,
              QTextStream& out, QTextStream& err) {
    const QString folder = "devices/" + design.id;
    if (!data.mkpath(folder)) {
        err << "skin_generator: cannot create " << data.filePath(folder) << '\n';
        return false;
    }
    const QImage skin = paintPhone(design);
    const SpriteSheet sheet = paintSprites(design);
    // The path is relative to the data folder, because the same string is compared with each
    // image.N.file entry in the config.
    const QString sheetFile = folder + '/' + design.id + "_sprites.png";
    bool ok = writeImage(skin, data.filePath(folder + '/' + design.id + ".png"), err) &&
              writeImage(sheet.image, data.filePath(sheetFile), err);

    QStringList problems;
    // The update is placed left of "&& ok" so that it still runs after a failed image write.
    ok = updateDeviceFile(data.filePath(folder + '/' + design.id + ".cfg"), design, sheet,
                          sheetFile, &problems) &&
         ok;
    for (const QString& problem : problems) {
        err << "skin_generator: " << design.id << ": " << problem << '\n';
    }
    if (!overlayDir.isEmpty()) {
        QDir().mkpath(overlayDir);
        // The overlay folder is created without checking. A folder that cannot be made shows up as
        // a failed write here.
        ok = writeImage(paintKeyOverlay(skin, design),
                        QDir(overlayDir).filePath(design.id + "_keys.png"), err) &&
             ok;
    }
    out << design.id << ": " << skin.width() << 'x' << skin.height() << ", screen "
        << design.screen.width() << 'x' << design.screen.height() << " at " << design.screen.x()
        << ',' << design.screen.y() << ", " << design.keys.size() << " keys\n";
    return ok && problems.isEmpty();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Painting text needs a platform plugin, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Draws Zembra's handset skins and updates their device files.");
    parser.addHelpOption();
    const QCommandLineOption dataOption("data", "The data folder holding devices/.", "dir");
    const QCommandLineOption overlayOption("overlay", "Also write key overlays into dir.", "dir");
    const QCommandLineOption deviceOption("device", "Only this device (mono96, ...).", "id");
    parser.addOptions({dataOption, overlayOption, deviceOption});
    parser.process(app);
    // Exit code 2 means a usage error or an unknown device, and 1 means that some device failed.
    if (!parser.isSet(dataOption)) {
        err << "skin_generator: --data is required\n";
        return 2;
    }

    const QDir data(parser.value(dataOption));
    bool ok = true;
    bool found = false;
    for (const PhoneDesign& design : shippedPhones()) {
        if (parser.isSet(deviceOption) && parser.value(deviceOption) != design.id) {
            continue;
        }
        found = true;
        // generate is placed left of "&& ok", so later devices are still built after one fails.
        ok = generate(design, data, parser.value(overlayOption), out, err) && ok;
    }
    // found stays false only when --device names none of the shipped designs.
    if (!found) {
        err << "skin_generator: no device " << parser.value(deviceOption) << '\n';
        return 2;
    }
    return ok ? 0 : 1;
}
