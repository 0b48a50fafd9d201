#include "browser/row_picture_cache.h"

#include "browser/card_line.h"

namespace {

std::int64_t pictureBytes(const QImage& picture) {
    return picture.sizeInBytes();
}

}  // namespace

bool RowPictureCache::keepsWhole(const CardLine& line) const {
    return std::int64_t(line.pictureWidth) * line.pictureHeight * 4 <= budget_ / 4;
}

const QImage& RowPictureCache::picture(int row, const CardLine& line) {
    auto it = entries_.find(row);
    if (it != entries_.end() && it->second.version == line.version) {
        uses_.splice(uses_.begin(), uses_, it->second.use);
        return it->second.picture;
    }
    if (it != entries_.end()) {
        drop(it);
    }
    uses_.push_front(row);
    Entry entry{line.version, line.paintPicture(0, line.pictureWidth), uses_.begin()};
    bytes_ += pictureBytes(entry.picture);
    return entries_.insert_or_assign(row, std::move(entry)).first->second.picture;
}

void RowPictureCache::drop(std::unordered_map<int, Entry>::iterator it) {
    bytes_ -= pictureBytes(it->second.picture);
    uses_.erase(it->second.use);
    entries_.erase(it);
}

void RowPictureCache::trim() {
    while (bytes_ > budget_ && !uses_.empty()) {
        drop(entries_.find(uses_.back()));
    }
}

void RowPictureCache::clear() {
    entries_.clear();
    uses_.clear();
    bytes_ = 0;
}
