// The game window is light on every desktop: the design's fixed colours were chosen for a light
// window, and its "default" colours should mean the same everywhere.
#pragma once

#include <QPalette>

class QStyle;
class QWidget;

namespace norvane::ui {

// The palette the window is drawn with: `style`'s own where it is a light one, else the toolkit's
// standard light palette. A dark colour scheme of the desktop plays no part.
QPalette LightPalette(const QStyle& style);

// Qt's standard light palette, the one Fusion draws with on a light desktop. Spelled out because
// Qt's own follows the desktop: under a platform theme that reports a dark appearance (the GTK 3
// theme with a dark GTK theme, Qt 6.4 and later) Fusion's standard palette is its dark variant.
QPalette StandardLightPalette();

// Keeps `window` light (LightPalette of its style) from now on: one light palette whatever the
// desktop's colour scheme, so that the design's "default" colours mean the same everywhere, its
// fixed text colours keep the contrast they were chosen for, and the picture boxes' frames (the
// shadow colour) stay dark on grey cells. The style still draws every control, in its own light
// colours. A desktop that turns dark while the game runs has the palette it hands down put right
// again.
void KeepLight(QWidget& window);

// Replaces an application style that draws dark whatever the palette (Adwaita-Dark) by its light
// variant (Adwaita), or by Fusion where there is none. Any other style is left as it is.
void UseLightStyle();

} // namespace norvane::ui
