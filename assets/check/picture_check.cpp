#include "picture_check.h"

#include <QRect>
#include <QSet>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace norvane::picture_check {
namespace {

// Minimum amount of ink, as a fraction of the glyph box filled with black: a face that claims a
// character but draws it blank, or draws a speck, falls far below this.
constexpr double MinInkShare = 0.10;
// Maximum amount of ink: above it the tile is a blot in which no stroke can be told apart.
constexpr double MaxInkShare = 0.65;
// "As large as it fits": the longer side of the glyph spans nearly the whole box (one pixel may
// fall to white at each end when an antialiased edge is fainter than the lightest grey).
constexpr int MinGlyphSpan = GlyphBoxSide - 2;
// Centred: the free space on opposite sides of the glyph differs by at most this many pixels.
constexpr int MaxCentringError = 2;
// A brush is solid black inside a stroke and grey only along its edges.
constexpr int MinBlackPixels = 40;
constexpr int MinEdgePixels = 40;
// A larger drawing reduced to scale 1 differs visibly from the scale-1 drawing in at most this
// share of the pixels: where the antialiased edges of the two grids fall differently, not where a
// stroke moved.
constexpr double MaxScaledDifferenceShare = 0.01;

struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
};

std::optional<PngHeader> ReadPngHeader(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // Signature, then the IHDR chunk: length, type, width, height, bit depth, colour type.
    if (png.size() < 33 || !png.startsWith(signature) || png.mid(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(png.constData());
    PngHeader h;
    h.width = static_cast<int>(qFromBigEndian<quint32>(bytes + 16));
    h.height = static_cast<int>(qFromBigEndian<quint32>(bytes + 20));
    h.bitDepth = bytes[24];
    h.colourType = bytes[25];
    return h;
}

QStringList RgbPngFaults(const QByteArray& png, int width, int height, const char* what) {
    const auto header = ReadPngHeader(png);
    if (!header) {
        return {QStringLiteral("%1: not a PNG file").arg(what)};
    }
    QStringList faults;
    if (header->width != width || header->height != height) {
        faults << QStringLiteral("%1: PNG header says %2 x %3, expected %4 x %5")
                      .arg(what)
                      .arg(header->width)
                      .arg(header->height)
                      .arg(width)
                      .arg(height);
    }
    if (header->bitDepth != 8 || header->colourType != 2) {
        faults << QStringLiteral("%1: stored with bit depth %2 and colour type %3, expected 24-bit "
                                 "RGB (8, 2)")
                      .arg(what)
                      .arg(header->bitDepth)
                      .arg(header->colourType);
    }
    return faults;
}

QString Pixel(int x, int y) {
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

} // namespace

int NearestGreyLevel(int v) {
    int best = GreyLevels.front();
    for (const int level : GreyLevels) {
        if (std::abs(level - v) < std::abs(best - v)) {
            best = level;
        }
    }
    return best;
}

int CountVisiblyDifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height() + b.width() * b.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d >= VisibleDifferenceLevel) {
                ++count;
            }
        }
    }
    return count;
}

QStringList KanjiImageFaults(const QImage& image, int scale) {
    const int side = KanjiSide * scale;
    const int margin = KanjiMargin * scale;
    const int boxSide = GlyphBoxSide * scale;
    if (image.isNull()) {
        return {QStringLiteral("the image is missing or could not be decoded")};
    }
    if (image.width() != side || image.height() != side) {
        return {QStringLiteral("size is %1 x %2, expected %3 x %3")
                    .arg(image.width())
                    .arg(image.height())
                    .arg(side)};
    }
    QStringList faults;
    if (image.hasAlphaChannel()) {
        faults << QStringLiteral("has an alpha channel");
    }

    const QSet<int> levels(GreyLevels.begin(), GreyLevels.end());
    QRect ink; // bounding box of every pixel that is not white
    double darkness = 0;
    int black = 0;
    int edge = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb p = image.pixel(x, y);
            const int v = qRed(p);
            if (qGreen(p) != v || qBlue(p) != v) {
                faults << QStringLiteral("pixel %1 is not grey").arg(Pixel(x, y));
                continue;
            }
            if (!levels.contains(v)) {
                faults << QStringLiteral("pixel %1 has grey level %2, which is not one of the "
                                         "sixteen levels")
                              .arg(Pixel(x, y))
                              .arg(v);
            }
            if (v == 255) {
                continue;
            }
            const bool inBox =
                x >= margin && x < margin + boxSide && y >= margin && y < margin + boxSide;
            if (!inBox) {
                faults << QStringLiteral("pixel %1 lies in the white margin but has level %2")
                              .arg(Pixel(x, y))
                              .arg(v);
            }
            ink |= QRect(x, y, 1, 1);
            darkness += (255 - v) / 255.0;
            if (v == 0) {
                ++black;
            } else {
                ++edge;
            }
        }
    }
    if (faults.size() > 12) {
        // One fault usually repeats over many pixels; the first few tell the story.
        const qsizetype total = faults.size();
        faults.resize(12);
        faults << QStringLiteral("... %1 pixel faults in all").arg(total);
    }
    if (ink.isEmpty()) {
        faults << QStringLiteral("the tile is blank: no ink at all");
        return faults;
    }

    const double share = darkness / (boxSide * boxSide);
    if (share < MinInkShare || share > MaxInkShare) {
        faults << QStringLiteral("ink covers %1 % of the glyph box, expected %2 % to %3 %")
                      .arg(share * 100, 0, 'f', 1)
                      .arg(MinInkShare * 100)
                      .arg(MaxInkShare * 100);
    }
    // Stroke interiors grow with the area, edges with the length of the outline.
    if (black < MinBlackPixels * scale * scale) {
        faults << QStringLiteral("only %1 black pixels: the strokes are not black").arg(black);
    }
    if (edge < MinEdgePixels * scale) {
        faults << QStringLiteral("only %1 grey pixels: the edges are not antialiased").arg(edge);
    }
    if (std::max(ink.width(), ink.height()) < boxSide - (GlyphBoxSide - MinGlyphSpan)) {
        faults << QStringLiteral("glyph spans only %1 x %2 pixels of the %3 x %3 box")
                      .arg(ink.width())
                      .arg(ink.height())
                      .arg(boxSide);
    }
    const int left = ink.left() - margin;
    const int right = margin + boxSide - 1 - ink.right();
    const int top = ink.top() - margin;
    const int bottom = margin + boxSide - 1 - ink.bottom();
    const int maxError = MaxCentringError * scale;
    if (std::abs(left - right) > maxError || std::abs(top - bottom) > maxError) {
        faults << QStringLiteral("glyph is off centre: free space left %1, right %2, top %3, "
                                 "bottom %4")
                      .arg(left)
                      .arg(right)
                      .arg(top)
                      .arg(bottom);
    }
    return faults;
}

QStringList KanjiPngFaults(const QByteArray& png, int scale) {
    QStringList faults = RgbPngFaults(png, KanjiSide * scale, KanjiSide * scale, "kanji tile");
    faults << KanjiImageFaults(QImage::fromData(png, "PNG"), scale);
    return faults;
}

QStringList KanjiSetFaults(std::span<const QImage> bank1, std::span<const QImage> bank2,
                           int scale) {
    const int required = VisibleDifferencePixels * scale * scale;
    struct Tile {
        QString name;
        const QImage* image;
    };
    QList<Tile> tiles;
    for (std::size_t i = 0; i < bank1.size(); ++i) {
        tiles.append({QStringLiteral("bank 1 index %1").arg(i), &bank1[i]});
    }
    for (std::size_t i = 0; i < bank2.size(); ++i) {
        tiles.append({QStringLiteral("bank 2 index %1").arg(i), &bank2[i]});
    }
    QStringList faults;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        for (qsizetype j = i + 1; j < tiles.size(); ++j) {
            const int different = CountVisiblyDifferentPixels(*tiles[i].image, *tiles[j].image);
            if (different < required) {
                faults << QStringLiteral("%1 and %2 differ visibly in only %3 pixels, expected at "
                                         "least %4")
                              .arg(tiles[i].name, tiles[j].name)
                              .arg(different)
                              .arg(required);
            }
        }
    }
    return faults;
}

QStringList CoverImageFaults(const QImage& image, int scale) {
    if (image.isNull()) {
        return {QStringLiteral("the cover is missing or could not be decoded")};
    }
    if (image.width() != CoverWidth * scale || image.height() != CoverHeight * scale) {
        return {QStringLiteral("cover size is %1 x %2, expected %3 x %4")
                    .arg(image.width())
                    .arg(image.height())
                    .arg(CoverWidth * scale)
                    .arg(CoverHeight * scale)};
    }
    const int shownWidth = CoverShownWidth * scale;
    const int shownHeight = CoverShownHeight * scale;
    QStringList faults;
    if (image.hasAlphaChannel()) {
        faults << QStringLiteral("the cover has an alpha channel");
    }
    // Full colour, within the part the window shows: a good share of clearly coloured pixels and
    // many distinct colours, which rules out a grey or flat-colour picture.
    QSet<QRgb> colours;
    int coloured = 0;
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            const QRgb p = image.pixel(x, y);
            colours.insert(p & 0xFFFFFF);
            const int spread =
                std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            if (spread >= 32) {
                ++coloured;
            }
        }
    }
    const int shown = shownWidth * shownHeight;
    if (coloured < shown / 4) {
        faults << QStringLiteral("only %1 of %2 shown cover pixels are coloured")
                      .arg(coloured)
                      .arg(shown);
    }
    if (colours.size() < 256) {
        faults << QStringLiteral("the shown part of the cover has only %1 distinct colours")
                      .arg(colours.size());
    }
    return faults;
}

QStringList CoverPngFaults(const QByteArray& png, int scale) {
    QStringList faults = RgbPngFaults(png, CoverWidth * scale, CoverHeight * scale, "cover");
    faults << CoverImageFaults(QImage::fromData(png, "PNG"), scale);
    return faults;
}

QStringList ScaledDrawingFaults(const QImage& base, const QImage& larger, int scale) {
    if (base.isNull() || larger.isNull()) {
        return {QStringLiteral("a drawing is missing")};
    }
    if (larger.size() != base.size() * scale) {
        return {QStringLiteral("the scale-%1 drawing is %2 x %3, expected %4 x %5")
                    .arg(scale)
                    .arg(larger.width())
                    .arg(larger.height())
                    .arg(base.width() * scale)
                    .arg(base.height() * scale)};
    }
    const QImage reduced =
        larger.scaled(base.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(base.format());
    const int different = CountVisiblyDifferentPixels(base, reduced);
    const int allowed = static_cast<int>(MaxScaledDifferenceShare * base.width() * base.height());
    if (different > allowed) {
        return {QStringLiteral("reduced to scale 1, the scale-%1 drawing differs visibly from the "
                               "scale-1 drawing in %2 pixels, at most %3 allowed")
                    .arg(scale)
                    .arg(different)
                    .arg(allowed)};
    }
    return {};
}

} // namespace norvane::picture_check
