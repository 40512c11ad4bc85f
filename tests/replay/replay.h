// A headless stand-in for the window: reads the window's events as text commands, runs the
// operation each one triggers, and prints beeps and state dumps.
#pragma once

#include "norvane/form_state.h"

#include <iosfwd>
#include <string>

namespace norvane::replay {

// The state as the dump command prints it, ending with the line "end".
std::string Dump(const FormState& s);

// Plays a whole script. Returns the exit status: 0, or 2 after a malformed line (reported on err).
int Run(std::istream& in, std::ostream& out, std::ostream& err);

} // namespace norvane::replay
