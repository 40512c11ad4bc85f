// The built window against its design: geometry, stacking, focus, fonts, labels, colours on
// screen and the names assistive technology reads.
#include "fonts.h"
#include "form_design.h"
#include "light_theme.h"
#include "norvane/assets.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTextLayout>
#include <QTimer>

namespace norvane::ui::test {
namespace {

// Asks Qt's accessibility layer for the widget's interface and reads its Name text; a widget with
// no interface gives an empty string, so the comparison fails instead of dereferencing null.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a == nullptr ? QString() : a->text(QAccessible::Name);
}

// What a picture shows, as a short digest of its design drawing's grey levels (the pictures are
// grey only), row by row.
QString Fingerprint(Picture picture) {
    // Only the red channel is read below; for grey pixels red, green and blue are equal, so one
    // byte per pixel describes the whole drawing.
    const QImage image = assets::Drawing(picture);
    QByteArray grey;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Bytes are appended row by row, top to bottom and left to right, so the same drawing
            // always hashes to the same digest.
            grey.append(static_cast<char>(qRed(image.pixel(x, y))));
        }
    }
    // Keeps the first 12 hex characters (6 bytes) of the SHA-1, the same length as the digests
    // written in bankNamesSayTheKanjiTheirPicturesShow_data.
    return QString::fromLatin1(
        QCryptographicHash::hash(grey, QCryptographicHash::Sha1).toHex().left(12));
}

// Two-colour constructor: button grey 60, window grey 35; the text roles are made light. Shadow is
// set near white (240) on purpose, so a window that took this palette would draw light frames,
// which staysLightOnADarkDesktop checks against.
QPalette DarkPalette() {
    QPalette dark(QColor(60, 60, 60), QColor(35, 35, 35));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, QColor(240, 240, 240));
    return dark;
}

// A style whose own colours are dark, as Adwaita-Dark's are.
class DarkStyle final : public QProxyStyle {
public:
    // Wraps Fusion by its factory key and changes only standardPalette, so everything else is
    // drawn as Fusion draws it.
    explicit DarkStyle(QPalette dark) : QProxyStyle(QStringLiteral("Fusion")), m_dark(dark) {}
    QPalette standardPalette() const override { return m_dark; }

private:
    // The palette that standardPalette hands back unchanged.
    QPalette m_dark;
};

} // namespace

// init builds a fresh ShownWindow before each test function and cleanup destroys it, so a click or
// set-up in one test never carries over into the next.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;

private slots:
    // Runs before every test function, and before every data row of a data-driven one.
    void init() { w = std::make_unique<ShownWindow>(); }
    // Destroys the window after each test; staysLightOnADarkDesktop also resets and rebuilds it in
    // the middle of a test.
    void cleanup() { w.reset(); }

    // Inside another widget the window has no window of the window system to take its keys
    // from, and is shown all the same.
    void showsInsideAnotherWidget() {
        // Local beeper; it outlives the window, because outer is declared after it and destroys
        // its child first.
        CountingBeeper beeper;
        QWidget outer;
        // outer becomes the parent and owns the window, deleting it when outer goes out of scope,
        // so the raw pointer is never deleted here.
        const auto* window = new MainWindow(beeper, TheAccess(), Fonts().designFace, &outer);
        outer.show();
        // The child is only checked once outer is exposed; a child widget shows together with its
        // shown parent.
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        QVERIFY(window->isVisible());
    }

    // Size, minimum and maximum all equal means the window cannot be resized.
    void windowFrame() {
        QCOMPARE(w->window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(w->window->windowTitle(), QStringLiteral("Tovelinギャラリー　Norvane"));
        QCOMPARE(w->window->size(), QSize(681, 669));
        QCOMPARE(w->window->minimumSize(), QSize(681, 669));
        QCOMPARE(w->window->maximumSize(), QSize(681, 669));
    }

    // Every control at its designed place, children relative to their parent's interior, which
    // starts inside the one-pixel frame of a picture box.
    void geometryOfEveryControl() {
        // Counts the controls actually checked, so a loop that silently skipped widgets, or a
        // design that gained or lost a control, fails the final count.
        int checked = 0;
        for (const ControlDesign& c : Form1Design.controls) {
            // Timers have no widget to find or place.
            if (c.Kind() == ControlKind::Timer) {
                continue;
            }
            auto* widget = w->window->findChild<QWidget*>(ControlName(c));
            QVERIFY2(widget != nullptr, qPrintable(ControlName(c)));
            const PixelRect r = c.rect.Pixels();
            QRect expected(r.left, r.top, r.width, r.height);
            QWidget* parent = w->window.get();
            // A control inside another control: e.g. a design rect at (0, 0) inside a picture box
            // is expected at (1, 1), just inside its one-pixel frame.
            if (c.parent != WindowParent) {
                parent =
                    w->window->findChild<QWidget*>(ControlName(Form1Design.controls[c.parent]));
                expected.translate(1, 1);
            }
            QCOMPARE(widget->parentWidget(), parent);
            QCOMPARE(widget->geometry(), expected);
            // The design has no hidden controls at start-up; any invisible one is named in the
            // failure message.
            QVERIFY2(widget->isVisible(), qPrintable(ControlName(c)));
            ++checked;
        }
        // 220 is the number of non-timer controls in Form1Design.
        QCOMPARE(checked, 220);
    }

    // What the player sees at a point where controls overlap.
    void stacking_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("answerShown");
        QTest::addColumn<QString>("top");
        // Turns each row into a tag, the window point to test, whether overlays stay visible, and
        // the objectName expected on top.
        const auto row = [](const char* tag, QPoint p, bool shown, const char* top) {
            QTest::newRow(tag) << p << shown << QString::fromLatin1(top);
        };
        // x=63 and x=64 straddle the boundary: cell 1 starts on column 64 and covers cell 0 there.
        row("cell 1 over cell 0 on their shared column", {64, 44}, false, "Picture1(1)");
        row("cell 0 left of the shared column", {63, 44}, false, "Picture1(0)");
        row("cell 9 over cell 0 on their shared row", {44, 64}, false, "Picture1(9)");
        // Column 64 is cell 1's frame; 65 is its first interior column, where the overlay starts.
        row("overlay 1 inside the frame of cell 1", {65, 44}, true, "Picture3(1)");
        row("overlay over its cell", {44, 44}, true, "Picture3(0)");
        row("inner vertical bar over cell 2", {144, 44}, false, "Picture5(0)");
        // The inner bar spans columns 144 to 152 over cells 2 and 3; at 153 cell 3 is uncovered
        // again.
        row("inner vertical bar over cell 3", {152, 44}, false, "Picture5(0)");
        row("cell 3 right of the bar", {153, 44}, false, "Picture1(3)");
        row("horizontal bar over vertical bar", {148, 20}, false, "Picture6(0)");
        row("top bar reaches into the left bar", {24, 20}, false, "Picture6(0)");
        row("horizontal bar over cell 18", {44, 144}, false, "Picture6(1)");
        row("Text1 over Label1", {450, 60}, false, "Text1");
        row("Label1 around Text1", {420, 60}, false, "Label1");
        row("Text2 over Label4", {512, 124}, false, "Text2");
        row("Command2 over the end of Label4", {565, 125}, false, "Command2");
        row("Command3 over the end of Label1", {525, 55}, false, "Command3");
        row("Command4 over the end of Label1", {525, 75}, false, "Command4");
        row("palette tile 1 over tile 0", {64, 460}, false, "Picture2(1)");
        row("Picture9 over Picture7(0)", {488, 460}, false, "Picture9");
        row("Picture7(1) over Picture7(0)", {496, 460}, false, "Picture7(1)");
        row("Picture8(0) over Picture7(8)", {560, 460}, false, "Picture8(0)");
        row("selection display over Label5", {430, 440}, false, "Picture2(9)");
    }
    // childAt returns the topmost visible descendant at the point, so both stacking order and
    // visibility decide the answer.
    void stacking() {
        QFETCH(QPoint, point);
        QFETCH(bool, answerShown);
        QFETCH(QString, top);
        if (!answerShown) {
            w->Click("Command2"); // hides the overlays without laying out a problem
        }
        QWidget* shown = w->window->childAt(point);
        // A null answer would mean nothing is drawn at the point, not even the window's own child.
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->objectName(), top);
    }

    // Tab walks the controls by their tab indices; labels never take the focus.
    void tabOrder() {
        // Pairs of tab index and name; sorting orders by tab index first and only falls back to
        // the name when two indices tie.
        std::vector<std::pair<int, QString>> designed;
        for (const ControlDesign& c : Form1Design.controls) {
            if (c.Kind() != ControlKind::Timer && c.Kind() != ControlKind::Label) {
                designed.emplace_back(c.tabIndex, ControlName(c));
            }
        }
        std::sort(designed.begin(), designed.end());

        // The focus chain is circular, so the walk starts at Picture1(0) and stops on returning to
        // it.
        QWidget* first = w->Find("Picture1", 0);
        QStringList chain;
        QWidget* next = first;
        do {
            // Only widgets that accept Tab focus are recorded, so containers and labels in the
            // chain do not appear.
            if (next->focusPolicy() & Qt::TabFocus) {
                chain << next->objectName();
            }
            next = next->nextInFocusChain();
        } while (next != first);
        QStringList expected;
        for (const auto& [tab, name] : designed) {
            expected << name;
        }
        QCOMPARE(chain, expected);

        // Every label, checked by name, refuses focus entirely, not just tab focus.
        for (const ControlDesign& c : Form1Design.controls) {
            if (c.Kind() == ControlKind::Label) {
                QCOMPARE(w->Find(std::string(c.name).c_str())->focusPolicy(), Qt::NoFocus);
            }
        }
    }

    // The focus widget is only reported for an active window, hence activation and the wait before
    // the first comparison.
    void focusStartsOnTheFirstCellAndTabMoves() {
        w->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w->window.get()));
        QCOMPARE(QApplication::focusWidget(), w->Find("Picture1", 0));
        // Tab indices 1 and 2.
        QTest::keyClick(w->window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Find("Command1"));
        QTest::keyClick(w->window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Find("Picture2", 0));
    }

    void fonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // bold and italic default to false, so most rows give only the name and the pixel size.
        const auto row = [](const char* n, int px, bool bold = false, bool italic = false) {
            QTest::newRow(n) << QString::fromLatin1(n) << px << bold << italic;
        };
        row("Text1", 19);
        row("Text2", 15);
        row("Text3", 24, true);
        row("Command1", 15);
        row("Command2", 15);
        row("Label1", 21);
        row("Label3", 15, true);
        row("Label6", 19, true);
        row("Label7", 21);
        row("Label8", 24);
        row("Label9", 19, false, true);
        row("Label13", 15);
    }
    void fonts() {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QFont font = w->Find(qPrintable(name))->font();
        // The design face where it is installed; elsewhere the stand-in compiled into the game.
        const QString design = QStringLiteral("ＭＳ Ｐゴシック");
        // Chooses the expected family by whether the design face is installed on the machine
        // running the test.
        const QString expected = QFontDatabase::families().contains(design)
                                     ? design
                                     : QString::fromLatin1(StandInFamily);
        QCOMPARE(font.family(), expected);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        // The toolkit draws with that very face, not one it substituted.
        QCOMPARE(QFontInfo(font).family(), expected);
    }

    // QApplication::font(widget) is the application's font for that widget's class, so these
    // buttons carry no font of their own.
    void stepButtonsKeepTheDefaultFont() {
        QCOMPARE(w->Find("Command3")->font(), QApplication::font(w->Find("Command3")));
        QCOMPARE(w->Find("Command4")->font(), QApplication::font(w->Find("Command4")));
    }

    // Checks each label's caption, background fill and word wrap against the design. Only the
    // horizontal alignment bits are compared; the vertical alignment is left out.
    void labels() {
        for (const ControlDesign& c : Form1Design.controls) {
            if (c.Kind() != ControlKind::Label) {
                continue;
            }
            auto* label = w->Find<QLabel>(std::string(c.name).c_str());
            QCOMPARE(label->text(), FromUtf8(c.caption));
            QVERIFY(label->autoFillBackground());
            QVERIFY(label->wordWrap());
            // Centre in the design maps to AlignHCenter, every other value to AlignLeft.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                     c.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
        }
    }

    // The spaces after the title leave no room for "ルール" on the first line of the rules.
    void rulesStartOnTheSecondLine() {
        // Re-runs the label's word wrapping with QTextLayout at the label's contents width, so
        // that the line breaks can be inspected one by one.
        auto* label = w->Find<QLabel>("Label6");
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<QTextLine> lines;
        // createLine returns an invalid line once the whole text has been laid out, which ends the
        // loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            lines.push_back(line);
        }
        layout.endLayout();
        // indexOf gives -1 when the word is missing, which can never equal a line start, so the
        // check fails.
        const int rules = static_cast<int>(label->text().indexOf(QStringLiteral("ルール")));
        QVERIFY(lines.size() >= 2);
        // The second line must begin exactly at the word, so nothing before it wraps onto that
        // line.
        QCOMPARE(lines[1].textStart(), rules);
        // The bottom of the last line must fit inside the label's height, so no text is clipped
        // off.
        QVERIFY(lines.back().y() + lines.back().height() <= label->height());
    }

    // Sample pixels of the grabbed window: the painted colours, not just the widget properties.
    void coloursOnScreen_data() {
        // setUp selects whether Command1 is clicked before the grab.
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        // Lavender is the fill expected in several places below.
        const QColor lavender(192, 192, 255);
        const auto row = [](const char* tag, bool setUp, QPoint p, QColor c) {
            QTest::newRow(tag) << setUp << p << c;
        };
        row("selection display", false, {436, 470}, lavender);
        row("status label", false, {420, 190}, lavender);
        row("title label", false, {420, 12}, QColor(192, 192, 0));
        row("gallery label", false, {84, 530}, QColor(192, 192, 0));
        row("rules label", false, {640, 605}, QColor(192, 255, 192));
        row("empty cell after set-up", true, {128, 44}, QColor(192, 192, 192));
        row("vertical bar after set-up", true, {148, 200}, lavender);
        row("horizontal bar after set-up", true, {200, 148}, lavender);
        // x=104 lies on the frame between cells; an invalid QColor means "the window's own Shadow
        // colour", resolved in coloursOnScreen.
        row("frame between two empty cells", true, {144 - 40, 44}, QColor());
    }
    void coloursOnScreen() {
        QFETCH(bool, setUp);
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        if (setUp) {
            w->Click("Command1");
        }
        // grab renders the window with all its children, so the pixels are what is painted,
        // overlaps included.
        const QImage image = w->window->grab().toImage();
        const QColor expected =
            colour.isValid() ? colour : w->window->palette().color(QPalette::Shadow);
        // Comparing name() (#rrggbb) ignores alpha.
        QCOMPARE(image.pixelColor(point).name(), expected.name());
    }

    // A dark desktop scheme, or a style whose own colours are dark, leaves the window as on a
    // light desktop: the design's fixed text colours were chosen for a light window, and the
    // frames between grey cells stay dark. So does a scheme that turns dark while the game runs.
    void staysLightOnADarkDesktop_data() {
        QTest::addColumn<bool>("darkStyle");
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("dark colour scheme") << false << false;
        QTest::newRow("dark style") << true << false;
        QTest::newRow("colour scheme turning dark") << false << true;
    }
    void staysLightOnADarkDesktop() {
        QFETCH(bool, darkStyle);
        QFETCH(bool, whileOpen);
        // For the rows that are not whileOpen, the window is destroyed first, so the new one is
        // built under the dark desktop; whileOpen keeps it, so the change reaches a window that is
        // already open.
        if (!whileOpen) {
            w.reset();
        }
        const QPalette dark = DarkPalette();
        const QPalette desktop = QApplication::palette();
        // The style is saved by name and restored through the factory.
        const QString desktopStyle = QApplication::style()->name();
        QApplication::setPalette(dark);
        if (darkStyle) {
            QApplication::setStyle(new DarkStyle(dark)); // the application takes it over
            // After this, the application style's standard palette must be light, as the next
            // check requires.
            UseLightStyle();
            QVERIFY(QApplication::style()->standardPalette().color(QPalette::Window).lightness() >
                    200);
        }
        // The guard runs at scope exit, even when a QVERIFY returns early, so later tests get back
        // the desktop's palette and style.
        const auto restore = qScopeGuard([&] {
            if (darkStyle) {
                QApplication::setStyle(desktopStyle);
            }
            QApplication::setPalette(desktop);
        });
        if (!whileOpen) {
            w = std::make_unique<ShownWindow>();
        }

        // Set-up gives empty grey cells, whose frame is sampled below.
        w->Click("Command1");
        const QImage image = w->window->grab().toImage();
        const auto lightness = [&](QPoint p) { return image.pixelColor(p).lightness(); };
        QVERIFY2(lightness({2, 2}) > 200, "the window's background is dark");
        // DarkPalette's Shadow is 240, so a frame below 128 shows the window kept its own shadow
        // colour.
        QVERIFY2(lightness({144 - 40, 44}) < 128, "the frame between two empty cells is light");
        QVERIFY2(w->Find<QLineEdit>("Text1")->palette().color(QPalette::Base).lightness() > 200,
                 "the text boxes are dark");
        QVERIFY2(w->Find<QLabel>("Label11")->palette().color(QPalette::Window).lightness() > 200,
                 "the contact line's background is dark");
        // (width/2, 8) lies on the face above the centred caption.
        const QImage button = w->Find("Command2")->grab().toImage();
        QVERIFY2(button.pixelColor(button.width() / 2, 8).lightness() > 150,
                 "the style draws a dark button face");
    }

    // Every kind of control draws light on the desktop this runs on: here without a desktop
    // theme, and in ui.window_test.dark_gtk_theme under Qt's GTK 3 theme with a dark GTK theme,
    // where Qt's own standard palette (Fusion's) is dark. Each row checks the roles the control
    // fills and writes with, and a pixel where its background shows (a negative coordinate counts
    // from the right or bottom edge).
    void eachControlIsLight_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("foreground");
        QTest::addColumn<QPoint>("point");
        // Roles are carried as ints in the data and cast back with role() in the test.
        const auto row = [](const char* tag, const char* name, int index, QPalette::ColorRole back,
                            QPalette::ColorRole fore, QPoint point) {
            QTest::newRow(tag) << QString::fromLatin1(name) << index << static_cast<int>(back)
                               << static_cast<int>(fore) << point;
        };
        row("window", "Form1", NoIndex, QPalette::Window, QPalette::WindowText, {2, 2});
        row("problem number box", "Text1", NoIndex, QPalette::Base, QPalette::Text, {-5, 5});
        row("mistake box", "Text2", NoIndex, QPalette::Base, QPalette::Text, {-5, 5});
        row("clock box", "Text3", NoIndex, QPalette::Base, QPalette::Text, {-5, 5});
        row("answer button", "Command2", NoIndex, QPalette::Button, QPalette::ButtonText, {-8, 8});
        row("step button", "Command3", NoIndex, QPalette::Button, QPalette::ButtonText, {4, -5});
        row("label", "Label7", NoIndex, QPalette::Window, QPalette::WindowText, {2, 2});
        // NoRole as foreground skips the text check, since this label sets its own text colour.
        row("label with its own text colour", "Label11", NoIndex, QPalette::Window,
            QPalette::NoRole, {-3, -3});
        // The frame of a picture box is drawn in the shadow colour: dark on a light window.
        row("board cell", "Picture1", 2, QPalette::Window, QPalette::Shadow, {-10, 10});
    }
    void eachControlIsLight() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, background);
        QFETCH(int, foreground);
        QFETCH(QPoint, point);
        // In the dark-desktop run the desktop palette must really be dark first; otherwise every
        // check below would pass trivially.
        if (qEnvironmentVariableIsSet("NORVANE_TEST_DARK_DESKTOP")) {
            QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 128,
                     "the desktop theme of this run is not dark (qt6-gtk-platformtheme missing?)");
        }
        QWidget* control =
            name == QStringLiteral("Form1") ? w->window.get() : w->Find(qPrintable(name), index);
        const QPalette& palette = control->palette();
        const auto role = [](int r) { return static_cast<QPalette::ColorRole>(r); };
        QVERIFY2(palette.color(role(background)).lightness() > 200,
                 qPrintable(
                     QStringLiteral("background %1").arg(palette.color(role(background)).name())));
        // Skipped for NoRole rows, whose text colour is not taken from a palette role.
        if (foreground != QPalette::NoRole) {
            QVERIFY2(
                palette.color(role(foreground)).lightness() < 128,
                qPrintable(
                    QStringLiteral("foreground %1").arg(palette.color(role(foreground)).name())));
        }
        const QImage image = control->grab().toImage();
        // Negative coordinates count from the far edge: {-5, 5} on an image 100 wide gives (95,
        // 5).
        const QPoint at(point.x() < 0 ? image.width() + point.x() : point.x(),
                        point.y() < 0 ? image.height() + point.y() : point.y());
        const QColor shown = image.pixelColor(at);
        QVERIFY2(
            shown.lightness() > 200,
            qPrintable(
                QStringLiteral("%1 shown at (%2, %3)").arg(shown.name()).arg(at.x()).arg(at.y())));
    }

    // The light palette the window falls back on is Qt's own standard light palette, colour for
    // colour, wherever Qt still gives that (a desktop theme that is not dark).
    void standardLightPaletteIsQtsOwn() {
        // The factory hands ownership of the style to the caller, held here by unique_ptr.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette qt = fusion->standardPalette();
        // Only a light standard palette can be compared with the fallback.
        if (qt.color(QPalette::Window).lightness() < 128) {
            QSKIP("Qt's standard palette is its dark one on this desktop");
        }
        const QPalette ours = StandardLightPalette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // Every role from 0 up to PlaceholderText, in all three colour groups.
            for (int r = 0; r <= QPalette::PlaceholderText; ++r) {
                const auto role = static_cast<QPalette::ColorRole>(r);
                // HexArgb keeps alpha, so transparency must match too.
                QCOMPARE(ours.color(group, role).name(QColor::HexArgb),
                         qt.color(group, role).name(QColor::HexArgb));
            }
        }
    }

    // Before set-up, cell (44, 44) shows the window's own background colour.
    void boardBeforeSetUpShowsTheDefaultBackground() {
        const QImage image = w->window->grab().toImage();
        QCOMPARE(image.pixelColor(44, 44).name(),
                 w->window->palette().color(QPalette::Window).name());
    }

    // The olive face of Command1 shows under every style, also those that ignore the palette.
    void setProblemButtonIsOliveInEveryStyle_data() {
        // One row for each style the factory offers on this machine, so the rows differ from one
        // machine to another.
        QTest::addColumn<QString>("style");
        for (const QString& key : QStyleFactory::keys()) {
            QTest::newRow(qPrintable(key)) << key;
        }
    }
    void setProblemButtonIsOliveInEveryStyle() {
        QFETCH(QString, style);
        // The style is owned here and must be detached from the button before it is destroyed at
        // the end of the function.
        std::unique_ptr<QStyle> s(QStyleFactory::create(style));
        QWidget* button = w->Find("Command1");
        button->setStyle(s.get());
        const QImage image = button->grab().toImage();
        // nullptr puts the button back on the application's style.
        button->setStyle(nullptr);
        // Above the centred caption: inside the face, whatever frame the style draws.
        QCOMPARE(image.pixelColor(button->width() / 2, 8).name(), QColor(128, 128, 0).name());
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QString>("accessible");
        const auto row = [](const char* tag, const char* n, int i, bool setUp, const char* a) {
            QTest::newRow(tag) << QString::fromLatin1(n) << i << setUp << QString::fromUtf8(a);
        };
        // Indices run row by row, nine cells to a row: 2 is row 1, column 3; 10 is row 2, column
        // 2; 80 = 8×9 + 8 is row 9, column 9.
        row("empty cell", "Picture1", 2, true, "盤 1行目 3列目：空き");
        row("given cell", "Picture1", 0, true, "盤 1行目 1列目：5番の之");
        row("cell before set-up", "Picture1", 80, false, "盤 9行目 9列目：空き");
        row("overlay before set-up", "Picture3", 10, false, "2行目 2列目の答えの覆い");
        row("hidden overlay after set-up", "Picture3", 2, true, "1行目 3列目の答えの覆い");
        row("palette tile", "Picture2", 0, false, "漢字の札 1番の學");
        row("selection display", "Picture2", 9, false, "選択した漢字：なし（1〜9のキーで選ぶ）");
        row("bank", "Picture8", 8, false, "問題2の漢字 9番の師");
        row("problem number", "Text1", NoIndex, false, "問題番号（1〜100）");
        row("mistakes", "Text2", NoIndex, false, "お手つき回数（10回まで）");
        row("time", "Text3", NoIndex, false, "経過時間");
        row("set-up button", "Command1", NoIndex, false, "問題セット");
        row("step up", "Command3", NoIndex, false, "問題番号を1つ増やす（100まで）");
        row("answer button", "Command2", NoIndex, false, "解答を見る（表示 OFF）");
        row("status label", "Label12", NoIndex, false, "ご意見ご感想はこちらまで");
    }
    void accessibleNames() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(bool, setUp);
        QFETCH(QString, accessible);
        // Set-up changes the given cells and hides the overlays, which their names report.
        if (setUp) {
            w->Click("Command1");
        }
        QCOMPARE(AccessibleName(w->Find(qPrintable(name), index)), accessible);
    }

    // A screen reader names each picture by the kanji it shows, after its place in the bank (the
    // palette tile, and digit key, that shows it). The digests stand for the drawings as committed,
    // each looked at on the contact sheet.
    void bankNamesSayTheKanjiTheirPicturesShow_data() {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("kanji");
        QTest::addColumn<QString>("drawing");
        // addRow builds the tag from the problem number and the kanji.
        const auto row = [](int problem, const char* kanji, const char* drawing) {
            QTest::addRow("problem %d %s", problem, kanji)
                << problem << QString::fromUtf8(kanji) << QString::fromLatin1(drawing);
        };
        row(1, "學", "a7a0729bdcb8");
        row(1, "而", "2d07938e7127");
        row(1, "時", "d1bccb0d72f1");
        row(1, "習", "4a4318b39295");
        row(1, "之", "f35519da3fdf");
        row(1, "不", "80ee1e55aa6d");
        row(1, "亦", "1f07db78601c");
        row(1, "説", "24b2dccacb1c");
        row(1, "乎", "1b510b8e7350");
        row(2, "温", "6777f3573006");
        row(2, "故", "8871d8e8e5db");
        row(2, "而", "784a4f35fc4f");
        row(2, "知", "7d1d98f13dce");
        row(2, "新", "f75c0cf2890c");
        row(2, "可", "8eacaf1ed045");
        row(2, "以", "721d83720abf");
        row(2, "爲", "85b07f1cfb0e");
        row(2, "師", "1cc5a9635207");
    }
    void bankNamesSayTheKanjiTheirPicturesShow() {
        QFETCH(int, problem);
        QFETCH(QString, kanji);
        QFETCH(QString, drawing);
        QStringList named;
        QStringList expected;
        // Searches the whole bank, Picture7 for problem 1 and Picture8 for problem 2, for the box
        // whose drawing has this digest.
        for (int k = 0; k < TileCount; ++k) {
            PictureBox* box = w->Box(problem == 1 ? "Picture7" : "Picture8", k);
            if (Fingerprint(box->PictureName()) == drawing) {
                named << AccessibleName(box);
                // Positions in the names are one-based: k=0 is "1番".
                expected
                    << QStringLiteral("問題%1の漢字 %2番の%3").arg(problem).arg(k + 1).arg(kanji);
            }
        }
        // Exactly one box may show the drawing, so a missing drawing or a duplicate fails here.
        QCOMPARE(named.size(), qsizetype(1));
        QCOMPARE(named, expected);
    }

    // Clicking Picture2(2), the third tile, must rename the display; 2 + 1 gives "3番".
    void selectionDisplayNameFollowsThePicture() {
        QWidget* display = w->Find("Picture2", 9);
        w->Click("Picture2", 2);
        QCOMPARE(AccessibleName(display), QStringLiteral("選択した漢字：3番の時"));
    }
};

} // namespace norvane::ui::test

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(norvane::ui::test::WindowTest)
#include "window_test.moc"
