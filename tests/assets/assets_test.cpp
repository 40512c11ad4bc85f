// The pictures compiled into the program: they are found from this separate executable, every one
// passes the checks the generator applies, the accessor hands out one cached copy of each, and the
// checks themselves catch the faults they are there for.
#include "norvane/assets.h"
#include "norvane/picture_files.h"
#include "picture_check.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QTest>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>

using namespace norvane;
namespace check = picture_check;
namespace files = picture_files;

namespace {

QByteArray EmbeddedFile(const QString& name) {
    QFile file(QString::fromLatin1(files::ResourcePrefix) + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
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
    void embedsExactlyTheNineteenPictures() {
        QStringList expected{files::CoverFileName()};
        for (int bank = 1; bank <= files::BankCount; ++bank) {
            for (int index = 0; index < files::KanjiPerBank; ++index) {
                expected << files::KanjiFileName(bank, index);
            }
        }
        QStringList found;
        QDirIterator it(QString::fromLatin1(files::ResourcePrefix));
        while (it.hasNext()) {
            found << it.nextFileInfo().fileName();
        }
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    void kanjiTile_data() {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("index");
        for (int bank = 1; bank <= files::BankCount; ++bank) {
            for (int index = 0; index < files::KanjiPerBank; ++index) {
                QTest::addRow("bank %d index %d", bank, index) << bank << index;
            }
        }
    }

    void kanjiTile() {
        QFETCH(int, bank);
        QFETCH(int, index);
        const QByteArray png = EmbeddedFile(files::KanjiFileName(bank, index));
        QCOMPARE(check::KanjiPngFaults(png), QStringList());

        const QImage& image = assets::KanjiImage(bank, index);
        QCOMPARE(check::KanjiImageFaults(image), QStringList());
        QCOMPARE(image, QImage::fromData(png, "PNG"));
        // Decoded once: every call hands out the same image.
        QCOMPARE(&assets::KanjiImage(bank, index), &image);
    }

    void kanjiTilesAreAllVisiblyDifferent() {
        std::array<QImage, files::KanjiPerBank> bank1;
        std::array<QImage, files::KanjiPerBank> bank2;
        for (int index = 0; index < files::KanjiPerBank; ++index) {
            bank1[index] = assets::KanjiImage(1, index);
            bank2[index] = assets::KanjiImage(2, index);
        }
        QCOMPARE(check::KanjiSetFaults(bank1, bank2), QStringList());
        // Both problems show 而 (problem 1 index 1, problem 2 index 2): two separate drawings,
        // not one picture used twice.
        QVERIFY(check::CountVisiblyDifferentPixels(bank1[1], bank2[2]) >=
                check::VisibleDifferencePixels);
    }

    void cover() {
        const QByteArray png = EmbeddedFile(files::CoverFileName());
        QCOMPARE(check::CoverPngFaults(png), QStringList());
        const QImage& image = assets::CoverImage();
        QCOMPARE(image, QImage::fromData(png, "PNG"));
        QCOMPARE(&assets::CoverImage(), &image);
    }

    void outOfRangeGivesNullImage_data() {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("index");
        QTest::newRow("bank 0") << 0 << 0;
        QTest::newRow("bank 3") << 3 << 0;
        QTest::newRow("negative bank") << -1 << 4;
        QTest::newRow("index -1") << 1 << -1;
        QTest::newRow("index 9") << 2 << 9;
        QTest::newRow("extremes") << INT_MIN << INT_MAX;
    }

    void outOfRangeGivesNullImage() {
        QFETCH(int, bank);
        QFETCH(int, index);
        QVERIFY(assets::KanjiImage(bank, index).isNull());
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
        const QImage good = assets::KanjiImage(1, 0);
        QVERIFY(check::KanjiImageFaults(good).isEmpty());
        const QStringList faults = check::KanjiImageFaults(damage(good));
        QVERIFY2(AnyContains(faults, fault), qPrintable(faults.join(" / ")));
    }

    // The stored form matters too: grey, palette and alpha PNGs decode to the same pixels but are
    // not the 24-bit RGB files asked for.
    void kanjiPngCheckCatches_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("fault");
        const QImage good = assets::KanjiImage(1, 0);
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
            bank1[index] = assets::KanjiImage(1, index);
            bank2[index] = assets::KanjiImage(2, index);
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
        const QImage good = assets::CoverImage();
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

QTEST_GUILESS_MAIN(AssetsTest)
#include "assets_test.moc"
