// The design table against the layout it must describe: shape, stacking, the formulas of the
// arrays, tab indices, and the state it hands to the rules.
#include "binding.h"
#include "form_design.h"

#include <QTest>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

// Looks up a control by name, plus an index for arrays (NoIndex otherwise). A missing control
// stops the whole run, because every caller uses the returned reference directly.
const ControlDesign& Row(const char* name, int index = NoIndex) {
    const int row = FindRow(Form1Design, name, index);
    if (row < 0) {
        qFatal("no control %s(%d) in the design", name, index);
    }
    return Form1Design.controls[row];
}

} // namespace

class DesignTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlOnce() {
        std::map<std::string, int> perName;
        std::set<std::string> seen;
        for (const ControlDesign& c : Form1Design.controls) {
            // Object names must be unique across all rows, while perName counts how many members
            // each array has. For example, Picture1 has 81 board cells and Picture3 has 81
            // overlays, one for each cell.
            QVERIFY2(seen.insert(ObjectName(c)).second, ObjectName(c).c_str());
            ++perName[std::string(c.name)];
        }
        const std::map<std::string, int> expected = {
            {"Picture1", 81}, {"Picture2", 10}, {"Picture3", 81}, {"Picture4", 1}, {"Picture5", 4},
            {"Picture6", 4},  {"Picture7", 9},  {"Picture8", 9},  {"Picture9", 1}, {"Text1", 1},
            {"Text2", 1},     {"Text3", 1},     {"Command1", 1},  {"Command2", 1}, {"Command3", 1},
            {"Command4", 1},  {"Label1", 1},    {"Label2", 1},    {"Label3", 1},   {"Label4", 1},
            {"Label5", 1},    {"Label6", 1},    {"Label7", 1},    {"Label8", 1},   {"Label9", 1},
            {"Label10", 1},   {"Label11", 1},   {"Label12", 1},   {"Label13", 1},  {"Timer1", 1},
        };
        QVERIFY(perName == expected);
    }

    // Topmost first, as the layout lists them; the rows run the other way, in the order the window
    // creates the controls. Each overlay lies inside its cell, so only the window's own children
    // are compared here, and the overlays separately: each comes right after its cell.
    void stackingOrder() {
        std::vector<std::string> expected = {"Picture9"};
        const auto add = [&](const char* name, int from, int to) {
            for (int k = from; k >= to; --k) {
                expected.push_back(std::string(name) + "(" + std::to_string(k) + ")");
            }
        };
        // Arrays are listed from their highest index down. Picture1(0) and Picture2(0) to (3) sit
        // apart from the rest of their arrays, below Command2 and Command1.
        add("Picture8", 8, 0);
        add("Picture7", 8, 0);
        add("Picture6", 3, 0);
        add("Picture5", 3, 0);
        add("Picture2", 9, 4);
        add("Picture1", 80, 1);
        for (const char* n :
             {"Picture4", "Text3", "Text2", "Text1", "Command4", "Command3", "Command2"}) {
            expected.emplace_back(n);
        }
        add("Picture2", 3, 0);
        expected.emplace_back("Command1");
        expected.emplace_back("Picture1(0)");
        for (const char* n :
             {"Label13", "Label12", "Label11", "Label10", "Label9", "Label8", "Label7", "Label6",
              "Label5", "Label2", "Label4", "Label3", "Label1"}) {
            expected.emplace_back(n);
        }

        std::vector<std::string> actual;
        // The rows are walked backwards to turn creation order into topmost-first. The timer is
        // skipped because it has no place in the stacking, and only direct children of the window
        // are kept.
        for (auto c = Form1Design.controls.rbegin(); c != Form1Design.controls.rend(); ++c) {
            if (c->Kind() != ControlKind::Timer && c->parent == WindowParent) {
                actual.push_back(ObjectName(*c));
            }
        }
        QCOMPARE(actual, expected);

        // Each overlay's row comes immediately after its cell's row and is parented to that row.
        // It covers the whole 615×615 cell from its top-left corner.
        for (int i = 0; i < 81; ++i) {
            const int cell = FindRow(Form1Design, "Picture1", i);
            QCOMPARE(FindRow(Form1Design, "Picture3", i), cell + 1);
            const ControlDesign& overlay = Row("Picture3", i);
            QCOMPARE(overlay.parent, cell);
            QCOMPARE(overlay.rect, (TwipRect{0, 0, 615, 615}));
        }
    }

    void rectangles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("twips");
        const auto row = [](const char* n, int i, QRect r) {
            QTest::newRow(ObjectName(n, i).c_str()) << QString::fromLatin1(n) << i << r;
        };
        // Cell i lies in row i/9 and column i%9. For example, cell 27 is row 3, column 0, and its
        // top of 2280 equals the left edge of cell 3, so rows and columns share the same spacing.
        // The samples cover both ends of the array and a 3×3 box boundary.
        row("Picture1", 0, {360, 360, 615, 615});
        row("Picture1", 1, {960, 360, 615, 615});
        row("Picture1", 3, {2280, 360, 615, 615});
        row("Picture1", 40, {2880, 2880, 615, 615});
        row("Picture1", 80, {5400, 5400, 615, 615});
        row("Picture1", 27, {360, 2280, 615, 615});
        row("Picture2", 0, {360, 6600, 615, 615});
        // Tiles 0 to 8 step by 600: 360 + 8×600 = 5160. Tile 9 sits apart at 6240.
        row("Picture2", 8, {5160, 6600, 615, 615});
        row("Picture2", 9, {6240, 6600, 615, 615});
        row("Picture5", 0, {2160, 240, 135, 5895});
        row("Picture5", 3, {6000, 240, 135, 5895});
        row("Picture6", 2, {360, 4080, 5655, 135});
        row("Picture7", 0, {7320, 6840, 135, 135});
        // Picture7 steps by 120: 7320 + 8×120 = 8280. Picture8 does the same from 8400.
        row("Picture7", 8, {8280, 6840, 135, 135});
        row("Picture8", 0, {8400, 6840, 135, 135});
        row("Picture8", 8, {9360, 6840, 135, 135});
        row("Picture9", NoIndex, {7200, 6840, 135, 135});
        row("Picture4", NoIndex, {7320, 3840, 2055, 2895});
        row("Label13", NoIndex, {0, 9480, 9855, 495});
    }
    void rectangles() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QRect, twips);
        const TwipRect r = Row(qPrintable(name), index).rect;
        // The TwipRect is packed into a QRect only so that QCOMPARE can print both values on a
        // mismatch.
        QCOMPARE(QRect(r.left, r.top, r.width, r.height), twips);
    }

    void tabIndices_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("tab");
        const auto row = [](const char* n, int i, int tab) {
            QTest::newRow(ObjectName(n, i).c_str()) << QString::fromLatin1(n) << i << tab;
        };
        row("Picture1", 0, 0);
        row("Command1", NoIndex, 1);
        row("Picture2", 0, 2);
        row("Picture2", 3, 5);
        row("Label1", NoIndex, 6);
        row("Picture3", 0, 9);
        row("Text3", NoIndex, 18);
        row("Picture4", NoIndex, 22);
        row("Label13", NoIndex, 26);
        // From here on, each cell and its overlay take consecutive tab indices. For example,
        // Picture1(80) gets 27 + 2×79 = 185 and Picture3(80) gets 186. After that come Picture2 4
        // to 9 (187 to 192), Picture5 and Picture6 (193 to 200), Picture7 and Picture8 (201 to
        // 218), and finally Picture9 at 219.
        row("Picture1", 1, 27);
        row("Picture3", 1, 28);
        row("Picture1", 80, 185);
        row("Picture3", 80, 186);
        row("Picture2", 4, 187);
        row("Picture2", 9, 192);
        row("Picture5", 0, 193);
        row("Picture6", 3, 200);
        row("Picture7", 0, 201);
        row("Picture8", 8, 218);
        row("Picture9", NoIndex, 219);
    }
    void tabIndices() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, tab);
        QCOMPARE(Row(qPrintable(name), index).tabIndex, tab);
    }

    // The rules' initial state is the one the design describes: every control shows as designed.
    void designShowsTheInitialState() {
        // The state is built with the default background. ShownOf derives from that state what
        // each control shows, and it must equal what the design lists for the control.
        const FormState s = MakeFormState(DefaultBackground);
        for (const ControlDesign& c : Form1Design.controls) {
            QVERIFY2(ShownOf(c, s) == DesignedOf(c), ObjectName(c).c_str());
        }
    }

    // Every control fits in the client area. (The window's own name, caption, place and size
    // are checked on the window itself.)
    void controlsFitTheWindow() {
        // Both sides are in twips. Only the right and bottom edges are checked against the client
        // area's width and height.
        for (const ControlDesign& c : Form1Design.controls) {
            QVERIFY(c.rect.left + c.rect.width <= Form1Design.rect.width);
            QVERIFY(c.rect.top + c.rect.height <= Form1Design.rect.height);
        }
    }
};

} // namespace norvane::ui

// No QApplication is created, because these tests only read the design table and never build a
// widget.
QTEST_APPLESS_MAIN(norvane::ui::DesignTest)
#include "design_test.moc"
