#include "norvane/assets.h"

#include "norvane/picture_files.h"

#include <array>
#include <mutex>

namespace norvane::assets {
namespace {

namespace files = picture_files;

constexpr int KanjiCount = files::BankCount * files::KanjiPerBank;
constexpr int CoverSlot = KanjiCount;

// Every picture is decoded the first time someone asks for it and then kept for the life of the
// process, so a window that shows a picture in many boxes shares one decoded copy.
struct Cache {
    std::array<std::once_flag, KanjiCount + 1> decoded;
    std::array<QImage, KanjiCount + 1> images;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// `fileName` is called only the first time, so a lookup of a cached picture builds no string.
template <typename FileName> const QImage& Load(int slot, FileName fileName) {
    Cache& cache = TheCache();
    std::call_once(cache.decoded[slot], [&] {
        cache.images[slot] = QImage(QString::fromLatin1(files::ResourcePrefix) + fileName(), "PNG");
    });
    return cache.images[slot];
}

} // namespace

const QImage& KanjiImage(int bank, int index) {
    if (!files::IsKanjiSlot(bank, index)) {
        static const QImage none;
        return none;
    }
    return Load((bank - 1) * files::KanjiPerBank + index,
                [=] { return files::KanjiFileName(bank, index); });
}

const QImage& CoverImage() {
    return Load(CoverSlot, [] { return files::CoverFileName(); });
}

} // namespace norvane::assets
