#include "cover.h"

#include "norvane/form_state.h"
#include "norvane/problems.h"
#include "picture_check.h"
#include "to_qt.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace norvane::picgen {
namespace {

namespace check = picture_check;

constexpr int Width = check::CoverWidth;
constexpr int Height = check::CoverHeight;

// Drawn this many times larger and reduced at the end, so thin lines and small glyphs come out
// evenly antialiased.
constexpr int Oversample = 4;

const QColor ClothTop(0x2E, 0x3F, 0x86);
const QColor ClothBottom(0x14, 0x1C, 0x48);
const QColor Paper(0xF4, 0xEB, 0xD3);
const QColor Ink(0x18, 0x14, 0x10);
const QColor SealRed(0xC0, 0x2A, 0x22);
const QColor Gold(0xE6, 0xC2, 0x62);
const QColor Thread(0xEC, 0xE2, 0xC8);

// The brush phrase on the title slip: the opening words of problem 1; under the board, problem 2's.
constexpr char32_t SlipText[] = U"學而時習之";
constexpr char32_t MottoText[] = U"温故知新";
constexpr char32_t SealKanji = U'習';

// A fixed pseudo-random sequence (xorshift32): the cloth grain is the same on every run and
// every machine, unlike the standard library's distributions.
class Grain {
public:
    int Next(int range) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(range));
    }

private:
    std::uint32_t m_state = 0x4E6F7276; // "Norv"
};

void DrawCloth(QPainter& p) {
    QLinearGradient gradient(0, 0, Width * 0.3, Height);
    gradient.setColorAt(0, ClothTop);
    gradient.setColorAt(1, ClothBottom);
    p.fillRect(QRectF(0, 0, Width, Height), gradient);
}

// Binding on the right, as a Japanese book is bound: a fold line and thread through five holes.
void DrawBinding(QPainter& p) {
    constexpr qreal fold = 122;
    constexpr qreal holes = 129;
    p.fillRect(QRectF(fold, 0, Width - fold, Height), QColor(0, 0, 0, 40));
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.6));
    p.drawLine(QPointF(fold, 0), QPointF(fold, Height));
    p.setPen(QPen(Thread, 1.4, Qt::SolidLine, Qt::RoundCap));
    const qreal ys[] = {12, 50, 96, 142, 181};
    p.drawLine(QPointF(holes, ys[0]), QPointF(holes, ys[4]));
    for (const qreal y : ys) {
        p.drawLine(QPointF(holes, y), QPointF(Width, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0A, 0x0E, 0x24));
    for (const qreal y : ys) {
        p.drawEllipse(QPointF(holes, y), 1.3, 1.3);
    }
}

void DrawTitleSlip(QPainter& p, const BrushFace& brush) {
    const QRectF slip(10, 10, 30, 146);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRect(slip.translated(1.2, 1.2)); // a faint shadow lifts the paper off the cloth
    p.setBrush(Paper);
    p.drawRect(slip);
    p.setPen(QPen(SealRed, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(slip.adjusted(2.2, 2.2, -2.2, -2.2));

    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    const int count = static_cast<int>(std::size(SlipText)) - 1;
    const qreal step = (slip.height() - 10) / count;
    for (int i = 0; i < count; ++i) {
        const QRectF cell(slip.left() + 5, slip.top() + 5 + i * step + 2, slip.width() - 10,
                          step - 4);
        p.drawPath(Fit(brush.Outline(SlipText[i]), cell));
    }
}

// A small board with problem 1's given cells in their tile colours.
void DrawBoard(QPainter& p) {
    constexpr qreal cell = 6.4;
    constexpr qreal bar = 1.6;
    const QPointF origin(52, 16);
    const qreal side = 9 * cell + 4 * bar;
    const auto at = [&](int i) { return i * cell + (i / 3 + 1) * bar; };

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRect(QRectF(origin + QPointF(1.2, 1.2), QSizeF(side, side)));
    p.setBrush(Gold);
    p.drawRect(QRectF(origin, QSizeF(side, side)));
    const Problem& problem = Problems[0];
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int given = problem.givens[r * 9 + c];
            const QColor fill = given == 0 ? Paper : ToQColor(PaletteColors[given - 1]);
            p.setBrush(fill);
            p.drawRect(QRectF(origin.x() + at(c) + 0.35, origin.y() + at(r) + 0.35, cell - 0.7,
                              cell - 0.7));
        }
    }
}

void DrawMotto(QPainter& p, const BrushFace& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    const int count = static_cast<int>(std::size(MottoText)) - 1;
    for (int i = 0; i < count; ++i) {
        p.drawPath(Fit(brush.Outline(MottoText[i]), QRectF(53 + i * 16.2, 92, 13, 13)));
    }
}

void DrawSeal(QPainter& p, const BrushFace& brush) {
    const QRectF seal(46, 136, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(SealRed);
    p.drawRoundedRect(seal, 1.5, 1.5);
    p.setBrush(Paper);
    p.drawPath(Fit(brush.Outline(SealKanji), seal.adjusted(2.5, 2.5, -2.5, -2.5)));
}

void DrawTitle(QPainter& p, const BrushFace& title) {
    const QRectF band(4, 160, 114, 24);
    const QPainterPath text = Fit(title.TextOutline(QStringLiteral("Norvane")), band);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(text.translated(0.8, 0.8));
    p.setBrush(Gold);
    p.drawPath(text);
    // A rule under the title, as stamped on cloth bindings.
    p.fillRect(QRectF(band.left() + 14, band.bottom() + 3, band.width() - 28, 0.8), Gold);
}

void AddGrain(QImage& image, int scale) {
    Grain grain;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Woven cloth: a faint crosshatch and some noise, stronger on the cloth than on paper
            // would be, but small enough to leave every drawn edge crisp. The threads are as wide
            // as a pixel of the design's drawing at every scale; the noise is per pixel.
            const int u = x / scale;
            const int v = y / scale;
            const int weave = ((u + v) % 3 == 0 ? -3 : 0) + ((u - v + 300) % 4 == 0 ? 2 : 0);
            const int d = weave + grain.Next(7) - 3;
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y,
                           qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                                std::clamp(qBlue(p) + d, 0, 255)));
        }
    }
}

} // namespace

QImage RenderCover(const BrushFace& brush, const BrushFace& title, int scale) {
    // Drawn in the design's coordinates at every scale: the composition is the same, only the grid
    // is finer.
    QImage large(Width * scale * Oversample, Height * scale * Oversample, QImage::Format_RGB32);
    {
        QPainter p(&large);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Oversample * scale, Oversample * scale);
        DrawCloth(p);
        DrawBinding(p);
        DrawTitleSlip(p, brush);
        DrawBoard(p);
        DrawMotto(p, brush);
        DrawSeal(p, brush);
        DrawTitle(p, title);
    }
    QImage cover = large.scaled(Width * scale, Height * scale, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    AddGrain(cover, scale);
    return cover.convertToFormat(QImage::Format_RGB32);
}

} // namespace norvane::picgen
