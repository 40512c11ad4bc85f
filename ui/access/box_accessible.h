// Lets assistive technology ask picture boxes for their names.
#pragma once

#include "form_design.h"
#include "norvane/form_state.h"

namespace norvane::ui {

// A picture box as a reader sees it: its row of the design and the picture it shows now (and,
// being a widget, whether it is shown). The window's picture boxes are ones.
class ReadableBox {
public:
    virtual const ControlDesign& Design() const = 0;
    virtual Picture PictureName() const = 0;

protected:
    ~ReadableBox() = default;
};

// The names are made when asked, from the picture a box shows at that moment, so nothing is spent
// on them without a reader. Installing again changes nothing.
void InstallBoxAccessibility();

} // namespace norvane::ui
