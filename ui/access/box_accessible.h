// Lets assistive technology ask picture boxes for their names.
#pragma once

#include "form_design.h"
#include "norvane/form_state.h"

class QAccessibleInterface;
class QObject;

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

// The accessible interface of `object` if it is a ReadableBox, else null. Its name is made when
// asked, from the picture the box shows at that moment, so nothing is spent on it without a
// reader; its description is the widget's own.
QAccessibleInterface* BoxInterface(QObject* object);

} // namespace norvane::ui
