// What a screen reader says for each control: Japanese names that follow the pictures the boxes
// show, so a reader user hears which kanji lies where.
#pragma once

#include "form_design.h"

#include <QString>

namespace norvane::ui {

// The kanji a picture shows ("學"), or an empty string for the empty picture.
QString KanjiOf(Picture picture);

// The accessible name of a control while it shows `picture` (only picture boxes use it).
QString AccessibleName(const ControlDesign& control, Picture picture);

// A longer hint for the controls whose name alone does not tell what they do; may be empty.
QString AccessibleDescription(const ControlDesign& control);

// Lets assistive technology ask picture boxes for their names. The names are made when asked,
// from the picture a box shows at that moment, so nothing is spent on them without a reader.
void InstallAccessibility();

} // namespace norvane::ui
