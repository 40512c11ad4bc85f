// The two built-in problems: solution and givens grids, row-major (cell = row * 9 + column).
// A value v in 1..9 stands for palette tile v - 1; a given of 0 marks a cell that starts empty.
#pragma once

#include "norvane/form_state.h"

#include <array>
#include <cstdint>

namespace norvane {

using Grid = std::array<std::uint8_t, CellCount>;

struct Problem {
    Grid solution;
    Grid givens;
};

inline constexpr int ProblemCount = 2;

// Problems[0] is problem 1, Problems[1] problem 2.
extern const std::array<Problem, ProblemCount> Problems;

} // namespace norvane
