#include "fonts.h"

#include "norvane/assets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <optional>

namespace norvane::ui {

namespace {

bool HasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

// Registers the stand-in face compiled into the program; its family name, or empty if the toolkit
// refused it. Registered before the font list is first read, so the list is built once, with it.
QString RegisterStandIn() {
    const int id = QFontDatabase::addApplicationFontFromData(assets::StandInFontData());
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

QString FindDesignFace() {
    const QString design = QString::fromUtf8(DesignFamily);
    const QString standIn = RegisterStandIn();
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(design)) {
        return design;
    }
    if (!standIn.isEmpty()) {
        return standIn;
    }
    // Without the compiled-in face: an installed one, asked for by its own name.
    for (const QString& f : {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}) {
        if (installed.contains(f)) {
            return f;
        }
    }
    // Any face with Japanese glyphs will do; a gothic (sans-serif) one is closest.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& f : japanese) {
        if (f.contains(QLatin1String("Gothic"), Qt::CaseInsensitive) ||
            f.contains(QLatin1String("Sans"), Qt::CaseInsensitive) ||
            f.contains(QString::fromUtf8("ゴシック"))) {
            return f;
        }
    }
    return japanese.isEmpty() ? design : japanese.first();
}

} // namespace

const QString& DesignFace() {
    static const QString face = FindDesignFace();
    return face;
}

void AddDesignFaceAsFallback() {
    QFont font = QApplication::font();
    // The desktop's font by the face it stands for, found before the compiled-in face is
    // registered. Without a theme of the toolkit's the desktop's font is a generic name ("Sans
    // Serif") that only fontconfig resolves; the toolkit looks a list's families up in its own font
    // list first, and behind such a name the game's face would draw every character, the desktop's
    // letters too.
    const QString desktopFace = QFontInfo(font).family();
    if (desktopFace == DesignFace()) {
        return;
    }
    font.setFamilies({desktopFace, DesignFace()});
    QApplication::setFont(font);
}

QList<int> LineStarts(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

namespace {

// How a layout's lines compare with the wanted ones: below 0 where its text runs wider than wanted
// (a line starts earlier, or there is one more line), above 0 where it runs narrower, 0 where the
// lines start as wanted.
int CompareLines(const QList<int>& starts, const QList<int>& wanted) {
    const qsizetype lines = std::min(starts.size(), wanted.size());
    for (qsizetype i = 0; i < lines; ++i) {
        if (starts[i] != wanted[i]) {
            return starts[i] < wanted[i] ? -1 : 1;
        }
    }
    return starts.size() > wanted.size() ? -1 : starts.size() < wanted.size() ? 1 : 0;
}

// The change of the spacing between letters, of at most five tenths of a pixel either way and
// never none, that is the nearest to the font's own (the narrower of two as near) and breaks `text`
// in `font` at `lineStarts`, if there is one. A wider spacing never breaks a line later, so the
// spacings that break as wanted lie next to each other: after the nearest two, the side that
// needs it is searched by halves, in at most four layouts in all.
std::optional<int> SpacingBreakingAt(const QString& text, QFont font, qreal spacing, int width,
                                     const QList<int>& lineStarts) {
    constexpr int MostTenths = 5;
    std::array<std::optional<int>, 2 * MostTenths + 1> compared;
    const auto compare = [&](int tenths) {
        std::optional<int>& known = compared[static_cast<std::size_t>(tenths + MostTenths)];
        if (!known) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing + tenths * 0.1);
            known = CompareLines(LineStarts(text, font, width), lineStarts);
        }
        return *known;
    };
    if (compare(-1) == 0) {
        return -1;
    }
    if (compare(1) == 0) {
        return 1;
    }
    // Wider still if a tenth more is still too narrow, narrower if a tenth less is still too wide;
    // between the two the lines jump past the wanted ones.
    const int way = compare(1) > 0 ? 1 : compare(-1) < 0 ? -1 : 0;
    if (way == 0) {
        return std::nullopt;
    }
    // The first number of tenths, from 2 on, at which the text no longer runs narrower (or wider)
    // than wanted.
    int low = 2;
    int high = MostTenths + 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compare(way * middle) * way <= 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low > MostTenths || compare(way * low) != 0) {
        return std::nullopt;
    }
    return way * low;
}

} // namespace

QFont FontBreakingAt(const QString& text, const QFont& font, int width,
                     const QList<int>& lineStarts) {
    const qreal points = font.pointSizeF();
    if (points <= 0 || LineStarts(text, font, width) == lineStarts) {
        return font; // sized in pixels, as designed; or breaking as it should
    }
    // Nearest first: the spacing between letters changed by up to half a pixel, in tenths; then
    // the size too, in half-percent steps, smaller and larger alternately, each with the spacing
    // that breaks as wanted nearest the font's own.
    const qreal spacing =
        font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    QFont tried = font;
    for (int step = 0; step <= 16; ++step) {
        for (const int sign : {-1, 1}) {
            if (step == 0 && sign > 0) {
                continue;
            }
            tried.setPointSizeF(points * (1 + sign * step * 0.005));
            if (const std::optional<int> tenths =
                    SpacingBreakingAt(text, tried, spacing, width, lineStarts)) {
                tried.setLetterSpacing(QFont::AbsoluteSpacing, spacing + *tenths * 0.1);
                return tried;
            }
        }
    }
    return font;
}

QFont FontCache::Get(const FontDesign& design) {
    for (const Entry& e : m_entries) {
        if (e.design == design) {
            return e.font;
        }
    }
    QFont font;
    if (!design.IsDefault()) {
        const QString& face = DesignFace();
        font = QFont(face);
        if (m_zoom == 1) {
            font.setPixelSize(design.PixelSize());
        } else {
            font.setPointSizeF(design.PixelSize() * m_zoom * 72 / m_dpi);
        }
        font.setBold(design.bold);
        font.setItalic(design.italic);
        if (design.bold && !HasBoldStyle(face)) {
            // The face is emboldened by the toolkit. The layout was drawn where an emboldened face
            // also gets one more pixel of advance per character; without it the spaces of the
            // rules label no longer push the rules onto the next line.
            font.setLetterSpacing(QFont::AbsoluteSpacing, m_zoom);
        }
    }
    m_entries.push_back({design, font});
    return font;
}

} // namespace norvane::ui
