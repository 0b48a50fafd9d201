#pragma once

#include <png.h>

// libpng's own handlers print to stderr; a broken page image is not worth a console line. An
// error long-jumps back to the caller's setjmp.
[[noreturn]] inline void pngQuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
inline void pngQuietWarning(png_structp, png_const_charp) {}
