// The pictures compiled into the program: the committed files and the copies the program carries
// pass the checks the generator applies at every scale, the accessor hands out one cached copy of
// each and the right drawing for each device pixel ratio, and the checks themselves catch the
// faults they are there for.
#include "norvane/assets.h"
#include "norvane/picture_files.h"
#include "picture_check.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>

using namespace norvane;
namespace check = picture_check;
namespace files = picture_files;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Every drawing as committed; the program carries their pixels only.
QByteArray CommittedFile(const QString& name) {
    return ReadAll(QStringLiteral(NORVANE_PICTURE_DIR "/") + name);
}

// A PNG file decoded as the drawing for `scale` device pixels to the pixel.
QImage Decoded(const QByteArray& png, int scale) {
    QImage image = QImage::fromData(png, "PNG");
    image.setDevicePixelRatio(scale);
    return image;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

bool AnyContains(const QStringList& faults, const QString& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const QString& f) { return f.contains(text); });
}

// The drawing of kanji `index` of `bank` (1 or 2) for `ratio`.
QImage Kanji(int bank, int index, qreal ratio = 1) {
    return assets::Drawing(bank == 1 ? Bank1Picture(index) : Bank2Picture(index), ratio);
}

// A row for each scale every picture is drawn at, in a column "scale".
void AddScaleRows() {
    QTest::addColumn<int>("scale");
    for (const int scale : check::Scales) {
        QTest::addRow("%dx", scale) << scale;
    }
}

// A kanji tile made worse in one way, and the words its fault report must contain.
using TileDamage = std::function<QImage(QImage)>;

// The glyph of a good tile at half size, its top-left corner at (left, top).
QImage Shrunk(const QImage& tile, int left, int top) {
    QImage out = tile;
    out.fill(Qt::white);
    for (int y = 0; y < check::GlyphBoxSide / 2; ++y) {
        for (int x = 0; x < check::GlyphBoxSide / 2; ++x) {
            out.setPixel(left + x, top + y,
                         tile.pixel(check::KanjiMargin + 2 * x, check::KanjiMargin + 2 * y));
        }
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(TileDamage)

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    // The window's icon is the committed icon drawing at each size a taskbar or window switcher
    // shows, pixel for pixel (both compared as Qt keeps a pixmap, with premultiplied alpha).
    void windowIcon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            QTest::addRow("%d", size) << size;
        }
    }
    void windowIcon() {
        QFETCH(int, size);
        const QIcon icon = assets::WindowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage shown = icon.pixmap(QSize(size, size), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage committed =
            QImage::fromData(ReadAll(QStringLiteral(NORVANE_ICON_DIR "/%1/norvane.png").arg(size)))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(committed.size(), QSize(size, size));
        QCOMPARE(shown, committed);
    }
    void windowIconHasNoOtherSize() {
        QList<QSize> expected;
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            expected << QSize(size, size);
        }
        QCOMPARE(assets::WindowIcon().availableSizes(), expected);
    }

    void kanjiTile_data() {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("scale");
        for (const int scale : check::Scales) {
            for (int bank = 1; bank <= files::BankCount; ++bank) {
                for (int index = 0; index < files::KanjiPerBank; ++index) {
                    QTest::addRow("bank %d index %d at %dx", bank, index, scale)
                        << bank << index << scale;
                }
            }
        }
    }

    void kanjiTile() {
        QFETCH(int, bank);
        QFETCH(int, index);
        QFETCH(int, scale);
        const QByteArray png = CommittedFile(files::KanjiFileName(bank, index, scale));
        QCOMPARE(check::KanjiPngFaults(png, scale), QStringList());

        const QImage base = Kanji(bank, index);
        const QImage image = Kanji(bank, index, scale);
        QCOMPARE(check::KanjiImageFaults(image, scale), QStringList());
        QCOMPARE(image, Decoded(png, scale)); // pixels and device pixel ratio
        // Wrapped once: every call hands out the same image, on the same pixels.
        QCOMPARE(Kanji(bank, index, scale).cacheKey(), image.cacheKey());
        QCOMPARE(Kanji(bank, index, scale).constBits(), image.constBits());
        if (scale > 1) {
            QCOMPARE(check::ScaledDrawingFaults(base, image, scale), QStringList());
        }
    }

    void kanjiTilesAreAllVisiblyDifferent_data() { AddScaleRows(); }

    void kanjiTilesAreAllVisiblyDifferent() {
        QFETCH(int, scale);
        std::array<QImage, files::KanjiPerBank> bank1;
        std::array<QImage, files::KanjiPerBank> bank2;
        for (int index = 0; index < files::KanjiPerBank; ++index) {
            bank1[index] = Kanji(1, index, scale);
            bank2[index] = Kanji(2, index, scale);
        }
        QCOMPARE(check::KanjiSetFaults(bank1, bank2, scale), QStringList());
        // Both problems show 而 (problem 1 index 1, problem 2 index 2): two separate drawings,
        // not one picture used twice.
        QVERIFY(check::CountVisiblyDifferentPixels(bank1[1], bank2[2]) >=
                check::VisibleDifferencePixels * scale * scale);
    }

    void cover_data() { AddScaleRows(); }

    void cover() {
        QFETCH(int, scale);
        const QByteArray png = CommittedFile(files::CoverFileName(scale));
        QCOMPARE(check::CoverPngFaults(png, scale), QStringList());
        const QImage base = assets::Drawing(Picture::Cover);
        QCOMPARE(assets::Drawing(Picture::Cover).cacheKey(), base.cacheKey());
        const QImage image = assets::Drawing(Picture::Cover, scale);
        QCOMPARE(image, Decoded(png, scale));
        QCOMPARE(assets::Drawing(Picture::Cover, scale).cacheKey(), image.cacheKey());
        if (scale > 1) {
            QCOMPARE(check::ScaledDrawingFaults(base, image, scale), QStringList());
        }
    }

    // Between and beyond the drawn scales: the next larger drawing, reduced smoothly (or the
    // largest, enlarged), at the ratio's size and carrying the ratio, so that it covers the same
    // logical area as the design's drawing. Pixel for pixel: a kanji reduced from another scale
    // differs from it nowhere visibly, but in nearly every grey pixel of its edges.
    void fractionalRatio_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("drawing");
        QTest::newRow("1.25") << qreal(1.25) << 2;
        QTest::newRow("1.5") << qreal(1.5) << 2;
        QTest::newRow("1.75") << qreal(1.75) << 2;
        QTest::newRow("2.25") << qreal(2.25) << 3; // the next larger drawing, not the nearest
        QTest::newRow("2.5") << qreal(2.5) << 3;
        QTest::newRow("4") << qreal(4) << 3;
    }

    void fractionalRatio() {
        QFETCH(qreal, ratio);
        QFETCH(int, drawing);
        for (const Picture picture : {Bank1Picture(0), Bank2Picture(8), Picture::Cover}) {
            const QImage design = assets::Drawing(picture);
            const QImage* base = &design;
            const QImage image = assets::Drawing(picture, ratio);
            const QSize size(qRound(base->width() * ratio), qRound(base->height() * ratio));
            QCOMPARE(image.size(), size);
            QCOMPARE(image.devicePixelRatio(), ratio);
            QImage expected = assets::Drawing(picture, drawing)
                                  .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            expected.setDevicePixelRatio(ratio);
            QCOMPARE(image, expected);
            // Not the design's drawing enlarged.
            const QImage enlarged =
                base->scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QVERIFY(check::CountVisiblyDifferentPixels(image, enlarged) > 0);
            // Kept while the ratio stays.
            QCOMPARE(assets::Drawing(picture, ratio).cacheKey(), image.cacheKey());
        }
    }

    // A value that names no stored picture has no drawing at any ratio.
    void noPictureGivesNullImage_data() {
        QTest::addColumn<int>("picture");
        QTest::newRow("empty") << int(Picture::Empty);
        QTest::newRow("after the cover") << int(Picture::Cover) + 1;
        QTest::newRow("largest") << 255;
    }

    void noPictureGivesNullImage() {
        QFETCH(int, picture);
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            QVERIFY(assets::Drawing(static_cast<Picture>(picture), ratio).isNull());
        }
    }

    void nearestGreyLevel_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("level");
        QTest::newRow("black") << 0 << 0;
        QTest::newRow("halfway goes darker") << 8 << 0;
        QTest::newRow("past halfway") << 9 << 16;
        QTest::newRow("below the odd step") << 135 << 128;
        QTest::newRow("into the odd step") << 136 << 143;
        QTest::newRow("light grey stays grey") << 239 << 223;
        QTest::newRow("near white is white") << 240 << 255;
        QTest::newRow("white") << 255 << 255;
    }

    void nearestGreyLevel() {
        QFETCH(int, value);
        QFETCH(int, level);
        QCOMPARE(check::NearestGreyLevel(value), level);
    }

    // The checks must reject a tile that breaks any one rule; a check that passed everything
    // would make every test above worthless.
    void kanjiCheckCatches_data() {
        QTest::addColumn<TileDamage>("damage");
        QTest::addColumn<QString>("fault");
        const int mid = check::KanjiSide / 2;
        QTest::newRow("level outside the sixteen") << TileDamage([=](QImage t) {
            t.setPixel(mid, mid, qRgb(100, 100, 100));
            return t;
        }) << "not one of the sixteen levels";
        QTest::newRow("coloured pixel") << TileDamage([=](QImage t) {
            t.setPixel(mid, mid, qRgb(0, 0, 128));
            return t;
        }) << "not grey";
        QTest::newRow("ink in the margin") << TileDamage([=](QImage t) {
            t.setPixel(check::KanjiMargin - 1, mid, qRgb(0, 0, 0));
            return t;
        }) << "white margin";
        QTest::newRow("blank") << TileDamage([](QImage t) {
            t.fill(Qt::white);
            return t;
        }) << "blank";
        QTest::newRow("blot") << TileDamage([](QImage t) {
            for (int y = check::KanjiMargin; y < check::KanjiSide - check::KanjiMargin; ++y) {
                for (int x = check::KanjiMargin; x < check::KanjiSide - check::KanjiMargin; ++x) {
                    t.setPixel(x, y, qRgb(0, 0, 0));
                }
            }
            return t;
        }) << "ink covers";
        QTest::newRow("grey strokes") << TileDamage([](QImage t) {
            for (int y = 0; y < t.height(); ++y) {
                for (int x = 0; x < t.width(); ++x) {
                    if (qRed(t.pixel(x, y)) == 0) {
                        t.setPixel(x, y, qRgb(64, 64, 64));
                    }
                }
            }
            return t;
        }) << "strokes are not black";
        QTest::newRow("too small")
            << TileDamage([](QImage t) { return Shrunk(t, 12, 12); }) << "spans only";
        QTest::newRow("off centre") << TileDamage([](QImage t) {
            return Shrunk(t, check::KanjiMargin, check::KanjiMargin);
        }) << "off centre";
        QTest::newRow("alpha channel")
            << TileDamage([](QImage t) { return t.convertToFormat(QImage::Format_ARGB32); })
            << "alpha channel";
        QTest::newRow("wrong size") << TileDamage([](QImage t) {
            return t.copy(0, 0, check::KanjiSide, check::KanjiSide - 1);
        }) << "size is";
    }

    void kanjiCheckCatches() {
        QFETCH(TileDamage, damage);
        QFETCH(QString, fault);
        const QImage good = Kanji(1, 0);
        QVERIFY(check::KanjiImageFaults(good).isEmpty());
        const QStringList faults = check::KanjiImageFaults(damage(good));
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }

    // The larger drawings are held to their own scale: a margin, a size and a stroke count that
    // would pass at scale 1 do not pass at scale 2.
    void scaledKanjiCheckCatches_data() {
        QTest::addColumn<TileDamage>("damage");
        QTest::addColumn<QString>("fault");
        const int mid = check::KanjiSide; // the middle of an 80 x 80 tile
        QTest::newRow("ink in the wider margin") << TileDamage([=](QImage t) {
            t.setPixel(2 * check::KanjiMargin - 1, mid, qRgb(0, 0, 0));
            return t;
        }) << "white margin";
        QTest::newRow("the design's size") << TileDamage([](QImage t) {
            return t.scaled(check::KanjiSide, check::KanjiSide).convertToFormat(t.format());
        }) << "size is";
        QTest::newRow("off centre by two design pixels") << TileDamage([](QImage t) {
            QImage moved = t;
            moved.fill(Qt::white);
            QPainter(&moved).drawImage(QPoint(-4, -4), t);
            return moved;
        }) << "off centre";
    }

    void scaledKanjiCheckCatches() {
        QFETCH(TileDamage, damage);
        QFETCH(QString, fault);
        const QImage good = Kanji(1, 3, 2);
        QVERIFY(check::KanjiImageFaults(good, 2).isEmpty());
        const QStringList faults = check::KanjiImageFaults(damage(good), 2);
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }

    // A larger drawing must show the design's drawing, in the same place.
    void scaledDrawingCheckCatches_data() {
        QTest::addColumn<QImage>("base");
        QTest::addColumn<QImage>("larger");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("fault");
        const QImage tile = Kanji(1, 3);
        const QImage tile2 = Kanji(1, 3, 2);
        QImage moved = tile2;
        moved.fill(Qt::white);
        QPainter(&moved).drawImage(QPoint(2, 0), tile2); // one design pixel to the right
        QTest::newRow("moved by a design pixel") << tile << moved << 2 << "differs visibly";
        QTest::newRow("another kanji") << tile << Kanji(1, 4, 3) << 3 << "differs visibly";
        QTest::newRow("the other drawing of the same kanji")
            << Kanji(1, 1) << Kanji(2, 2, 2) << 2 << "differs visibly";
        QTest::newRow("the design's drawing enlarged to the wrong scale")
            << tile << tile2 << 3 << "expected 120 x 120";
        const QImage cover = assets::Drawing(Picture::Cover);
        QImage cropped = assets::Drawing(Picture::Cover, 2)
                             .copy(4, 4, check::CoverWidth * 2, check::CoverHeight * 2);
        QTest::newRow("cover cut two design pixels further in")
            << cover << cropped << 2 << "differs visibly";
    }

    void scaledDrawingCheckCatches() {
        QFETCH(QImage, base);
        QFETCH(QImage, larger);
        QFETCH(int, scale);
        QFETCH(QString, fault);
        const QStringList faults = check::ScaledDrawingFaults(base, larger, scale);
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }

    // The stored form matters too: grey, palette and alpha PNGs decode to the same pixels but are
    // not the 24-bit RGB files asked for.
    void kanjiPngCheckCatches_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("fault");
        const QImage good = Kanji(1, 0);
        QTest::newRow("grey PNG") << EncodePng(good.convertToFormat(QImage::Format_Grayscale8))
                                  << "colour type 0";
        QTest::newRow("palette PNG")
            << EncodePng(good.convertToFormat(QImage::Format_Indexed8)) << "colour type 3";
        QTest::newRow("alpha PNG")
            << EncodePng(good.convertToFormat(QImage::Format_ARGB32)) << "colour type 6";
        QTest::newRow("not a PNG")
            << QByteArray("GIF89a not a png at all, just some bytes") << "not a PNG";
    }

    void kanjiPngCheckCatches() {
        QFETCH(QByteArray, png);
        QFETCH(QString, fault);
        const QStringList faults = check::KanjiPngFaults(png);
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }

    void setCheckCatchesARepeatedDrawing() {
        // Problem 2 showing problem 1's 而 instead of its own drawing.
        std::array<QImage, files::KanjiPerBank> bank1;
        std::array<QImage, files::KanjiPerBank> bank2;
        for (int index = 0; index < files::KanjiPerBank; ++index) {
            bank1[index] = Kanji(1, index);
            bank2[index] = Kanji(2, index);
        }
        bank2[2] = bank1[1];
        const QStringList faults = check::KanjiSetFaults(bank1, bank2);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.front().contains("bank 1 index 1 and bank 2 index 2"),
                 qPrintable(faults.front()));
    }

    void coverCheckCatches_data() {
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QString>("fault");
        const QImage good = assets::Drawing(Picture::Cover);
        QTest::newRow("grey")
            << good.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32)
            << "coloured";
        QImage flat = good;
        flat.fill(QColor(0x2E, 0x3F, 0x86));
        QTest::newRow("one flat colour") << flat << "distinct colours";
        QTest::newRow("only the shown part")
            << good.copy(0, 0, check::CoverShownWidth, check::CoverShownHeight) << "cover size";
    }

    void coverCheckCatches() {
        QFETCH(QImage, cover);
        QFETCH(QString, fault);
        const QStringList faults = check::CoverImageFaults(cover);
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }
};

// A GUI application: the window icon is made of pixmaps.
QTEST_MAIN(AssetsTest)
#include "assets_test.moc"
