// Small helpers the rule tests share: playing a tile the way the window does.
#pragma once

#include "norvane/problems.h"
#include "norvane/rules.h"
#include "solutions.h"

#include <string>
#include <vector>

namespace norvane::test {

// A window that has opened and set up problem `n` (or whatever Text1 says when n is 0).
inline FormState StartProblem(int n) {
    FormState s = MakeFormState();
    OpenWindow(s);
    if (n != 0) {
        s.Text1 = std::to_string(n);
    }
    SetUpProblem(s);
    return s;
}

// Press and release on palette tile t: the selection display takes it.
inline void Select(FormState& s, int t) {
    PressTile(s, t);
    ClickTile(s, t);
}

using check::SolutionTile;

inline std::vector<int> EmptyCells(const FormState& s) {
    std::vector<int> cells;
    for (int i = 0; i < CellCount; ++i) {
        if (IsEmptyCell(s, i)) {
            cells.push_back(i);
        }
    }
    return cells;
}

// Places the right tile in every empty cell but the last `leave` ones; returns the beeps heard.
inline int SolveAllBut(FormState& s, int n, std::size_t leave = 0) {
    int beeps = 0;
    const std::vector<int> cells = EmptyCells(s);
    for (std::size_t k = 0; k + leave < cells.size(); ++k) {
        Select(s, SolutionTile(cells[k], n));
        beeps += ClickCell(s, cells[k]).count;
    }
    return beeps;
}

// `piece` written `times` times: the megabyte a player can paste into a text box.
inline std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) {
        out += piece;
    }
    return out;
}

inline Beeps MakeBeeps(std::initializer_list<Beep> list) {
    Beeps b;
    for (Beep x : list) {
        b.Add(x);
    }
    return b;
}

} // namespace norvane::test
