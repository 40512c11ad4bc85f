// The constant design of the game window: the window record and every control, with all the
// properties the window is built from. Lengths are twips; colours are 0x00BBGGRR or "default" (the
// toolkit's standard value for that kind of control).
//
// Nothing in here depends on the window toolkit: the design is a library of plain data that the
// window, the tests and the benchmark's driver share.
#pragma once

#include "norvane/events.h"
#include "norvane/form_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane::ui {

inline constexpr int TwipsPerPixel = 15; // at 96 dpi

enum class ControlKind : std::uint8_t { PictureBox, Label, TextBox, CommandButton, Timer };

// What a control is in the game: which part of FormState it shows and which events it raises.
enum class Role : std::uint8_t {
    Cell,          // Picture1(i): a board cell; Click
    Overlay,       // Picture3(i): the answer overlay inside cell i
    PaletteTile,   // Picture2(t): a palette tile, or the selection display; MouseDown and Click
    VerticalBar,   // Picture5(j)
    HorizontalBar, // Picture6(j)
    Bank1Box,      // Picture7(k): the image bank of problem 1
    Bank2Box,      // Picture8(k): the image bank of problem 2
    BlankBox,      // Picture9: the blank picture
    Cover,         // Picture4: the cover picture
    TextBox,       // Text1..Text3; `box` says which
    Button,        // Command1..Command4; `command` is what a click does
    Label,         // a label with a fixed caption
    Status,        // Label3: the status message
    Timer,         // Timer1
};
enum class Alignment : std::uint8_t { Left, Centre };

// A role belongs to one kind of control.
constexpr ControlKind KindOf(Role role) {
    switch (role) {
    case Role::TextBox:
        return ControlKind::TextBox;
    case Role::Button:
        return ControlKind::CommandButton;
    case Role::Label:
    case Role::Status:
        return ControlKind::Label;
    case Role::Timer:
        return ControlKind::Timer;
    default:
        return ControlKind::PictureBox;
    }
}

// A rectangle in pixels at 96 dpi.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // Every length of the design is a whole number of pixels.
    constexpr PixelRect Pixels() const {
        return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                height / TwipsPerPixel};
    }

    friend constexpr bool operator==(const TwipRect&, const TwipRect&) = default;
};

// A design font: always the face "ＭＳ Ｐゴシック" unless it is the control's default font.
struct FontDesign {
    int centipoints = 0; // 1125 = 11.25 pt; 0 = the control's default font
    bool bold = false;
    bool italic = false;

    constexpr bool IsDefault() const { return centipoints == 0; }
    // Point sizes of the design are exact pixel sizes at 96 dpi (11.25 pt = 15 px).
    constexpr int PixelSize() const { return centipoints * 96 / 7200; }

    friend constexpr bool operator==(const FontDesign&, const FontDesign&) = default;
};

inline constexpr int NoIndex = -1;      // a control that is not an array element
inline constexpr int NoTabIndex = -1;   // the timer
inline constexpr int WindowParent = -1; // parent row of a control that sits on the window itself

struct ControlDesign {
    std::string_view name;
    int index = NoIndex;
    Role role = Role::Label;
    int parent = WindowParent; // row of the parent control in FormDesign::controls
    TwipRect rect;             // relative to the parent's interior (the window's client area)
    std::optional<Colour> background;
    std::optional<Colour> textColour;
    FontDesign font;
    Alignment alignment = Alignment::Left;
    std::string_view caption;         // caption of labels and buttons, text of text boxes
    Picture picture = Picture::Empty; // a kanji image, or none
    bool visible = true;
    int tabIndex = NoTabIndex;
    std::uint32_t interval = 0;               // the timer's interval in milliseconds
    TextBox box{};                            // a text box: which of the three
    Event::Kind command = Event::Kind::SetUp; // a button: the event its click raises
    // Whether a screen reader is told when the control shows something new. It is not told of the
    // running clock's box (Text3), or it would speak every second; nor of the 81 answer overlays,
    // shown and hidden together: told one by one, they keep a reader busy for seconds before it
    // speaks the news that says the same, which the answer button's name says too. A reader still
    // reads either control when it asks, as it does of a focused one.
    bool told = true;

    constexpr ControlKind Kind() const { return KindOf(role); }
};

inline constexpr int ControlCount = 221;

// The rows are in the order the window creates its controls: from the bottom of the stacking order
// to the top (a later sibling lies over an earlier one), each answer overlay right after its cell,
// which is its parent, and the timer, which has no visible part, last.
struct FormDesign {
    std::string_view name;
    std::string_view caption;
    TwipRect rect; // screen position and client-area size
    std::array<ControlDesign, ControlCount> controls;
};

// The window "Form1" and its 221 controls.
extern const FormDesign Form1Design;

// Row of a control in the table, or -1 when there is none of that name and index.
int FindRow(const FormDesign& design, std::string_view name, int index = NoIndex);

// The name the window gives the object of a control: its name, and for an element of a control
// array its index in parentheses ("Picture1(0)").
std::string ObjectName(std::string_view name, int index = NoIndex);
inline std::string ObjectName(const ControlDesign& c) {
    return ObjectName(c.name, c.index);
}

} // namespace norvane::ui
