// The captions drawn when the program was built: every fixed caption in the compiled-in face has
// one, the window shows them, and they are pixel for pixel what the control draws by itself. Any
// difference in what the control shows makes it draw itself again.
#include "baked_caption.h"
#include "caption_table.h"
#include "command_button.h"
#include "window_fixture.h"

#include <QImage>
#include <QTest>

namespace norvane::ui::test {

namespace {

// Grabbing the widget makes it paint, and that paint is when the control records whether it used a
// baked caption. Converting to RGB32 lets two grabs be compared pixel for pixel with ==.
QImage Drawn(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each value is stored as an int in a data row and read back in changesAreDrawnByTheControl.
enum Change { NewText, NewColour, NewFont, NewSize, Pressed, Focused };

// Anything that is not a CaptionLabel is treated as a CommandButton. Every caller passes a label
// or a command button.
bool ShowedBaked(const QWidget* widget) {
    if (const auto* label = qobject_cast<const CaptionLabel*>(widget)) {
        return label->ShowedBakedCaption();
    }
    return qobject_cast<const CommandButton*>(widget)->ShowedBakedCaption();
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    // The baked table is installed before the window is built, so each control starts with its
    // baked caption. cleanup destroys the window first and then clears the table.
    void init() {
        UseBakedCaptions(baked::Captions());
        w = std::make_unique<ShownWindow>();
    }
    void cleanup() {
        w.reset();
        UseBakedCaptions({});
    }

    void everyFixedCaptionInTheFaceIsBaked() {
        for (const ControlDesign& c : Form1Design.controls) {
            const bool captioned =
                c.kind == ControlKind::Label || c.kind == ControlKind::CommandButton;
            // Only labels and command buttons that have a caption and a non-default font are
            // expected to have a baked caption.
            if (!captioned || c.caption.empty() || c.font.IsDefault()) {
                continue;
            }
            QWidget* widget = w->Find(std::string(c.name).c_str());
            // The image is thrown away; the grab is only there to make the widget paint before it
            // is asked what it showed.
            Drawn(widget);
            QVERIFY2(ShowedBaked(widget), std::string(c.name).c_str());
        }
    }

    void bakedPixelsAreWhatTheControlDraws() {
        for (const BakedCaption& c : baked::Captions()) {
            QWidget* widget = w->Find(c.name);
            // The table is installed again for each caption because the step below clears it.
            UseBakedCaptions(baked::Captions());
            const QImage baked = Drawn(widget);
            QVERIFY2(ShowedBaked(widget), c.name);
            // With an empty table the same widget, unchanged, must draw itself, and its pixels
            // must equal the baked ones.
            UseBakedCaptions({});
            const QImage drawn = Drawn(widget);
            QVERIFY2(!ShowedBaked(widget), c.name);
            QVERIFY2(baked == drawn, c.name);
        }
    }

    // Whatever differs from what was drawn at build time is drawn anew, and correctly.
    void changesAreDrawnByTheControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("change");
        const auto row = [](const char* tag, const char* name, Change change) {
            QTest::newRow(tag) << QString::fromLatin1(name) << int(change);
        };
        row("label text", "Label2", NewText);
        row("label colour", "Label8", NewColour);
        row("label font", "Label7", NewFont);
        row("label size", "Label12", NewSize);
        row("button text", "Command2", NewText);
        row("button pressed", "Command1", Pressed);
        row("button focused", "Command1", Focused);
    }
    void changesAreDrawnByTheControl() {
        QFETCH(QString, name);
        QFETCH(int, change);
        QWidget* widget = w->Find(qPrintable(name));
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QPushButton*>(widget);
        // Each change makes the control's look differ from what was baked. The control must notice
        // this and draw itself.
        switch (change) {
        case NewText:
            if (label != nullptr) {
                label->setText(QStringLiteral("別の字"));
            } else {
                button->setText(QStringLiteral("別の字"));
            }
            break;
        case NewColour: {
            QPalette pal = widget->palette();
            pal.setColor(QPalette::WindowText, Qt::blue);
            widget->setPalette(pal);
            break;
        }
        case NewFont: {
            QFont font = widget->font();
            font.setPixelSize(font.pixelSize() + 1);
            widget->setFont(font);
            break;
        }
        case NewSize:
            widget->resize(widget->width() + 1, widget->height());
            break;
        case Pressed:
            button->setDown(true);
            break;
        case Focused:
            // The window is activated first so that it can take focus. Focus arrives through the
            // event loop, so QTRY_VERIFY polls until it does.
            w->window->activateWindow();
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());
            break;
        }
        const QImage shown = Drawn(widget);
        QVERIFY(!ShowedBaked(widget));
        // Clearing the table forces the control to draw itself from scratch; the earlier grab must
        // match that drawing exactly.
        UseBakedCaptions({});
        QCOMPARE(shown, Drawn(widget));
    }

private:
    std::unique_ptr<ShownWindow> w;
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::CaptionsTest)
#include "captions_test.moc"
