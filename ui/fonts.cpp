#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>

namespace norvane::ui {

namespace {

bool HasBoldStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

} // namespace

void InstallFontSubstitutes() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;

    const QString family = QString::fromUtf8(DesignFamily);
    QStringList substitutes = {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList installedFamilies = QFontDatabase::families();
    const bool haveKnownFace =
        std::any_of(substitutes.begin(), substitutes.end(),
                    [&](const QString& f) { return installedFamilies.contains(f); });
    if (!haveKnownFace) {
        // Any face with Japanese glyphs will do; a gothic (sans-serif) one is closest.
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        QString pick;
        for (const QString& f : japanese) {
            if (f.contains(QLatin1String("Gothic"), Qt::CaseInsensitive) ||
                f.contains(QLatin1String("Sans"), Qt::CaseInsensitive) ||
                f.contains(QString::fromUtf8("ゴシック"))) {
                pick = f;
                break;
            }
        }
        if (pick.isEmpty() && !japanese.isEmpty()) {
            pick = japanese.first();
        }
        if (!pick.isEmpty()) {
            substitutes.append(pick);
        }
    }
    QFont::insertSubstitutions(family, substitutes);
}

QFont FontCache::Get(const FontDesign& design) {
    for (const Entry& e : m_entries) {
        if (e.design == design) {
            return e.font;
        }
    }
    QFont font;
    if (!design.IsDefault()) {
        font = QFont(QString::fromUtf8(DesignFamily));
        font.setPixelSize(design.PixelSize());
        font.setBold(design.bold);
        font.setItalic(design.italic);
        if (design.bold && !HasBoldStyle(QFontInfo(font).family())) {
            // The face is emboldened by the toolkit. The layout was drawn where an emboldened face
            // also gets one more pixel of advance per character; without it the spaces of the
            // rules label no longer push the rules onto the next line.
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        }
    }
    m_entries.push_back({design, font});
    return font;
}

} // namespace norvane::ui
