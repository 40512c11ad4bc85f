// The pictures' pixels, baked into the program at build time by norvane-bake-pictures from the
// committed PNG files: 32-bit RGB (0xffRRGGBB), or for a picture with transparent parts 32-bit ARGB
// (0xAARRGGBB, not premultiplied), rows top to bottom, no padding.
#pragma once

#include <cstdint>

namespace norvane::assets::baked {

struct Picture {
    const std::uint32_t* pixels;
    int width;
    int height;
    bool alpha; // ARGB rather than RGB
};

extern const Picture cover;
extern const Picture kanji1_0, kanji1_1, kanji1_2, kanji1_3, kanji1_4, kanji1_5, kanji1_6, kanji1_7,
    kanji1_8;
extern const Picture kanji2_0, kanji2_1, kanji2_2, kanji2_3, kanji2_4, kanji2_5, kanji2_6, kanji2_7,
    kanji2_8;
// The application icon at the sizes the window hands its window manager (see assets.h).
extern const Picture icon16, icon24, icon32, icon48, icon64, icon128;

} // namespace norvane::assets::baked
