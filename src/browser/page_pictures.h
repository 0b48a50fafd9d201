#pragma once

#include "images/page_image.h"

#include <QImage>
#include <QString>

#include <cstdint>

#include <memory>
#include <unordered_map>

class ResourceProvider;

// The pictures of a page take at most this much memory once decoded; pictures past it show
// their alt text. Far beyond what a handset page shows, far below what hurts the desktop.
inline constexpr std::int64_t kPagePictureBudget = std::int64_t(64) * 1024 * 1024;

// A resource decoded once per page and shared by every element that shows it; animations
// sharing frames also share their clock, as they would tick together anyway.
struct SharedPicture {
    // A still, or the current frame of an animation, its transparent pixels clear: it is
    // drawn over the page, or composed over a row's background before it is converted.
    QImage picture;
    std::unique_ptr<PageImage> animation;  // two or more frames, each with its mask
    // The picture converted for the device over a row background, kept so that a partial
    // redraw does not convert again.
    QImage converted;
    int convertedBackground = -1;
    std::int64_t bytes = 0;  // what it holds, counted against the page's budget
};

// The pictures a page asked for by address, decoded through the resource path within the
// page's budget. Problems reach the messages view or a notice once per request.
class PagePictures {
public:
    enum class Outcome {
        Pending,  // still being fetched
        Shown,
        Refused,  // failed, of a type the device does not take, undecodable or over budget
    };
    struct Result {
        Outcome outcome = Outcome::Pending;
        std::shared_ptr<SharedPicture> picture;  // when shown
    };

    // accept lists the content types the device shows (the skin's text, searched for the type).
    Result obtain(ResourceProvider& resources, const QString& address, const QString& accept);

    // Moves every animation on by one of its ticks; true when some frame changed.
    bool advanceAnimations();

    std::size_t count() const { return byAddress_.size(); }
    std::int64_t bytes() const { return bytes_; }

private:
    std::unordered_map<QString, std::shared_ptr<SharedPicture>> byAddress_;
    std::int64_t bytes_ = 0;
};
