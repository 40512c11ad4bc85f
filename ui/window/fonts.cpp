#include "fonts.h"

#include "norvane/assets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPaintDevice>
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
    QFont font = QApplication::font();
    font.setFamilies({desktopFace});
    QApplication::setFont(font);
    if (desktopFace != designFace) {
        font.setFamilies({desktopFace, designFace});
        QApplication::setFont(font, "QMenu");
    }
}

StartedFonts SetUpFonts() {
    StartedFonts started;
    // The desktop's face first: asked after the stand-in is registered, fontconfig may match the
    // stand-in to the desktop's generic name (see DesktopFace).
    started.desktopFace = DesktopFace(QApplication::font());
    started.designFace = RegisterDesignFace();
    AddDesignFaceAsFallback(started.desktopFace, started.designFace);
    return started;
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

// The spacing between letters changes by at most five tenths of a pixel either way, the size by at
// most 16 steps of half a percent either way.
constexpr int MostTenths = 5;
constexpr int MostSteps = 16;

// The first number from `low` on, below `high`, for which `before` no longer holds, found by
// halves: `before` holds for every number below some point and for none from there on. `high`
// where it holds throughout.
template <class Before> int FirstNotBefore(int low, int high, Before before) {
    while (low < high) {
        const int middle = (low + high) / 2;
        if (before(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// A change of the font: its size by `step` half-percents, the spacing between its letters by
// `tenths` tenths of a pixel.
struct Change {
    int step = 0;
    int tenths = 0;
};

// How a text breaks at one size of the font, over the changes of the spacing.
struct Fit {
    enum Kind {
        Breaks,    // as wanted, at `tenths`
        TooWide,   // too wide at every spacing: only a smaller size may break as wanted
        TooNarrow, // too narrow at every spacing: only a larger size may
        JumpsPast, // between two spacings next to each other the lines jump past the wanted ones
    };
    Kind kind = JumpsPast;
    int tenths = 0;
};

// The search for the least change of a font that breaks a text as wanted. Each changed font is laid
// out once. A larger size or a wider spacing never breaks a line later, so the changes that break
// as wanted lie next to each other either way, and each way is searched by halves.
class BreakSearch {
public:
    BreakSearch(const QString& text, const QFont& font, int width, const QList<int>& lineStarts)
        : m_text(text), m_font(font), m_points(font.pointSizeF()),
          m_spacing(font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0),
          m_width(width), m_lineStarts(lineStarts) {}

    QFont Font(Change change) const {
        QFont font = m_font;
        font.setPointSizeF(m_points * (1 + change.step * 0.005));
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_spacing + change.tenths * 0.1);
        return font;
    }

    // The least change: the size nearest the font's own (the smaller of two as near), and at that
    // size the spacing nearest the font's own. Where the font's own size is too wide at every
    // spacing, no larger size breaks as wanted, and the other way round.
    std::optional<Change> Least() {
        const Fit own = FitAt(0);
        if (own.kind == Fit::Breaks) {
            return Change{0, own.tenths};
        }
        const std::optional<Change> smaller =
            own.kind == Fit::TooNarrow ? std::nullopt : NearestSize(-1, MostSteps);
        const std::optional<Change> larger =
            own.kind == Fit::TooWide ? std::nullopt
                                     : NearestSize(1, smaller ? -smaller->step - 1 : MostSteps);
        return larger ? larger : smaller;
    }

private:
    // How the lines compare (CompareLines) in the font changed by `step` and `tenths`.
    int Compare(int step, int tenths) {
        std::optional<int>& known = m_compared[static_cast<std::size_t>(step + MostSteps)]
                                              [static_cast<std::size_t>(tenths + MostTenths)];
        if (!known) {
            known = CompareLines(LineStarts(m_text, Font({step, tenths}), m_width), m_lineStarts);
        }
        return *known;
    }

    // At the size of `step`, the change of the spacing, never none, that is the nearest to the
    // font's own (the narrower of two as near) and breaks as wanted, if there is one: after the
    // nearest two, the side that needs it is searched by halves, in at most five layouts in all.
    Fit FitAt(int step) {
        if (Compare(step, -1) == 0) {
            return {Fit::Breaks, -1};
        }
        if (Compare(step, 1) == 0) {
            return {Fit::Breaks, 1};
        }
        // Wider still if a tenth more is still too narrow, narrower if a tenth less is still too
        // wide; between the two the lines jump past the wanted ones.
        const int way = Compare(step, 1) > 0 ? 1 : Compare(step, -1) < 0 ? -1 : 0;
        if (way == 0) {
            return {};
        }
        // The first number of tenths, from 2 on, at which the text no longer runs narrower (or
        // wider) than wanted.
        const int tenths = FirstNotBefore(2, MostTenths + 1,
                                          [&](int t) { return Compare(step, way * t) * way > 0; });
        if (tenths > MostTenths) {
            return {way > 0 ? Fit::TooNarrow : Fit::TooWide};
        }
        if (Compare(step, way * tenths) != 0) {
            return {};
        }
        return {Fit::Breaks, way * tenths};
    }

    // On the `side` of the font's own size (-1 smaller, 1 larger), the nearest size within
    // `mostSteps` steps at which a spacing breaks as wanted, with that spacing. Going smaller the
    // text gets narrower: the sizes too wide at every spacing come first, and past the first too
    // narrow at every spacing none breaks as wanted. Going larger, the other way round.
    std::optional<Change> NearestSize(int side, int mostSteps) {
        const Fit::Kind near = side < 0 ? Fit::TooWide : Fit::TooNarrow;
        const Fit::Kind past = side < 0 ? Fit::TooNarrow : Fit::TooWide;
        int steps = 1;
        if (mostSteps >= 1 && FitAt(side).kind == near) {
            // Whether a size is too wide (too narrow) at every spacing, its narrowest (widest)
            // spacing tells in one layout.
            steps = FirstNotBefore(2, mostSteps + 1, [&](int n) {
                return side * Compare(side * n, side * MostTenths) > 0;
            });
        }
        for (; steps <= mostSteps; ++steps) {
            const Fit fit = FitAt(side * steps);
            if (fit.kind == Fit::Breaks) {
                return Change{side * steps, fit.tenths};
            }
            if (fit.kind == past) {
                break;
            }
        }
        return std::nullopt;
    }

    const QString& m_text;
    const QFont& m_font;
    qreal m_points;
    qreal m_spacing;
    int m_width;
    const QList<int>& m_lineStarts;
    // [step + MostSteps][tenths + MostTenths]
    std::array<std::array<std::optional<int>, 2 * MostTenths + 1>, 2 * MostSteps + 1> m_compared;
};

} // namespace

QFont FontBreakingAt(const QString& text, const QFont& font, int width,
                     const QList<int>& lineStarts) {
    if (font.pointSizeF() <= 0 || LineStarts(text, font, width) == lineStarts) {
        return font; // sized in pixels, as designed; or breaking as it should
    }
    BreakSearch search(text, font, width, lineStarts);
    const std::optional<Change> change = search.Least();
    return change ? search.Font(*change) : font;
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
            font.setPointSizeF(design.PixelSize() * m_zoom * 72 / m_window->logicalDpiY());
            font = QFont(font, m_window);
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
