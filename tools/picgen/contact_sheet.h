// An enlarged overview of everything the generator drew, for a person to look at before the
// pictures are committed.
#pragma once

#include <QImage>
#include <QList>

namespace norvane::picgen {

// bank1 and bank2 hold nine tiles each; tileColours are the palette colours, so the sheet can also
// show the tiles at their real size on their boxes. icons are shown as they are, and so are the
// `larger` drawings (for each larger scale its eighteen tiles and its cover), in rows below.
QImage MakeContactSheet(const QList<QImage>& bank1, const QList<QImage>& bank2,
                        const QList<QRgb>& tileColours, const QImage& cover,
                        const QList<QImage>& icons, const QList<QImage>& larger = {});

} // namespace norvane::picgen
