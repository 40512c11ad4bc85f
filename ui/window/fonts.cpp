#include "fonts.h"

#include "norvane/assets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>

namespace norvane::ui {

namespace {

bool HasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

struct FcPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

// Fontconfig's slant for a font's style.
int FcSlant(QFont::Style style) {
    switch (style) {
    case QFont::StyleItalic:
        return FC_SLANT_ITALIC;
    case QFont::StyleOblique:
        return FC_SLANT_OBLIQUE;
    case QFont::StyleNormal:
        break;
    }
    return FC_SLANT_ROMAN;
}

} // namespace

QString DesktopFace(const QFont& font) {
    // What the toolkit asks fontconfig for a family it has no face of its own for: the family, the
    // slant, and the session's language before the configuration's rules apply, since some of
    // them choose by language.
    const FcPatternPtr pattern(FcPatternCreate());
    const QByteArray family = font.family().toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.data()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FcSlant(font.style()));
    const FcPatternPtr session(FcPatternCreate());
    FcDefaultSubstitute(session.get());
    FcChar8* language = nullptr;
    if (FcPatternGetString(session.get(), FC_LANG, 0, &language) == FcResultMatch) {
        FcPatternAddString(pattern.get(), FC_LANG, language);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* face = nullptr;
    if (match == nullptr || FcPatternGetString(match.get(), FC_FAMILY, 0, &face) != FcResultMatch) {
        return font.family();
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(face));
}

QString RegisterDesignFace() {
    const QString design = QString::fromUtf8(DesignFamily);
    // Registered before the font list is first read, so the list is built once, with it.
    const int id = QFontDatabase::addApplicationFontFromData(assets::StandInFontData());
    const QString standIn =
        id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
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

void AddDesignFaceAsFallback(const QString& desktopFace, const QString& designFace) {
    if (desktopFace == designFace) {
        return;
    }
    QFont font = QApplication::font();
    font.setFamilies({desktopFace, designFace});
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
        font = QFont(m_face);
        if (m_zoom == 1) {
            font.setPixelSize(design.PixelSize());
        } else {
            font.setPointSizeF(design.PixelSize() * m_zoom * 72 / m_dpi);
        }
        font.setBold(design.bold);
        font.setItalic(design.italic);
        if (design.bold && !HasBoldStyle(m_face)) {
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
