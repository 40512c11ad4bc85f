// The design's fonts: the face "ＭＳ Ｐゴシック" at fixed pixel sizes, with a Japanese gothic face
// standing in where it is not installed.
#pragma once

#include "form_design.h"

#include <QFont>
#include <QString>
#include <vector>

namespace norvane::ui {

// The face every design font asks for.
inline constexpr char DesignFamily[] = "ＭＳ Ｐゴシック";

// The face the design fonts are set in: the design face where it is installed, otherwise the
// stand-in compiled into the program ("Norvane P Gothic", cut from IPAPGothic, whose widths match
// the design face's). Should the toolkit refuse that, the first installed stand-in: IPAPGothic,
// Noto Sans CJK JP, then any face with Japanese glyphs (a gothic one if there is one), so that no
// text falls back to a Latin-only face. A face asked for by its own name spares the toolkit a
// fontconfig fallback search for the missing design face, once for every style and script it
// shows, before the first frame. Looked up once per process.
const QString& DesignFace();

// The family name of the stand-in compiled into the program.
inline constexpr char StandInFamily[] = "Norvane P Gothic";

// The fonts of the design entries. Pixel sizes keep the layout independent of the screen's dpi.
// Equal designs get copies of one QFont, so each distinct font is set up and resolved only once.
class FontCache {
public:
    QFont Get(const FontDesign& design);

private:
    struct Entry {
        FontDesign design;
        QFont font;
    };
    std::vector<Entry> m_entries; // a handful: one per distinct design font
};

} // namespace norvane::ui
