// norvane-picgen: draws every picture of the game and the application icon.
//
//   norvane-picgen [--pictures DIR] [--icons DIR] [--sheet FILE] [--bank1-face FILE]
//                  [--bank2-face FILE] [--title-face FILE]
//
// Everything is drawn and checked first; pictures and icons are written only when all pictures
// pass, so a failed run leaves the committed files as they were (the contact sheet is written
// either way). The same face files give byte-identical output.
#include "brush_face.h"
#include "contact_sheet.h"
#include "cover.h"
#include "icon.h"
#include "kanji_tile.h"
#include "norvane/form_state.h"
#include "norvane/picture_files.h"
#include "picture_check.h"
#include "to_qt.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <map>

namespace {

using namespace norvane;
using picgen::GeneratorError;
namespace check = picture_check;
namespace files = picture_files;

// Both problems share 而; drawing each bank from its own face makes the two tiles two different
// drawings, as two hands would write it. The regular brush face is the most legible at 40 px, the
// running-hand face next to it; the same maker's cursive face and the thinner faces of other brush
// fonts read poorly at that size.
const QString DefaultBank1Face =
    QStringLiteral("/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu.ttf");
const QString DefaultBank2Face =
    QStringLiteral("/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu-gyosho.ttf");
const QString DefaultTitleFace =
    QStringLiteral("/usr/share/fonts/opentype/urw-base35/P052-Bold.otf");

// The icon is tile 0 of problem 1 on its palette colour. 48, 128 and 256 pixels for ordinary
// screens; 96 and 512 are the 48 and 256 sizes for screens at twice the density (the 256 drawing
// serves as 128 at twice the density). Beyond that the desktop takes the SVG. 16, 24, 32 and 64
// pixels are the sizes of taskbars, title bars and window switchers, which the window hands its
// window manager itself (as X11's _NET_WM_ICON) rather than scale a larger drawing down.
constexpr int IconTile = 0;
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256, 512};

QByteArray EncodePng(QImage image) {
    // A fixed resolution: otherwise Qt stamps the screen's DPI into the file.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        throw GeneratorError("cannot encode PNG: " + writer.errorString().toStdString());
    }
    return bytes;
}

// Faults of every picture, each line naming the picture it belongs to.
void AddFaults(QStringList& all, const QString& what, const QStringList& faults) {
    for (const QString& fault : faults) {
        all << what + QStringLiteral(": ") + fault;
    }
}

// Output files by path, written together at the end.
using Outputs = std::map<QString, QByteArray>;

void WriteAll(const Outputs& outputs) {
    for (const auto& [path, bytes] : outputs) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            throw GeneratorError("cannot write " + path.toStdString());
        }
        std::printf("wrote %s\n", qPrintable(QDir::cleanPath(path)));
    }
}

// One bank at one scale, as decoded from the PNG files written. A larger drawing is also checked
// against the design's drawing in `base`.
QList<QImage> DrawBank(const picgen::BrushFace& face, const char32_t* kanji, int bank, int scale,
                       const QList<QImage>& base, const QString& pictureDir, Outputs& outputs,
                       QStringList& faults) {
    QList<QImage> tiles;
    for (int index = 0; index < files::KanjiPerBank; ++index) {
        const QImage tile = picgen::RenderKanjiTile(face.Outline(kanji[index]), scale);
        const QByteArray png = EncodePng(tile);
        const char32_t k = kanji[index];
        const QString what = QStringLiteral("%1 (bank %2 index %3, scale %4)")
                                 .arg(QString::fromUcs4(&k, 1))
                                 .arg(bank)
                                 .arg(index)
                                 .arg(scale);
        AddFaults(faults, what, check::KanjiPngFaults(png, scale));
        tiles.append(QImage::fromData(png, "PNG"));
        if (scale > 1) {
            AddFaults(faults, what,
                      check::ScaledDrawingFaults(base.value(index), tiles.back(), scale));
        }
        if (!pictureDir.isEmpty()) {
            outputs[pictureDir + u'/' + files::KanjiFileName(bank, index, scale)] = png;
        }
    }
    return tiles;
}

int Run(const QCommandLineParser& args) {
    const picgen::BrushFace bank1Face(args.value("bank1-face"));
    const picgen::BrushFace bank2Face(args.value("bank2-face"));
    const picgen::BrushFace titleFace(args.value("title-face"));
    for (const auto* face : {&bank1Face, &bank2Face, &titleFace}) {
        std::printf("face %s: %s\n", qPrintable(face->familyName()), qPrintable(face->fileName()));
    }

    const QString pictureDir = args.value("pictures");
    const QString iconDir = args.value("icons");
    Outputs outputs;
    QStringList faults;

    // Scale 1 first: the larger drawings are checked against it.
    QList<QImage> bank1;
    QList<QImage> bank2;
    QImage cover;
    QList<QImage> larger; // the larger tiles and covers, for the contact sheet
    for (const int scale : check::Scales) {
        const QList<QImage> tiles1 = DrawBank(bank1Face, files::BankKanji[0].data(), 1, scale,
                                              bank1, pictureDir, outputs, faults);
        const QList<QImage> tiles2 = DrawBank(bank2Face, files::BankKanji[1].data(), 2, scale,
                                              bank2, pictureDir, outputs, faults);
        AddFaults(faults, QStringLiteral("the kanji tiles at scale %1").arg(scale),
                  check::KanjiSetFaults(tiles1, tiles2, scale));

        const QByteArray coverPng = EncodePng(picgen::RenderCover(bank1Face, titleFace, scale));
        const QString what = QStringLiteral("the cover at scale %1").arg(scale);
        AddFaults(faults, what, check::CoverPngFaults(coverPng, scale));
        const QImage drawn = QImage::fromData(coverPng, "PNG");
        if (!pictureDir.isEmpty()) {
            outputs[pictureDir + u'/' + files::CoverFileName(scale)] = coverPng;
        }
        if (scale == 1) {
            bank1 = tiles1;
            bank2 = tiles2;
            cover = drawn;
        } else {
            AddFaults(faults, what, check::ScaledDrawingFaults(cover, drawn, scale));
            larger << tiles1 << tiles2 << drawn;
        }
    }

    const picgen::IconScene icon = picgen::MakeIconScene(
        bank1Face.Outline(files::BankKanji[0][IconTile]), ToQColor(PaletteColors[IconTile]));
    QList<QImage> icons;
    for (const int size : IconSizes) {
        icons.append(picgen::RenderIcon(icon, size));
        if (!iconDir.isEmpty()) {
            outputs[iconDir + QStringLiteral("/%1/norvane.png").arg(size)] =
                EncodePng(icons.back());
        }
    }
    if (!iconDir.isEmpty()) {
        outputs[iconDir + QStringLiteral("/norvane.svg")] = picgen::IconSvg(icon).toUtf8();
    }

    // The sheet is written even when a picture fails: it is how one sees what went wrong.
    const QString sheetPath = args.value("sheet");
    if (!sheetPath.isEmpty()) {
        QList<QRgb> colours;
        for (const Colour c : PaletteColors) {
            colours.append(ToQColor(c).rgb());
        }
        WriteAll({{sheetPath, EncodePng(picgen::MakeContactSheet(bank1, bank2, colours, cover,
                                                                 icons, larger))}});
    }
    if (!faults.isEmpty()) {
        throw GeneratorError(
            ("nothing written, these pictures fail their checks:\n  " + faults.join("\n  "))
                .toStdString());
    }

    WriteAll(outputs);
    std::printf("all pictures pass their checks\n");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Nothing is shown: the platform is only needed for the font engine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Draws the kanji tiles, the cover and the icon of the game."));
    args.addHelpOption();
    args.addOptions({
        {"pictures", "Write the tiles and the cover into <dir>.", "dir"},
        {"icons", "Write the application icon into <dir>.", "dir"},
        {"sheet", "Write an enlarged contact sheet of everything to <file>.", "file"},
        {"bank1-face", "Brush face for problem 1's kanji, the cover and the icon.", "file",
         DefaultBank1Face},
        {"bank2-face", "Brush face for problem 2's kanji.", "file", DefaultBank2Face},
        {"title-face", "Face for the title on the cover.", "file", DefaultTitleFace},
    });
    args.process(app);

    try {
        return Run(args);
    } catch (const GeneratorError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "norvane-picgen: %s\n", e.what());
        return 1;
    }
}
