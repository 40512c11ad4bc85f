// Lets assistive technology ask picture boxes for their names.
#pragma once

namespace norvane::ui {

// The names are made when asked, from the picture a box shows at that moment, so nothing is spent
// on them without a reader. Installing again changes nothing.
void InstallBoxAccessibility();

} // namespace norvane::ui
