#include "norvane/assets.h"

#include "baked_pictures.h"
#include "norvane/picture_files.h"

#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace norvane::assets {
namespace {

namespace files = picture_files;

constexpr int KanjiCount = files::BankCount * files::KanjiPerBank;
constexpr int CoverSlot = KanjiCount;
constexpr int SlotCount = KanjiCount + 1;
constexpr int MaxScale = 3; // the largest drawing is 3x

// Device pixel ratios closer than this count as equal: a screen at 2 reports exactly 2.
constexpr qreal RatioTolerance = 1e-6;

// The pixels were decoded from the PNG files when the program was built; see bake_pictures.cpp.
// [scale - 1][slot]: the kanji of bank 1, those of bank 2, then the cover.
using Slots = std::array<const baked::Picture*, SlotCount>;
const std::array<Slots, MaxScale> Baked = {{
    {&baked::kanji1_0, &baked::kanji1_1, &baked::kanji1_2, &baked::kanji1_3, &baked::kanji1_4,
     &baked::kanji1_5, &baked::kanji1_6, &baked::kanji1_7, &baked::kanji1_8, &baked::kanji2_0,
     &baked::kanji2_1, &baked::kanji2_2, &baked::kanji2_3, &baked::kanji2_4, &baked::kanji2_5,
     &baked::kanji2_6, &baked::kanji2_7, &baked::kanji2_8, &baked::cover},
    {&baked::kanji1_0_2x, &baked::kanji1_1_2x, &baked::kanji1_2_2x, &baked::kanji1_3_2x,
     &baked::kanji1_4_2x, &baked::kanji1_5_2x, &baked::kanji1_6_2x, &baked::kanji1_7_2x,
     &baked::kanji1_8_2x, &baked::kanji2_0_2x, &baked::kanji2_1_2x, &baked::kanji2_2_2x,
     &baked::kanji2_3_2x, &baked::kanji2_4_2x, &baked::kanji2_5_2x, &baked::kanji2_6_2x,
     &baked::kanji2_7_2x, &baked::kanji2_8_2x, &baked::cover_2x},
    {&baked::kanji1_0_3x, &baked::kanji1_1_3x, &baked::kanji1_2_3x, &baked::kanji1_3_3x,
     &baked::kanji1_4_3x, &baked::kanji1_5_3x, &baked::kanji1_6_3x, &baked::kanji1_7_3x,
     &baked::kanji1_8_3x, &baked::kanji2_0_3x, &baked::kanji2_1_3x, &baked::kanji2_2_3x,
     &baked::kanji2_3_3x, &baked::kanji2_4_3x, &baked::kanji2_5_3x, &baked::kanji2_6_3x,
     &baked::kanji2_7_3x, &baked::kanji2_8_3x, &baked::cover_3x},
}};
const std::array<const baked::Picture*, 6> BakedIcons = {
    &baked::icon16, &baked::icon24, &baked::icon32, &baked::icon48, &baked::icon64, &baked::icon128,
};

// Each drawing is wrapped the first time someone asks for it and then kept for the life of the
// process, so every box that shows it shares one image. The image reads the program's own
// read-only data in place: nothing is decoded or copied, and nothing draws into it. A drawing
// reduced to a fractional ratio is kept for the last ratio asked for: a window is on one screen
// at a time.
struct Cache {
    std::array<std::array<std::once_flag, SlotCount>, MaxScale> made; // [scale - 1]
    std::array<std::array<QImage, SlotCount>, MaxScale> images;

    std::mutex fittedLock;
    std::array<QImage, SlotCount> fitted;
    std::array<qreal, SlotCount> fittedRatio{};
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The drawing of a slot for `scale` (1 to 3), as 32-bit RGB with its device pixel ratio set.
const QImage& Load(int slot, int scale) {
    Cache& cache = TheCache();
    std::call_once(cache.made[scale - 1][slot], [&] {
        const baked::Picture& p = *Baked[scale - 1][slot];
        QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        cache.images[scale - 1][slot] = image;
    });
    return cache.images[scale - 1][slot];
}

// The slot of a stored picture, or -1.
int SlotOf(Picture picture) {
    const int bank = PictureBank(picture);
    if (bank != 0) {
        return (bank - 1) * files::KanjiPerBank + PictureIndex(picture);
    }
    return picture == Picture::Cover ? CoverSlot : -1;
}

} // namespace

QImage Drawing(Picture picture, qreal ratio) {
    const int slot = SlotOf(picture);
    if (slot < 0) {
        return {};
    }
    const QImage& design = Load(slot, 1);
    if (std::abs(ratio - 1) <= RatioTolerance || ratio <= 0) {
        return design;
    }
    const int scale = std::clamp(static_cast<int>(std::ceil(ratio - RatioTolerance)), 1, MaxScale);
    const QImage& drawing = Load(slot, scale);
    if (scale > 1 && std::abs(ratio - scale) <= RatioTolerance) {
        return drawing;
    }

    Cache& cache = TheCache();
    const std::lock_guard lock(cache.fittedLock);
    QImage& fitted = cache.fitted[slot];
    if (fitted.isNull() || cache.fittedRatio[slot] != ratio) {
        const QSize size(qRound(design.width() * ratio), qRound(design.height() * ratio));
        fitted = drawing.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(ratio);
        cache.fittedRatio[slot] = ratio;
    }
    return fitted;
}

QByteArray StandInFontData() {
    const QResource font(QStringLiteral(":/norvane/fonts/NorvanePGothic.ttf"));
    if (font.compressionAlgorithm() == QResource::NoCompression) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                       static_cast<qsizetype>(font.size()));
    }
    return font.uncompressedData();
}

QIcon WindowIcon() {
    QIcon icon;
    for (const baked::Picture* p : BakedIcons) {
        // Baked as a pixmap keeps it: the pixmap reads the program's data in place.
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p->pixels),
                                                 p->width, p->height, p->width * 4,
                                                 QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}

} // namespace norvane::assets
