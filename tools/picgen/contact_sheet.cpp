#include "contact_sheet.h"

#include "picture_check.h"

#include <QPainter>
#include <algorithm>

namespace norvane::picgen {
namespace {

namespace check = picture_check;

constexpr int Margin = 24;
constexpr int Gap = 12;
constexpr int TileZoom = 6;  // tiles enlarged so every pixel can be seen
constexpr int CoverZoom = 2; // the cover enlarged next to them
constexpr int BoxSide = 41;  // a palette box as the window lays it out

QImage Enlarged(const QImage& image, int zoom) {
    // Nearest neighbour: each pixel becomes a square, nothing is smoothed away.
    return image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage MakeContactSheet(const QList<QImage>& bank1, const QList<QImage>& bank2,
                        const QList<QRgb>& tileColours, const QImage& cover,
                        const QList<QImage>& icons, const QList<QImage>& larger) {
    const int tile = check::KanjiSide * TileZoom;
    const int rowWidth = 9 * tile + 8 * Gap;
    const int smallRow = 2 * BoxSide + Gap; // both banks at real size, then doubled
    const int coverHeight = cover.height() * CoverZoom;
    int iconHeight = 0;
    for (const QImage& icon : icons) {
        iconHeight = std::max(iconHeight, icon.height());
    }
    // Each larger scale: its two banks in two rows at real size, its cover beside them.
    constexpr int TilesPerScale = 18;
    int largerHeight = 0;
    for (qsizetype k = 0; k + TilesPerScale < larger.size(); k += TilesPerScale + 1) {
        largerHeight +=
            std::max(2 * larger[k].height() + Gap, larger[k + TilesPerScale].height()) + Margin;
    }
    const int height = Margin + 2 * tile + Gap + Margin + smallRow + Margin + 2 * smallRow +
                       Margin + std::max(coverHeight, iconHeight) + Margin + largerHeight;

    QImage sheet(Margin * 2 + rowWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x70, 0x70, 0x70)); // neutral grey, so the white margins of tiles show
    QPainter painter(&sheet);

    int y = Margin;
    for (const QList<QImage>* bank : {&bank1, &bank2}) {
        for (int i = 0; i < bank->size(); ++i) {
            painter.drawImage(Margin + i * (tile + Gap), y, Enlarged((*bank)[i], TileZoom));
        }
        y += tile + Gap;
    }
    y += Margin - Gap;

    // The tiles as the palette shows them: the picture from the top-left of its coloured box,
    // once at real size and once doubled.
    for (const int zoom : {1, 2}) {
        for (const QList<QImage>* bank : {&bank1, &bank2}) {
            for (int i = 0; i < bank->size(); ++i) {
                QImage box(BoxSide, BoxSide, QImage::Format_RGB32);
                box.fill(tileColours.value(i));
                QPainter(&box).drawImage(0, 0, (*bank)[i]);
                painter.drawImage(Margin + i * (BoxSide * zoom + Gap), y, Enlarged(box, zoom));
            }
            y += BoxSide * zoom + Gap;
        }
        y += Margin - Gap;
    }

    // The cover, with the part the window shows outlined.
    painter.drawImage(Margin, y, Enlarged(cover, CoverZoom));
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Margin, y, check::CoverShownWidth * CoverZoom,
                     check::CoverShownHeight * CoverZoom);
    int x = Margin + cover.width() * CoverZoom + Margin;
    // And the cover at real size.
    painter.drawImage(x, y, cover);
    x += cover.width() + Margin;
    for (const QImage& icon : icons) {
        painter.drawImage(x, y, icon);
        x += icon.width() + Margin;
    }
    y += std::max(coverHeight, iconHeight) + Margin;

    for (qsizetype k = 0; k + TilesPerScale < larger.size(); k += TilesPerScale + 1) {
        const int side = larger[k].height();
        for (int i = 0; i < TilesPerScale; ++i) {
            painter.drawImage(Margin + (i % 9) * (side + Gap), y + (i / 9) * (side + Gap),
                              larger[k + i]);
        }
        const QImage& largeCover = larger[k + TilesPerScale];
        painter.drawImage(Margin + 9 * (side + Gap) + Margin, y, largeCover);
        y += std::max(2 * side + Gap, largeCover.height()) + Margin;
    }
    return sheet;
}

} // namespace norvane::picgen
