// The design's fonts: the face "ＭＳ Ｐゴシック" at fixed pixel sizes, with a Japanese gothic face
// standing in where it is not installed.
#pragma once

#include "form_design.h"

#include <QFont>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace norvane::ui {

// The face every design font asks for.
inline constexpr char DesignFamily[] = "ＭＳ Ｐゴシック";

// The fonts are set up at start-up by SetUpFonts, once the application exists and before any
// widget, in this order: the desktop's face (DesktopFace), the stand-in registered and the design
// face chosen (RegisterDesignFace), the design face put behind the desktop's font in menus
// (AddDesignFaceAsFallback). The design face then goes to the window.

// The face the desktop's font `font` is drawn in, as fontconfig matches it, the way the toolkit
// resolves a family it has no face of its own for. Without a theme of the toolkit's the desktop's
// font is a generic name ("Sans Serif") that only fontconfig resolves. Asked of fontconfig, the
// toolkit builds no font engine for it, which registering the stand-in would throw away again; and
// asked before the stand-in is registered, since Qt 6.8 matches the generic name against a
// registered face too.
QString DesktopFace(const QFont& font);

// The family name of the stand-in compiled into the program.
inline constexpr char StandInFamily[] = "Norvane P Gothic";

// Registers the stand-in compiled into the program ("Norvane P Gothic", cut from IPAPGothic, whose
// widths match the design face's) and returns the face the design fonts are set in: the design
// face where it is installed, otherwise the stand-in. Should the toolkit refuse that, the first
// installed stand-in: IPAPGothic, Noto Sans CJK JP, then any face with Japanese glyphs (a gothic
// one if there is one), so that no text falls back to a Latin-only face. A face asked for by its
// own name spares the toolkit a fontconfig fallback search for the missing design face, once for
// every style and script it shows, before the first frame. Call once.
QString RegisterDesignFace();

// Draws the application's default font from `desktopFace`, and puts `designFace` behind it in
// menus for every character that face has no glyph for. The default font stays the desktop's, but
// the only Japanese it shows, Qt's own in the text boxes' context menu (with Qt's Japanese
// catalogue loaded), is then drawn from the face that has it, on a desktop without any Japanese
// font too. The desktop's font goes in by its face, not by its generic name: the toolkit looks a
// list's families up in its own font list first, and behind a name only fontconfig resolves the
// design face would draw every character, the desktop's letters too. Only menus carry the second
// family: given two, the toolkit searches fontconfig's fallbacks for the first as soon as the font
// is first used (about 2.4 M instructions at start-up); given one, only once a character is
// missing, which no control but a menu shows.
void AddDesignFaceAsFallback(const QString& desktopFace, const QString& designFace);

// The faces the fonts were set up with.
struct StartedFonts {
    QString desktopFace; // DesktopFace's
    QString designFace;  // RegisterDesignFace's
};

// Sets the fonts up, in the order above. Call once, before any widget.
StartedFonts SetUpFonts();

// Where the lines of `text` start when a label `width` pixels wide breaks it into lines in `font`,
// as a word-wrapping label does.
QList<int> LineStarts(const QString& text, const QFont& font, int width);

// `font`, with the spacing between its letters changed by at most half a pixel and its size by at
// most 8 %, the least change first, such that a label `width` pixels wide breaks `text` into lines
// at `lineStarts`: in a form laid out at a zoom the glyphs' advances and the label's width are
// each rounded their own way, and a long line that just fits as designed may no longer fit, or a
// short one take a word from the next. `font` itself where no such change is found. A larger size
// or a wider spacing never breaks a line later: the sizes too wide, or too narrow, at every
// spacing are skipped by halves, and at each size tried the spacings are searched by halves, in
// at most five layouts.
QFont FontBreakingAt(const QString& text, const QFont& font, int width,
                     const QList<int>& lineStarts);

// The fonts of the design entries for a form laid out at `zoom`. Pixel sizes keep the layout
// independent of the screen's dpi; at a zoom below 1 the size is the design's pixel size times the
// zoom, fractions included, given as a point size for `window`, the device the fonts are for, so
// that the text keeps its proportion to the boxes it lies in. Such a font is made for that device:
// laid out on its own (LineStarts, FontBreakingAt) it then measures as the window draws it, not at
// the primary screen's dpi, which differs from the window's where the player sets Qt's font dpi
// without Qt's scaling. Equal designs get copies of one QFont, so each distinct font is set up and
// resolved only once.
class FontCache {
public:
    // The fonts set in the face `face` (RegisterDesignFace's); `window` is needed at a zoom only.
    explicit FontCache(QString face, qreal zoom = 1, const QPaintDevice* window = nullptr)
        : m_face(std::move(face)), m_zoom(zoom), m_window(window) {}

    QFont Get(const FontDesign& design);

private:
    struct Entry {
        FontDesign design;
        QFont font;
    };
    QString m_face;
    qreal m_zoom;
    const QPaintDevice* m_window;
    std::vector<Entry> m_entries; // a handful: one per distinct design font
};

} // namespace norvane::ui
