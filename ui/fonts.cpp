#include "fonts.h"

#include "norvane/assets.h"

#include <QFontDatabase>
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
        font.setPixelSize(design.PixelSize());
        font.setBold(design.bold);
        font.setItalic(design.italic);
        if (design.bold && !HasBoldStyle(face)) {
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
