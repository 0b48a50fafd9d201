#include "browser/page_pictures.h"

#include "core/log_sink.h"
#include "core/notice.h"
#include "images/picture_resource.h"
#include "net/loaded_document.h"
#include "net/resource_provider.h"

namespace {

std::int64_t animationBytes(const PageImage& animation) {
    const std::int64_t width = animation.width();
    const std::int64_t height = animation.height();
    const std::int64_t maskBytes = (width + 31) / 32 * 4 * height;
    return animation.count() * (width * height * 4 + maskBytes);
}

// The resource decoded, or nothing when it gives no picture; noFrames tells a GIF or WBMP
// without a frame.
std::shared_ptr<SharedPicture> decodeResource(const LoadedDocument& document, bool* noFrames) {
    const std::optional<PictureCoding> coding = pictureCodingOf(document.contentType);
    if (!coding) {
        return nullptr;
    }
    PageImage image = decodePictureResource(document.data, document.contentType);
    if (image.count() == 0) {
        *noFrames = coding == PictureCoding::Frames;
        return nullptr;
    }
    auto decoded = std::make_shared<SharedPicture>();
    decoded->picture = image.currentFrame();
    if (image.count() > 1) {
        decoded->bytes = animationBytes(image);
        decoded->animation = std::make_unique<PageImage>(std::move(image));
    }
    // The picture and its form converted for the device.
    decoded->bytes += 2 * decoded->picture.sizeInBytes();
    return decoded;
}

void reportOverBudget(const QString& address) {
    logSink().addMessage(
        QString("Image '%1' is not shown: the page's pictures would take more than %2 MB")
            .arg(address)
            .arg(kPagePictureBudget / (1024 * 1024)),
        kLogTagYellow);
}

}  // namespace

PagePictures::Result PagePictures::obtain(ResourceProvider& resources, const QString& address,
                                          const QString& accept) {
    const LoadedDocument* document = resources.getResource(address);
    if (document == nullptr) {
        return {};
    }
    const QByteArray type = document->contentType;
    Result result{Outcome::Refused, nullptr};
    if (type.isEmpty() || !accept.contains(QString::fromLatin1(type))) {
        return result;
    }
    if (const auto known = byAddress_.find(address); known != byAddress_.end()) {
        return {Outcome::Shown, known->second};
    }
    if (bytes_ >= kPagePictureBudget) {
        reportOverBudget(address);
        return result;
    }
    bool noFrames = false;
    std::shared_ptr<SharedPicture> decoded = decodeResource(*document, &noFrames);
    if (noFrames) {
        showNotice("Attention", NoticeIcon::Warning,
                   QString("Image '%1' can't be opened!").arg(address));
    } else if (decoded == nullptr) {
        logSink().addMessage(QString("Image '%1' could not be decoded").arg(address),
                             kLogTagYellow);
    } else if (bytes_ + decoded->bytes > kPagePictureBudget) {
        reportOverBudget(address);
    } else {
        bytes_ += decoded->bytes;
        byAddress_.emplace(address, decoded);
        result = {Outcome::Shown, std::move(decoded)};
    }
    return result;
}

bool PagePictures::advanceAnimations() {
    bool changed = false;
    for (auto& [address, picture] : byAddress_) {
        if (picture->animation && picture->animation->tick()) {
            picture->picture = picture->animation->currentFrame();
            picture->converted = QImage();
            changed = true;
        }
    }
    return changed;
}
