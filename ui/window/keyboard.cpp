#include "keyboard.h"

#include "picture_box.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace norvane::ui {
namespace {

// The cell next to `cell` in the direction of an arrow key, or NoIndex at the board's edge.
int NeighbourCell(int cell, int key) {
    const int row = CellRow(cell);
    const int column = CellColumn(cell);
    switch (key) {
    case Qt::Key_Left:
        return column > 0 ? cell - 1 : NoIndex;
    case Qt::Key_Right:
        return column < BoardSide - 1 ? cell + 1 : NoIndex;
    case Qt::Key_Up:
        return row > 0 ? cell - BoardSide : NoIndex;
    case Qt::Key_Down:
        return row < BoardSide - 1 ? cell + BoardSide : NoIndex;
    default:
        return NoIndex;
    }
}

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// 1..9 on the main row or the keypad: palette tile k-1.
bool IsTileKey(int key) {
    return key >= Qt::Key_1 && key <= Qt::Key_9;
}

bool IsActivation(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

KeyAction PressAndClick(int tile) {
    KeyAction action;
    action.events = {Event::PressTile(tile), Event::ClickTile(tile)};
    return action;
}

} // namespace

std::optional<KeyAction> KeyActionFor(const ControlDesign& box, int key,
                                      Qt::KeyboardModifiers modifiers) {
    // The keypad flag comes with the keypad's digits, Enter and (without Num Lock) arrows.
    if ((modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) {
        return std::nullopt;
    }
    const bool onBoard = box.role == Role::Cell || box.role == Role::Overlay;
    if (!onBoard && box.role != Role::PaletteTile) {
        return std::nullopt;
    }

    if (IsArrow(key)) {
        KeyAction action; // at an edge the key is taken and the focus stays
        if (onBoard) {
            action.focusRole = Role::Cell;
            action.focusIndex = NeighbourCell(box.index, key);
        } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
            const int next = box.index + (key == Qt::Key_Left ? -1 : 1);
            action.focusRole = Role::PaletteTile;
            action.focusIndex = next >= 0 && next <= SelectionTile ? next : NoIndex;
        } else {
            return std::nullopt; // Up and Down mean nothing on the palette
        }
        return action;
    }

    if (IsTileKey(key)) {
        return PressAndClick(key - Qt::Key_1);
    }
    if (IsActivation(key)) {
        if (onBoard) {
            KeyAction action;
            action.events = {Event::ClickCell(box.index)};
            return action;
        }
        return PressAndClick(box.index);
    }
    return std::nullopt;
}

bool HeldKeys::Press(int key, bool autoRepeat, unsigned long long time) {
    Key& k = m_keys[key];
    const bool repeat = autoRepeat || k.down || k.repeatAt == time;
    k = Key{true, time, std::nullopt};
    return !repeat;
}

void HeldKeys::Release(int key, bool autoRepeat, unsigned long long time) {
    if (autoRepeat) {
        return; // the first half of a repeat the platform knows for one: the key stays down
    }
    const auto known = m_keys.find(key);
    const bool tap = known != m_keys.end() && known->second.downAt == time;
    m_keys[key] = Key{false, 0, tap ? std::nullopt : std::optional(time)};
}

KeyDoor::KeyDoor(QWidget* window, PlayEvent play, BoxAt boxAt)
    : QObject(window), m_window(window), m_play(std::move(play)), m_boxAt(std::move(boxAt)) {
    window->installEventFilter(this);
}

bool KeyDoor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // A window of its own has its QWindow from the first show on; installed again, a filter
        // still sees each event once. Shown inside another widget it has none.
        if (event->type() == QEvent::Show) {
            if (QWindow* handle = m_window->windowHandle()) {
                handle->installEventFilter(this);
            }
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return PlayKey(*key, m_heldKeys.Press(key->key(), key->isAutoRepeat(), key->timestamp()));
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_heldKeys.Release(key->key(), key->isAutoRepeat(), key->timestamp());
        return false;
    }
    case QEvent::FocusOut:
        // The keyboard went to another window, or a popup: a held key is released there.
        m_heldKeys.Clear();
        return false;
    default:
        return false;
    }
}

bool KeyDoor::PlayKey(const QKeyEvent& event, bool newPress) {
    auto* box = qobject_cast<PictureBox*>(QApplication::focusWidget());
    if (box == nullptr || box->window() != m_window) {
        return false;
    }
    const std::optional<KeyAction> action =
        KeyActionFor(box->Design(), event.key(), event.modifiers());
    if (!action) {
        return false; // not the box's key: the box has it, and the ring shows
    }
    if (newPress || action->events.empty()) {
        // A held digit, Space or Enter plays nothing more: one press, one action, as with the
        // mouse.
        for (const Event& e : action->events) {
            m_play(e);
        }
    }
    PictureBox* focus = action->MovesFocus() ? m_boxAt(action->focusRole, action->focusIndex) : box;
    if (focus != nullptr) {
        focus->FocusFromKeyboard();
    }
    return true;
}

} // namespace norvane::ui
