#include "keyboard.h"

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

} // namespace norvane::ui
