#include "config/phone_config.h"

#include "config/device_catalogue.h"
#include "config/font_cache.h"
#include "config/int_fields.h"
#include "config/skin_picture.h"
#include "core/notice.h"
#include "core/problem_report.h"

#include "images/picture.h"

#include <utility>

namespace {

const QString kConfigSource = QStringLiteral("./src/config");
constexpr int kUnreadableImageLine = 227;
constexpr int kUndecodableImageLine = 235;

void reportImage(int line, const QString& path) {
    reportProblem(kConfigSource, line, kProblemWarning, nullptr,
                  QString::fromLatin1(kCantLoadImage), {path});
}

}  // namespace

PhoneConfig::PhoneConfig(QString programDir) : programDir_(std::move(programDir)) {}

QString PhoneConfig::programPath(const QString& name) const {
    return programDir_ + '/' + name;
}

bool PhoneConfig::readDeviceFile(const DeviceCatalogue& catalogue, int index,
                                 ConfigStore* store) const {
    return catalogue.contains(index) && store->loadFile(programPath(catalogue.configFile(index)));
}

bool PhoneConfig::loadDevice(const DeviceCatalogue& catalogue, int index) {
    store_.clear();
    if (!readDeviceFile(catalogue, index, &store_)) {
        return false;
    }
    clearImages();
    loadImages();
    defaultFont_ = FontRecord(store_, QByteArray());
    return true;
}

bool PhoneConfig::switchDevice(ConfigStore& mainConfig, const DeviceCatalogue& catalogue,
                               int index) {
    ConfigStore next;
    if (!readDeviceFile(catalogue, index, &next)) {
        showNotice(QStringLiteral("Error"), NoticeIcon::Error,
                   QStringLiteral("Can't load phone configuration file!"));
        return false;
    }
    mainConfig.setInt("device.cur", index);
    store_ = std::move(next);
    clearImages();
    loadImages();
    defaultFont_ = FontRecord();
    clearFontCache();
    defaultFont_ = FontRecord(store_, QByteArray());
    return true;
}

void PhoneConfig::loadImages() {
    for (int index = 0;; ++index) {
        const QString name = store_.getStringAt("image.%d.name", index);
        if (name.isEmpty()) {
            break;
        }
        addImage(index, name);
    }
}

void PhoneConfig::addImage(int index, const QString& name) {
    const QString path = programPath(store_.getStringAt("image.%d.file", index));
    SkinPicture loaded = loadSkinPicture(path);
    if (loaded.status == SkinPictureStatus::Unreadable) {
        reportImage(kUnreadableImageLine, path);
        return;
    }
    if (loaded.status == SkinPictureStatus::Undecodable) {
        reportImage(kUndecodableImageLine, path);
        return;
    }
    QImage picture = std::move(loaded.picture);
    const std::vector<int> pos = scanIntFields(store_.getStringAt("image.%d.pos", index), 4);
    const int x = pos[0];
    const int y = pos[1];
    const int width = pos[2] == 0 ? picture.width() : pos[2];
    const int height = pos[3] == 0 ? picture.height() : pos[3];
    // Several entries may take different parts of one sprite file; pixels of a cut reaching
    // past the file's picture are transparent.
    if (x != 0 || y != 0 || width != picture.width() || height != picture.height()) {
        if (width <= 0 || height <= 0 || !pictureAreaAllowed(width, height)) {
            reportImage(kUndecodableImageLine, path);
            return;
        }
        picture = picture.copy(x, y, width, height);
    }
    images_.insert_or_assign(name, std::move(picture));
}

void PhoneConfig::clearImages() {
    images_.clear();
}

const QImage* PhoneConfig::findImage(const QString& name) const {
    if (name.isEmpty()) {
        return nullptr;
    }
    const auto found = images_.find(name);
    return found == images_.end() ? nullptr : &found->second;
}
