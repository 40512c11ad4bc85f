// The stock yardstick for the game's start-up: the game's window as a plain Qt Widgets program
// would build it from the same design, with stock widgets only. Every one of the 221 design rows
// becomes a QLabel (picture boxes and labels), a QPushButton, a QLineEdit or a QTimer, showing what
// the game shows when it opens: the same texts, fonts, colours and pictures. Nothing else: no
// rules, no sound, no accessible names, no keyboard handling, no tab order.
//
// Built twice, as two yardsticks. norvane-stock reads the game's PNG files the way a program with
// @2x and @3x images reads them: the file for the density in use, decoded once; it measures what a
// typical stock program pays. norvane-stock-baked (NORVANE_STOCK_BAKED_PICTURES) shows the very
// pixels the game shows, baked into the program at build time, so that the two windows differ in
// their widgets alone.
#include "binding.h"
#include "form_design.h"
#include "norvane/assets.h"
#include "norvane/picture_files.h"
#include "norvane/rules.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

using namespace norvane;
using namespace norvane::ui;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The picture for a screen with `density` device pixels to the pixel.
QPixmap PixmapOf(Picture picture, qreal density) {
#if NORVANE_STOCK_BAKED_PICTURES
    // The game's own drawing for the density, read in place.
    return QPixmap::fromImage(assets::Drawing(picture, density));
#else
    // Its file, as the toolkit names them: name.png, name@2x.png, name@3x.png; the toolkit takes
    // the pixmap's device pixel ratio from the @2x or @3x in the name.
    namespace files = picture_files;
    const int scale = std::clamp(static_cast<int>(std::ceil(density)), 1, 3);
    const QString name =
        picture == Picture::Cover
            ? files::CoverFileName(scale)
            : files::KanjiFileName(PictureBank(picture), PictureIndex(picture), scale);
    return QPixmap(QStringLiteral(":/stock/") + name);
#endif
}

QFont FontOf(const FontDesign& design, const QString& family) {
    QFont font(family);
    font.setPixelSize(design.PixelSize());
    font.setBold(design.bold);
    font.setItalic(design.italic);
    if (design.bold) {
        // The shipped face has no bold of its own: the toolkit emboldens it, and the design was
        // laid out where that also widens each character by a pixel.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    }
    return font;
}

// A picture box as a framed label: the background colour, the picture from the top-left.
QLabel* PictureLabel(const Shown& shown, const QPixmap& picture, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Shadow)); // the frame
    if (shown.box.colour != DefaultBackground) {
        pal.setColor(QPalette::Window, ToQColor(shown.box.colour));
    }
    label->setPalette(pal);
    if (!picture.isNull()) {
        label->setPixmap(picture);
    }
    return label;
}

QLabel* TextLabel(const ControlDesign& c, const Shown& shown, QWidget* parent) {
    auto* label = new QLabel(FromUtf8(shown.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment((c.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    if (c.background) {
        pal.setColor(QPalette::Window, ToQColor(*c.background));
    }
    if (c.textColour) {
        pal.setColor(QPalette::WindowText, ToQColor(*c.textColour));
    }
    label->setPalette(pal);
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program's own face, shipped with it; the design's fonts ask for it by name.
    const int fontId = QFontDatabase::addApplicationFontFromData(assets::StandInFontData());
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);

    // What the game shows when its window opens.
    FormState state = MakeFormState(DefaultBackground);
    OpenWindow(state);

    const FormDesign& design = Form1Design;
    QWidget window;
    window.setWindowTitle(FromUtf8(design.caption));
    const PixelRect frame = design.rect.Pixels();
    window.setFixedSize(frame.width, frame.height);
    window.move(frame.left, frame.top);

    // One pixmap per picture, for the screen's density.
    const qreal density = app.devicePixelRatio();
    std::map<Picture, QPixmap> pixmaps;
    const auto pixmapOf = [&](Picture picture) {
        if (picture == Picture::Empty) {
            return QPixmap();
        }
        auto it = pixmaps.find(picture);
        if (it == pixmaps.end()) {
            it = pixmaps.emplace(picture, PixmapOf(picture, density)).first;
        }
        return it->second;
    };

    std::array<QWidget*, ControlCount> widgets{};
    for (std::size_t row = 0; row < design.controls.size(); ++row) {
        const ControlDesign& c = design.controls[row];
        const Shown shown = ShownOf(c, state);
        QWidget* parent =
            c.parent == WindowParent ? &window : widgets[static_cast<std::size_t>(c.parent)];
        QWidget* widget = nullptr;
        switch (c.Kind()) {
        case ControlKind::PictureBox:
            widget = PictureLabel(shown, pixmapOf(shown.box.picture), parent);
            break;
        case ControlKind::Label:
            widget = TextLabel(c, shown, parent);
            break;
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(FromUtf8(shown.text), parent);
            edit->setAlignment(Qt::AlignCenter);
            widget = edit;
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new QPushButton(FromUtf8(c.caption), parent);
            if (c.background) {
                QPalette pal = button->palette();
                pal.setColor(QPalette::Button, ToQColor(*c.background));
                button->setPalette(pal);
            }
            widget = button;
            break;
        }
        case ControlKind::Timer: {
            auto* timer = new QTimer(&window);
            timer->setInterval(static_cast<int>(c.interval));
            if (shown.interval != 0) {
                timer->start(static_cast<int>(shown.interval));
            }
            continue;
        }
        }
        widgets[row] = widget;
        // A box inside a picture box lies inside its one-pixel frame.
        const PixelRect r = c.rect.Pixels();
        const int inset = c.parent == WindowParent ? 0 : 1;
        widget->setGeometry(r.left + inset, r.top + inset, r.width, r.height);
        if (!c.font.IsDefault()) {
            widget->setFont(FontOf(c.font, family));
        }
        if (!shown.box.visible) {
            widget->hide();
        }
    }
    window.show();
    return QApplication::exec();
}
