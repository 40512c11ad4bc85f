#include "icon.h"

#include "brush_face.h"

#include <QPainter>
#include <QTextStream>

namespace norvane::picgen {
namespace {

QString Number(qreal v) {
    // Two decimals are a hundredth of a pixel at the largest size; trailing zeros are dropped so
    // the document stays small and reads cleanly.
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0')) {
        s.chop(1);
    }
    if (s.endsWith(u'.')) {
        s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString Point(QPointF p) {
    return Number(p.x()) + u' ' + Number(p.y());
}

QString Hex(const QColor& c) {
    return c.name(QColor::HexRgb);
}

QString SvgPathData(const QPainterPath& path) {
    QString d;
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open) {
                d += u'Z';
            }
            d += u'M' + Point(e);
            open = true;
            break;
        case QPainterPath::LineToElement:
            d += u'L' + Point(e);
            break;
        case QPainterPath::CurveToElement:
            // A cubic segment is stored as its first control point followed by two data elements.
            d += u'C' + Point(e) + u' ' + Point(path.elementAt(i + 1)) + u' ' +
                 Point(path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open) {
        d += u'Z';
    }
    return d;
}

} // namespace

IconScene MakeIconScene(const QPainterPath& glyphOutline, QColor tileColour) {
    IconScene scene;
    scene.tile = QRectF(8, 8, 240, 240);
    scene.tileRadius = 40;
    scene.tileColour = tileColour;
    scene.card = QRectF(26, 26, 204, 204);
    scene.cardRadius = 24;
    scene.cardColour = QColor(0xFA, 0xF6, 0xEC); // the warm white of paper
    scene.inkColour = QColor(0x14, 0x10, 0x0C);  // sumi ink, a touch warmer than black
    // Two thirds of a pixel at the smallest size: without it the hairlines of the brush face
    // break up at 48 pixels.
    scene.inkSpread = 3.5;

    // The glyph fills the card up to a margin, centred, as on the game's tiles.
    const QRectF box = scene.card.adjusted(14, 14, -14, -14)
                           .adjusted(scene.inkSpread / 2, scene.inkSpread / 2, -scene.inkSpread / 2,
                                     -scene.inkSpread / 2);
    scene.glyph = Fit(glyphOutline, box);
    scene.glyph.setFillRule(Qt::WindingFill);
    return scene;
}

QString IconSvg(const IconScene& scene) {
    QString svg;
    QTextStream out(&svg);
    const QString canvas = Number(IconScene::Canvas);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << canvas << "\" height=\""
        << canvas << "\" viewBox=\"0 0 " << canvas << ' ' << canvas << "\">\n"
        << "  <title>Norvane</title>\n";
    const auto rect = [&](const QRectF& r, qreal radius, const QColor& fill) {
        out << "  <rect x=\"" << Number(r.x()) << "\" y=\"" << Number(r.y()) << "\" width=\""
            << Number(r.width()) << "\" height=\"" << Number(r.height()) << "\" rx=\""
            << Number(radius) << "\" fill=\"" << Hex(fill) << "\"/>\n";
    };
    rect(scene.tile, scene.tileRadius, scene.tileColour);
    rect(scene.card, scene.cardRadius, scene.cardColour);
    out << "  <path fill=\"" << Hex(scene.inkColour) << "\" stroke=\"" << Hex(scene.inkColour)
        << "\" stroke-width=\"" << Number(scene.inkSpread) << "\" stroke-linejoin=\"round\" d=\""
        << SvgPathData(scene.glyph) << "\"/>\n"
        << "</svg>\n";
    return svg;
}

QImage RenderIcon(const IconScene& scene, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / IconScene::Canvas, size / IconScene::Canvas);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scene.tileColour);
    painter.drawRoundedRect(scene.tile, scene.tileRadius, scene.tileRadius);
    painter.setBrush(scene.cardColour);
    painter.drawRoundedRect(scene.card, scene.cardRadius, scene.cardRadius);
    painter.setPen(
        QPen(scene.inkColour, scene.inkSpread, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(scene.inkColour);
    painter.drawPath(scene.glyph);
    return image;
}

} // namespace norvane::picgen
