// Where the controls of the form are and how big, at a zoom: the one layout, as designed at
// creation (zoom 1) and again after a fit (placement.h). It sets positions, sizes and fonts, and
// the density the picture boxes draw their pictures for; nothing else does after start-up.
#pragma once

#include "form_design.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>

class QObject;
class QPaintDevice;

namespace norvane::ui {

// The window's client size for the form of `design` at `zoom`.
QSize ClientSize(const FormDesign& design, qreal zoom);

// The rectangle of the control `c` of `design` at `zoom`, in its parent's coordinates: a child lies
// inside its parent picture box's one-pixel frame.
QRect GeometryOf(const FormDesign& design, const ControlDesign& c, qreal zoom);

// Lays out `controls` (the controls of `design`, by row; the timer has no place) at `zoom`: each
// widget's rectangle, its font (the design's, in `designFace`, made for `window`, or the desktop's,
// shrunk with the rest), and each picture box's density. A label at a zoom keeps its words on the
// lines they were written for.
void LayOut(const FormDesign& design, qreal zoom,
            const std::array<QObject*, ControlCount>& controls, const QString& designFace,
            const QPaintDevice* window);

} // namespace norvane::ui
