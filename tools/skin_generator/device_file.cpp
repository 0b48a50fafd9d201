/*
 * Loads a device config, writes the drawn screen rectangle into card.frame.*, and gives every
 * phone.key entry the corners of its matching drawn key and every sprite on the sheet its cut-out
 * position. It then checks that every other frame fits on the screen or the label strip, and saves
 * the file. Mismatches between file and drawing go into problems without stopping the update. Only
 * a failed read or write makes the result false. The helpers work on one ConfigStore in memory, so
 * nothing reaches the file until saveFile succeeds.
 */
#include "device_file.h"

#include "config/config_store.h"

#include <QHash>

namespace {

// Flattens the corners into "x y x y ..."; a four-corner quad gives eight numbers.
QString quadText(const QPolygon& quad) {
    QStringList numbers;
    for (const QPoint& corner : quad) {
        numbers << QString::number(corner.x()) << QString::number(corner.y());
    }
    return numbers.join(' ');
}

// Normalises blanks so that "2  a b" in the file still finds the drawn key "2 a b".
QString valueWords(const QString& value) {
    return value.simplified();
}

// Entries are read index by index until one has neither a value nor a coord. used counts the
// earlier entries with the same value, and seen-- passes over that many drawn keys. Example: on
// colour176 the nav OK is drawn before the call key OK, so the file's first OK entry gets the nav
// square and its second gets the call key. An unmatched entry keeps its old coord.
void updateKeys(ConfigStore& store, const PhoneDesign& design, QStringList* problems) {
    QHash<QString, int> used;  // value -> how many drawn keys of it are taken
    std::vector<bool> placed(design.keys.size(), false);
    for (int i = 0;; ++i) {
        const QString value = valueWords(store.getStringAt("phone.key.%d.value", i));
        if (value.isEmpty() && store.getStringAt("phone.key.%d.coord", i).isEmpty()) {
            break;
        }
        int seen = used.value(value);
        const KeyDesign* match = nullptr;
        for (size_t k = 0; k < design.keys.size(); ++k) {
            if (design.keys[k].value == value && seen-- == 0) {
                match = &design.keys[k];
                placed[k] = true;
                break;
            }
        }
        // The count grows even when no drawn key matched, so later entries with this value still
        // move on to later drawn keys.
        used[value] += 1;
        if (match == nullptr) {
            problems->append(QString("phone.key.%1 (\"%2\") has no drawn key").arg(i).arg(value));
            continue;
        }
        store.setStringAt("phone.key.%d.coord", i, quadText(match->quad));
    }
    // Drawn keys that no entry claimed are reported after all entries are read.
    for (size_t k = 0; k < design.keys.size(); ++k) {
        if (!placed[k]) {
            problems->append(
                QString("drawn key \"%1\" has no phone.key entry").arg(design.keys[k].value));
        }
    }
}

// Images are read until the first entry with an empty name. Only entries whose file equals
// sheetFile are touched, and each gets its rect from the sheet as "x y width height".
void updateSprites(ConfigStore& store, const SpriteSheet& sheet, const QString& sheetFile,
                   QStringList* problems) {
    for (int i = 0;; ++i) {
        const QString name = store.getStringAt("image.%d.name", i);
        if (name.isEmpty()) {
            break;
        }
        if (store.getStringAt("image.%d.file", i) != sheetFile) {
            continue;
        }
        const SpriteSheet::Place* place = sheet.find(name);
        if (place == nullptr) {
            problems->append(
                QString("image.%1 names \"%2\", which the sheet lacks").arg(i).arg(name));
            continue;
        }
        const QRect& r = place->rect;
        store.setStringAt(
            "image.%d.pos", i,
            QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
}

// Soft-key labels are drawn by the phone window over the picture: they must land on the
// strip drawn for them. Menus, the input window and the XHTML view cover the screen.
void checkFrames(const ConfigStore& store, const PhoneDesign& design, QStringList* problems) {
    // Every key ending ".frame.x" marks a frame, except card.frame.x, which was just set from the
    // screen itself.
    for (const auto& [key, value] : store.values()) {
        if (!key.endsWith(".frame.x") || key == "card.frame.x") {
            continue;
        }
        // Chopping the final "x" leaves e.g. "widget.left.frame.", onto which y, width and height
        // are appended. The message drops the trailing dot as well.
        const QByteArray prefix = key.chopped(1);
        const QRect frame(store.getInt(prefix + "x"), store.getInt(prefix + "y"),
                          store.getInt(prefix + "width"), store.getInt(prefix + "height"));
        const bool softKey = key.startsWith("widget.");
        // QRect::contains with a rect needs the whole frame inside. widget.* frames are checked
        // against the strip and all others against the screen.
        if (!(softKey ? design.strip : design.screen).contains(frame)) {
            problems->append(QString("%1 lies outside the %2")
                                 .arg(QString::fromLatin1(prefix.chopped(1)),
                                      softKey ? "label strip" : "screen"));
        }
    }
}

}  // namespace

bool updateDeviceFile(const QString& path, const PhoneDesign& design, const SpriteSheet& sheet,
                      const QString& sheetFile, QStringList* problems) {
    ConfigStore store;
    if (!store.loadFile(path)) {
        problems->append(QString("cannot read %1").arg(path));
        return false;
    }
    // The screen rectangle is written before the checks, so checkFrames compares against the
    // drawing, not against the file's old values.
    store.setInt("card.frame.x", design.screen.x());
    store.setInt("card.frame.y", design.screen.y());
    store.setInt("card.frame.width", design.screen.width());
    store.setInt("card.frame.height", design.screen.height());
    updateKeys(store, design, problems);
    updateSprites(store, sheet, sheetFile, problems);
    checkFrames(store, design, problems);
    if (!store.saveFile(path)) {
        problems->append(QString("cannot write %1").arg(path));
        return false;
    }
    return true;
}
