// Where the kanji of the built-in problems belong, for the tests that play them: the rule tests,
// the fuzzer and the window tests.
#pragma once

#include "norvane/problems.h"

namespace norvane::check {

// The palette tile (0..8) that belongs in `cell` of problem `problem` (1 or 2): what its answer
// shows, and what a right placement puts there.
inline int SolutionTile(int cell, int problem = 1) {
    return Problems[problem - 1].solution[cell] - 1;
}

// Whether a set-up of problem `problem` puts its kanji in `cell`.
inline bool IsGiven(int cell, int problem = 1) {
    return Problems[problem - 1].givens[cell] != 0;
}

// The first cell of problem `problem` that a set-up leaves empty, and the first it fills.
inline int FirstCell(bool given, int problem = 1) {
    int cell = 0;
    while (IsGiven(cell, problem) != given) {
        ++cell;
    }
    return cell;
}
inline int FirstEmptyCell(int problem = 1) {
    return FirstCell(false, problem);
}
inline int FirstGivenCell(int problem = 1) {
    return FirstCell(true, problem);
}

} // namespace norvane::check
