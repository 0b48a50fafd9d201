#pragma once

#include <QImage>
#include <QString>

enum class SkinPictureStatus { Loaded, Unreadable, Undecodable };

struct SkinPicture {
    SkinPictureStatus status = SkinPictureStatus::Unreadable;
    QImage picture;  // null unless loaded
};

// Reads a skin picture file whole and decodes it (PNG, BMP, GIF or JPEG).
SkinPicture loadSkinPicture(const QString& path);

// The "Can't load image '%s'" text shown for a picture that cannot be loaded.
inline constexpr const char* kCantLoadImage = "Can't load image '%s'";
