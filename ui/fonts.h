// The design's fonts: the face "ＭＳ Ｐゴシック" at fixed pixel sizes, with a Japanese gothic face
// standing in where it is not installed.
#pragma once

#include "form_design.h"

#include <QFont>
#include <vector>

namespace norvane::ui {

// The face every design font asks for.
inline constexpr char DesignFamily[] = "ＭＳ Ｐゴシック";

// Registers, once per process, the faces that stand in for the design face when it is missing:
// IPAPGothic, then Noto Sans CJK JP, then any installed face with Japanese glyphs, so that no text
// falls back to a Latin-only face.
void InstallFontSubstitutes();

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
