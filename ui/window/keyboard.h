// Play from the keyboard: what a key does on the boxes the player plays on. A key becomes the same
// events a mouse would raise, played through the same router, plus at most one focus move; it
// never calls a rule itself.
#pragma once

#include "form_design.h"
#include "norvane/events.h"

#include <QObject>
#include <Qt>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace norvane::ui {

struct KeyAction {
    std::vector<Event> events; // played in order
    // Where the focus goes afterwards: a board cell or a palette element, or nowhere.
    Role focusRole = Role::Cell;
    int focusIndex = NoIndex;

    bool MovesFocus() const { return focusIndex != NoIndex; }
};

// What `key` does on the box `box` (a board cell, an answer overlay or a palette element), or
// nothing when the key is not the box's to handle (the caller then lets it go on to the window):
// - arrows on a cell or an overlay move to the neighbouring cell and stop at the board's edge;
//   Left and Right on the palette move along its ten elements, the selection display included;
// - 1..9 (main row or keypad) press and click palette tile k-1, wherever the focus is;
// - Space or Enter clicks the cell under an overlay or a cell (the router drops it while the
//   answer is shown), and presses and clicks a palette element.
// A key with Ctrl, Alt or Meta is left to shortcuts. Whether a press is a held key's repeat is
// HeldKeys' to tell: a held arrow moves on, a held digit, Space or Enter acts once.
std::optional<KeyAction> KeyActionFor(const ControlDesign& box, int key,
                                      Qt::KeyboardModifiers modifiers);

// Tells one physical press of a key from the repeats of the key held down, whatever the platform
// says about them: the repeat flag comes on some repeats and not on others (X11, where Qt guesses
// it), and a repeat comes either as a bare press or as a release with a press of the same moment.
// So a key is down from its press until its release, and a press is a repeat while its key is down
// or when it comes at the very moment of the key's release. A release at the moment of the key's
// own press is a tap, never half of a repeat: repeats start only after a key has been held a
// while. Times are the events' timestamps in ms.
class HeldKeys {
public:
    // A press of `key`: true when it is a new press, false when it repeats a held key.
    bool Press(int key, bool autoRepeat, unsigned long long time);
    void Release(int key, bool autoRepeat, unsigned long long time);
    // Forgets every key: the keys now go to another window (or a popup), so their releases may
    // never arrive here.
    void Clear() { m_keys.clear(); }

private:
    struct Key {
        bool down = false;
        unsigned long long downAt = 0;
        // While up, and unless the release was a tap: the moment of the release, when the press
        // of a repeat comes.
        std::optional<unsigned long long> repeatAt;
    };
    std::map<int, Key> m_keys;
};

class PictureBox;

// The one door for keys: a filter on the window's QWindow, which every key event of the window
// passes once on its way to whatever has the focus. There each press and release is counted
// (HeldKeys), and a key that belongs to the focused picture box is played: its events go through
// `play`, as a mouse's would, and the focus moves to the box `boxAt` gives for a role and an index.
// Any other key goes on to the focused control.
class KeyDoor final : public QObject {
public:
    using PlayEvent = std::function<void(const Event&)>;
    using BoxAt = std::function<PictureBox*(Role role, int index)>;

    // Opens the door on `window` (a top-level widget), from its first show on; the door belongs to
    // the window.
    KeyDoor(QWidget* window, PlayEvent play, BoxAt boxAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Plays what a key press does on the focused box (KeyActionFor); false when the key is not the
    // box's. A held digit, Space or Enter plays once; a held arrow moves on.
    bool PlayKey(const QKeyEvent& event, bool newPress);

    QWidget* m_window;
    PlayEvent m_play;
    BoxAt m_boxAt;
    HeldKeys m_heldKeys;
};

} // namespace norvane::ui
