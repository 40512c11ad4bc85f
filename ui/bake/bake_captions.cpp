// Build step: builds the game window on an offscreen screen, lets each label with a fixed caption
// and each push button with a caption in the design face draw itself exactly as it does in the
// game, and writes what they drew as C++ arrays for baked_caption.h: the ink of a label (the pixels
// that are not its background), the whole of a button. The build runs it with the rendering
// settings pinned (fonts.conf beside this file), so that what it draws does not depend on the
// desktop settings of whoever builds the game.
//
// Usage: norvane-bake-captions OUTPUT.cpp
#include "baked_caption.h"
#include "command_button.h"
#include "form_design.h"
#include "main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <vector>

namespace {

class SilentBeeper final : public norvane::ui::Beeper {
public:
    void Sound(norvane::Beep) override {}
};

QByteArray CString(const QString& s) {
    QByteArray out = "\"";
    for (const char ch : s.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Octal escapes: a hexadecimal one would swallow a following hex digit.
            out += '\\' + QByteArray::number(byte, 8).rightJustified(3, '0');
        } else {
            out += ch;
        }
    }
    return out + '"';
}

// Appends the C++ for what `widget` draws now to `arrays` and `table`; `id` names its arrays.
void Bake(QWidget* widget, const QByteArray& id, QByteArray& arrays, QByteArray& table) {
    auto* label = qobject_cast<QLabel*>(widget);
    auto* button = qobject_cast<norvane::ui::CommandButton*>(widget);
    // A label on its own background, which it fills itself; a button on nothing, so that what it
    // leaves undrawn (its rounded corners) stays transparent.
    QImage image(widget->size(),
                 label ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(label ? widget->palette().color(QPalette::Window) : QColor(Qt::transparent));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Of a label only the ink is kept, of a button all.
    QRect kept = image.rect();
    if (label) {
        const QRgb background = widget->palette().color(QPalette::Window).rgb();
        kept = QRect();
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (line[x] != background) {
                    kept |= QRect(x, y, 1, 1);
                }
            }
        }
        if (kept.isEmpty()) {
            return; // nothing drawn: the label draws itself, which costs nothing either
        }
    }
    const auto hex = [](quint32 v) { return QByteArray::number(v, 16).prepend("0x"); };
    const auto number = [](qint64 v) { return QByteArray::number(v); };
    arrays += "\nalignas(16) const std::uint32_t " + id + "Pixels[] = {";
    int n = 0;
    for (int y = kept.top(); y <= kept.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = kept.left(); x <= kept.right(); ++x, ++n) {
            arrays += (n % 8 == 0 ? "\n    " : " ") + hex(line[x]) + ",";
        }
    }
    arrays += "\n};\nconst QRgb " + id + "Palette[] = {";
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QColor colour = widget->palette().color(static_cast<QPalette::ColorRole>(role));
        arrays += (role % 6 == 0 ? "\n    " : " ") + hex(colour.rgba()) + ",";
    }
    arrays += "\n};\n";
    const unsigned roles = label ? (1U << QPalette::Window | 1U << QPalette::WindowText)
                                 : (1U << QPalette::NColorRoles) - 1;
    table += "    {" + CString(widget->objectName()) + ",\n     " +
             CString(label ? label->text() : button->text()) + ",\n     " +
             CString(widget->font().toString()) + ",\n     " + number(widget->width()) + ", " +
             number(widget->height()) + ", " + hex(label ? 0U : button->StyleState()) + ", " + id +
             "Palette, " + hex(roles) + ", " + number(kept.x()) + ", " + number(kept.y()) + ", " +
             number(kept.width()) + ", " + number(kept.height()) + ", " +
             (label ? "false" : "true") + ", " + id + "Pixels},\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    SilentBeeper beeper;
    norvane::ui::MainWindow window(beeper);

    // Only what is set in the compiled-in face: the look of the default font depends on the
    // faces of the machine the game runs on.
    std::vector<QWidget*> labels;
    std::vector<QWidget*> buttons;
    for (const norvane::ui::ControlDesign& c : norvane::ui::Form1Design.controls) {
        const bool label = c.kind == norvane::ui::ControlKind::Label;
        const bool button = c.kind == norvane::ui::ControlKind::CommandButton;
        if (!(label || button) || c.caption.empty() || c.font.IsDefault()) {
            continue;
        }
        const QString name =
            QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()));
        QWidget* widget = window.findChild<QWidget*>(name);
        if (widget == nullptr ||
            (label ? qobject_cast<QLabel*>(widget) == nullptr
                   : qobject_cast<norvane::ui::CommandButton*>(widget) == nullptr)) {
            std::fprintf(stderr, "no control %s of its kind in the window\n", qPrintable(name));
            return 1;
        }
        (label ? labels : buttons).push_back(widget);
    }

    // The window draws its first frame before or after the desktop makes it the active window.
    // Buttons are drawn differently in the two, labels alike.
    QByteArray arrays;
    QByteArray table;
    for (QWidget* widget : labels) {
        Bake(widget, widget->objectName().toLatin1(), arrays, table);
    }
    for (QWidget* widget : buttons) {
        Bake(widget, widget->objectName().toLatin1(), arrays, table);
    }
    window.show();
    window.activateWindow();
    QDeadlineTimer deadline(5000);
    while (!window.isActiveWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!window.isActiveWindow()) {
        std::fprintf(stderr, "the window never became active\n");
        return 1;
    }
    for (QWidget* widget : buttons) {
        Bake(widget, widget->objectName().toLatin1() + "Active", arrays, table);
    }

    const QByteArray out =
        "// Generated by norvane-bake-captions from the window's own labels and buttons; do not "
        "edit.\n"
        "#include \"caption_table.h\"\n\n"
        "namespace norvane::ui::baked {\nnamespace {\n" +
        arrays + "\nconst BakedCaption Table[] = {\n" + table +
        "};\n\n} // namespace\n\n"
        "std::span<const BakedCaption> Captions() {\n    return Table;\n}\n\n"
        "} // namespace norvane::ui::baked\n";
    QSaveFile save(QString::fromLocal8Bit(argv[1]));
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
