// The pictures' pixels, baked into the program at build time by norvane-bake-pictures from the
// committed PNG files: 32-bit RGB (0xffRRGGBB), or for a picture with transparent parts 32-bit ARGB
// with premultiplied alpha (0xAARRGGBB), rows top to bottom, no padding.
#pragma once

#include <cstdint>

namespace norvane::assets::baked {

struct Picture {
    const std::uint32_t* pixels;
    int width;
    int height;
};

// The design's drawings.
extern const Picture cover;
extern const Picture kanji1_0, kanji1_1, kanji1_2, kanji1_3, kanji1_4, kanji1_5, kanji1_6, kanji1_7,
    kanji1_8;
extern const Picture kanji2_0, kanji2_1, kanji2_2, kanji2_3, kanji2_4, kanji2_5, kanji2_6, kanji2_7,
    kanji2_8;
// The application icon at the sizes the window hands its window manager (see assets.h).
extern const Picture icon16, icon24, icon32, icon48, icon64, icon128;

// The drawings for two device pixels to the pixel (name@2x.png).
extern const Picture cover_2x;
extern const Picture kanji1_0_2x, kanji1_1_2x, kanji1_2_2x, kanji1_3_2x, kanji1_4_2x, kanji1_5_2x,
    kanji1_6_2x, kanji1_7_2x, kanji1_8_2x;
extern const Picture kanji2_0_2x, kanji2_1_2x, kanji2_2_2x, kanji2_3_2x, kanji2_4_2x, kanji2_5_2x,
    kanji2_6_2x, kanji2_7_2x, kanji2_8_2x;

// The drawings for three device pixels to the pixel (name@3x.png).
extern const Picture cover_3x;
extern const Picture kanji1_0_3x, kanji1_1_3x, kanji1_2_3x, kanji1_3_3x, kanji1_4_3x, kanji1_5_3x,
    kanji1_6_3x, kanji1_7_3x, kanji1_8_3x;
extern const Picture kanji2_0_3x, kanji2_1_3x, kanji2_2_3x, kanji2_3_3x, kanji2_4_3x, kanji2_5_3x,
    kanji2_6_3x, kanji2_7_3x, kanji2_8_3x;

} // namespace norvane::assets::baked
