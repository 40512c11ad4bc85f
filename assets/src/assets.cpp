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
const std::array<const baked::Picture*, SlotCount> Baked = {
    &baked::kanji1_0, &baked::kanji1_1, &baked::kanji1_2, &baked::kanji1_3, &baked::kanji1_4,
    &baked::kanji1_5, &baked::kanji1_6, &baked::kanji1_7, &baked::kanji1_8, &baked::kanji2_0,
    &baked::kanji2_1, &baked::kanji2_2, &baked::kanji2_3, &baked::kanji2_4, &baked::kanji2_5,
    &baked::kanji2_6, &baked::kanji2_7, &baked::kanji2_8, &baked::cover,
};
const std::array<const baked::Picture*, 6> BakedIcons = {
    &baked::icon16, &baked::icon24, &baked::icon32, &baked::icon48, &baked::icon64, &baked::icon128,
};

// Each picture is wrapped the first time someone asks for it and then kept for the life of the
// process, so every box that shows it shares one image. The image reads the program's own
// read-only data in place: nothing is decoded or copied, and nothing draws into it.
//
// The larger drawings are decoded from their embedded PNG files the first time a high-density
// screen asks for them, and kept likewise. A drawing reduced to a fractional ratio is kept for the
// last ratio asked for: a window is on one screen at a time.
struct Cache {
    std::array<std::once_flag, SlotCount> made;
    std::array<QImage, SlotCount> images;

    std::array<std::array<std::once_flag, SlotCount>, MaxScale - 1> largerMade; // [scale - 2]
    std::array<std::array<QImage, SlotCount>, MaxScale - 1> larger;

    std::mutex fittedLock;
    std::array<QImage, SlotCount> fitted;
    std::array<qreal, SlotCount> fittedRatio{};
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

const QImage& Load(int slot) {
    Cache& cache = TheCache();
    std::call_once(cache.made[slot], [&] {
        const baked::Picture& p = *Baked[slot];
        cache.images[slot] = QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height,
                                    p.width * 4, QImage::Format_RGB32);
    });
    return cache.images[slot];
}

QString FileName(int slot, int scale) {
    return slot == CoverSlot ? files::CoverFileName(scale)
                             : files::KanjiFileName(slot / files::KanjiPerBank + 1,
                                                    slot % files::KanjiPerBank, scale);
}

// The 2x or 3x drawing of a slot, as 32-bit RGB with its device pixel ratio set.
const QImage& Larger(int slot, int scale) {
    Cache& cache = TheCache();
    std::call_once(cache.largerMade[scale - 2][slot], [&] {
        const QResource file(QString::fromLatin1(files::ResourcePrefix) + FileName(slot, scale));
        QImage image = QImage::fromData(file.uncompressedData(), "PNG");
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        cache.larger[scale - 2][slot] = image;
    });
    return cache.larger[scale - 2][slot];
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
    const QImage& design = Load(slot);
    if (std::abs(ratio - 1) <= RatioTolerance || ratio <= 0) {
        return design;
    }
    const int scale = std::clamp(static_cast<int>(std::ceil(ratio - RatioTolerance)), 1, MaxScale);
    const QImage& drawing = scale == 1 ? design : Larger(slot, scale);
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
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p->pixels), p->width,
                                      p->height, p->width * 4, QImage::Format_ARGB32)));
    }
    return icon;
}

} // namespace norvane::assets
