#include "config/phone_settings.h"

#include "config/int_fields.h"
#include "config/phone_config.h"
#include "config/skin_picture.h"
#include "core/problem_report.h"

namespace {

const QString kPhoneSource = QStringLiteral("./src/phone");
constexpr int kPhonePictureLine = 238;

PhoneKeySetting readKey(const ConfigStore& store, int index, const QString& coord) {
    const std::vector<int> numbers = scanIntFields(coord, 8);
    PhoneKeySetting key;
    for (size_t corner = 0; corner < key.corners.size(); ++corner) {
        key.corners[corner] = QPoint(numbers[2 * corner], numbers[2 * corner + 1]);
    }
    key.value = store.getStringAt("phone.key.%d.value", index);
    return key;
}

}  // namespace

PhoneSettings readPhoneSettings(const PhoneConfig& config) {
    const ConfigStore& store = config.store();
    PhoneSettings settings;
    settings.name = store.getString("name");
    settings.imagePath = config.programPath(store.getString("phone.image"));
    settings.screen = store.readPositionPlain("card.frame");
    for (int index = 0;; ++index) {
        const QString coord = store.getStringAt("phone.key.%d.coord", index);
        if (coord.isEmpty()) {
            break;
        }
        settings.keys.push_back(readKey(store, index, coord));
    }
    settings.xhtmlCapable = store.getInt("xhtml.capable") != 0;
    settings.cssDefault = store.getString("css.default");
    settings.cssMandatory = store.getString("css.mandatory");
    const int flags = store.getInt("css.flags");
    settings.cssFlags = flags != 0 ? flags : kAllCssFeatures;
    settings.keyDelay = store.getInt("phone.key.delay");
    return settings;
}

std::optional<QImage> loadPhonePicture(const QString& path) {
    SkinPicture loaded = loadSkinPicture(path);
    if (loaded.status != SkinPictureStatus::Loaded) {
        reportProblem(kPhoneSource, kPhonePictureLine, kProblemError, nullptr,
                      QString::fromLatin1(kCantLoadImage), {path});
        return std::nullopt;
    }
    return std::move(loaded.picture);
}
