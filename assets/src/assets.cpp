#include "norvane/assets.h"

#include "baked_pictures.h"
#include "norvane/picture_files.h"

#include <QResource>
#include <array>
#include <mutex>

namespace norvane::assets {
namespace {

namespace files = picture_files;

constexpr int KanjiCount = files::BankCount * files::KanjiPerBank;
constexpr int CoverSlot = KanjiCount;

// The pixels were decoded from the PNG files when the program was built; see bake_pictures.cpp.
const std::array<const baked::Picture*, KanjiCount + 1> Baked = {
    &baked::kanji1_0, &baked::kanji1_1, &baked::kanji1_2, &baked::kanji1_3, &baked::kanji1_4,
    &baked::kanji1_5, &baked::kanji1_6, &baked::kanji1_7, &baked::kanji1_8, &baked::kanji2_0,
    &baked::kanji2_1, &baked::kanji2_2, &baked::kanji2_3, &baked::kanji2_4, &baked::kanji2_5,
    &baked::kanji2_6, &baked::kanji2_7, &baked::kanji2_8, &baked::cover,
};

// Each picture is wrapped the first time someone asks for it and then kept for the life of the
// process, so every box that shows it shares one image. The image reads the program's own
// read-only data in place: nothing is decoded or copied, and nothing draws into it.
struct Cache {
    std::array<std::once_flag, KanjiCount + 1> made;
    std::array<QImage, KanjiCount + 1> images;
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

} // namespace

const QImage& KanjiImage(int bank, int index) {
    if (!files::IsKanjiSlot(bank, index)) {
        static const QImage none;
        return none;
    }
    return Load((bank - 1) * files::KanjiPerBank + index);
}

const QImage& CoverImage() {
    return Load(CoverSlot);
}

QByteArray StandInFontData() {
    const QResource font(QStringLiteral(":/norvane/fonts/NorvanePGothic.ttf"));
    if (font.compressionAlgorithm() == QResource::NoCompression) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()),
                                       static_cast<qsizetype>(font.size()));
    }
    return font.uncompressedData();
}

} // namespace norvane::assets
