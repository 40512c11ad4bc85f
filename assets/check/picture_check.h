// The properties every picture of the game must have, checked in one place: the generator refuses
// to write a picture that fails them, and the tests run the same checks on the committed and the
// embedded copies.
//
// Every picture exists at three scales: the design's drawing (scale 1) and drawings with two and
// three times as many pixels each way for high-density screens. A larger drawing is the same
// composition with every length multiplied by its scale, so its checks are the scale-1 checks with
// sizes, margins and counts scaled.
//
// Each check returns the faults it found as readable sentences; an empty list means the picture
// passes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <array>
#include <span>

namespace norvane::picture_check {

// The scales every picture is drawn at.
inline constexpr std::array<int, 3> Scales = {1, 2, 3};
inline constexpr int MaxScale = 3;

// Kanji tiles: 40 x 40, drawn inside the 30 x 30 square from pixel 5 to pixel 34 (at scale s, all
// of these times s).
inline constexpr int KanjiSide = 40;
inline constexpr int KanjiMargin = 5;
inline constexpr int GlyphBoxSide = KanjiSide - 2 * KanjiMargin;

// The only grey levels a kanji tile may use. The step is 16 up to 128 and then 16 from 143 on,
// and there is no level between 223 and white.
inline constexpr std::array<int, 16> GreyLevels = {0,   16,  32,  48,  64,  80,  96,  112,
                                                   128, 143, 159, 175, 191, 207, 223, 255};

// The allowed level nearest to v (0..255); halfway between two levels goes to the darker one.
int NearestGreyLevel(int v);

// The cover: 146 x 211, of which the window shows the top-left 137 x 193 (times s at scale s).
inline constexpr int CoverWidth = 146;
inline constexpr int CoverHeight = 211;
inline constexpr int CoverShownWidth = 137;
inline constexpr int CoverShownHeight = 193;

// Two images count as visibly different when at least this many pixels differ by at least a
// quarter of the grey range: about 5 % of the glyph box, far more than a one-pixel shift of a
// thin stroke would give. At scale s the pixel count is s * s times as many.
inline constexpr int VisibleDifferencePixels = 45;
inline constexpr int VisibleDifferenceLevel = 64;

// Pixels that differ by at least VisibleDifferenceLevel in any channel.
int CountVisiblyDifferentPixels(const QImage& a, const QImage& b);

// A kanji tile as decoded: size, grey levels, white margin, ink and how well the glyph fills and
// centres in its box.
QStringList KanjiImageFaults(const QImage& image, int scale = 1);
// A kanji tile as stored: an 8-bit RGB PNG (no alpha, no palette) that decodes to a good tile.
QStringList KanjiPngFaults(const QByteArray& png, int scale = 1);
// The eighteen tiles of one scale together, bank 1 and bank 2 in palette order: every two are
// visibly different, including the two drawings of the same kanji.
QStringList KanjiSetFaults(std::span<const QImage> bank1, std::span<const QImage> bank2,
                           int scale = 1);

QStringList CoverImageFaults(const QImage& image, int scale = 1);
QStringList CoverPngFaults(const QByteArray& png, int scale = 1);

// A larger drawing against the scale-1 drawing of the same picture: reduced to the scale-1 size it
// must show the same picture, with the ink in the same place. Catches a drawing that moved,
// shrank, or shows another kanji; pixel-exact equality is not expected, since each scale is
// antialiased on its own pixel grid.
QStringList ScaledDrawingFaults(const QImage& base, const QImage& larger, int scale);

} // namespace norvane::picture_check
