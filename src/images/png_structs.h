#pragma once

#include <png.h>

// libpng's own handlers print to stderr; a broken page image is not worth a console line. An
// error long-jumps back to the caller's setjmp.
[[noreturn]] inline void pngQuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
inline void pngQuietWarning(png_structp, png_const_charp) {}

// A libpng read or write structure with its info structure, quiet on errors, freed on leaving.
template <bool Writing>
class PngStructs {
public:
    PngStructs() {
        if constexpr (Writing) {
            png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError,
                                           pngQuietWarning);
        } else {
            png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError,
                                          pngQuietWarning);
        }
        if (png_) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngStructs() {
        if (!png_) {
            return;
        }
        if constexpr (Writing) {
            png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
        } else {
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        }
    }
    PngStructs(const PngStructs&) = delete;
    PngStructs& operator=(const PngStructs&) = delete;

    bool valid() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

using PngReadStructs = PngStructs<false>;
using PngWriteStructs = PngStructs<true>;
