// The window on screens of different density: each picture box shows the drawing made for its
// screen's device pixel ratio, from the top-left of its interior and cropped, so that the same part
// of the picture shows at every ratio; the window opens wholly on the screen; and moving it to a
// screen of another density redraws it with that screen's drawings.
//
// Where the designed window does not fit its screen, the form is laid out smaller, at a zoom: the
// pictures then show the drawing for the density that results, the labels still break their text
// where the design does, and the game plays by clicks as designed.
//
// The build runs this test several times, with QT_SCALE_FACTOR 1, 1.5, 2 and 3 on one 1920 x 1080
// screen, once on two screens that Qt scales by 1 and 2 (screens/two_densities.json with
// QT_SCREEN_SCALE_FACTORS), and at 1 and 2 on a 1024 x 600 screen (screens/small.json), there
// once more with Qt's font dpi at 120. NORVANE_TEST_RATIO is the ratio a run is meant to have, so
// that a run the environment failed to scale fails instead of passing at ratio 1; NORVANE_TEST_DPI
// likewise the window's logical dpi.
#include "fonts.h"
#include "form_design.h"
#include "norvane/assets.h"
#include "picture_check.h"
#include "placement.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace norvane::ui::test {
namespace {

namespace check = picture_check;

bool IsWhole(qreal ratio) {
    return ratio == std::floor(ratio);
}

// Whether lines that start at `starts` run wider than those at `wanted`: the first line start
// that differs comes earlier, or there are more lines.
bool BreaksEarlier(const QList<int>& starts, const QList<int>& wanted) {
    for (qsizetype i = 0; i < std::min(starts.size(), wanted.size()); ++i) {
        if (starts[i] != wanted[i]) {
            return starts[i] < wanted[i];
        }
    }
    return starts.size() > wanted.size();
}

// The picture a box was given, as the design's drawing.
QImage DesignDrawing(const PictureBox* box) {
    return assets::Drawing(box->PictureName());
}

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;
    qreal ratio = 1;

    // What `widget`'s rectangle `area` (in the widget's coordinates) shows when the whole window
    // is drawn as on its screen: one image pixel per device pixel. (Drawn afresh, because the
    // offscreen platform cuts a grab of its screen at the window's size in logical pixels.) At a
    // fractional ratio an edge that falls inside a device pixel is rounded as the painter rounds
    // it, half up.
    QImage Shown(const QWidget* widget, const QRect& area) const {
        const QImage window = w->window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint from = widget->mapTo(w->window.get(), area.topLeft());
        const QPoint to = from + QPoint(area.width(), area.height());
        const QPoint deviceFrom(qRound(from.x() * ratio), qRound(from.y() * ratio));
        const QPoint deviceTo(qRound(to.x() * ratio), qRound(to.y() * ratio));
        return window.copy(QRect(deviceFrom, deviceTo - QPoint(1, 1)));
    }

    QImage ShownInterior(const PictureBox* box) const { return Shown(box, box->Interior()); }

private slots:
    void initTestCase() {
        w = std::make_unique<ShownWindow>();
        ratio = w->window->devicePixelRatioF();
        bool ok = false;
        const qreal expected = qEnvironmentVariable("NORVANE_TEST_RATIO").toDouble(&ok);
        QVERIFY2(ok, "NORVANE_TEST_RATIO names the ratio this run is meant to have");
        QCOMPARE(ratio, expected);
        // Likewise the window's logical dpi, in the run that sets Qt's font dpi.
        if (qEnvironmentVariableIsSet("NORVANE_TEST_DPI")) {
            QCOMPARE(w->window->logicalDpiY(), qEnvironmentVariableIntValue("NORVANE_TEST_DPI"));
        }
        // Problem 1 on the board, so that cells show pictures.
        w->Click("Command1");
        QTRY_COMPARE(w->Text("Text1"), QStringLiteral("1"));
        QTRY_VERIFY(!w->Box("Picture3", 0)->isVisible());
    }

    void cleanupTestCase() { w.reset(); }

    // A box of each kind that shows a picture: a board cell holding a given, palette tiles, bank
    // boxes (9 x 9, so only the picture's corner) and the cover.
    void boxShowsTheDrawingForItsRatio_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("cover");
        int given = 0;
        while (given < CellCount && w->window->State().Picture1[given].picture == Picture::Empty) {
            ++given;
        }
        QTest::newRow("board cell") << "Picture1" << given << false;
        QTest::newRow("palette tile 0") << "Picture2" << 0 << false;
        QTest::newRow("palette tile 8") << "Picture2" << 8 << false;
        QTest::newRow("bank 1 box 0") << "Picture7" << 0 << false;
        QTest::newRow("bank 2 box 8") << "Picture8" << 8 << false;
        QTest::newRow("cover") << "Picture4" << NoIndex << true;
    }

    void boxShowsTheDrawingForItsRatio() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(bool, cover);
        const PictureBox* box = w->Box(qPrintable(name), index);
        QCOMPARE(box->PictureName() == Picture::Cover, cover);
        QVERIFY(box->PictureName() != Picture::Empty);
        const QImage design = DesignDrawing(box);
        const QSize interior = box->Interior().size();
        const QImage shown = ShownInterior(box);
        const qreal density = ratio * box->Zoom();

        // From the drawing for the density, from its top-left corner: at 1 the design's drawing
        // itself, at 2 and 3 the drawings made for them, pixel for pixel.
        const QImage drawing = assets::Drawing(box->PictureName(), density);
        QCOMPARE(drawing.devicePixelRatio(), density);
        const QImage expected =
            drawing.copy(QRect(QPoint(0, 0), shown.size())).convertToFormat(QImage::Format_RGB32);
        if (IsWhole(density)) {
            QCOMPARE(shown.size(), interior * ratio);
            QCOMPARE(shown, expected);
            return;
        }
        // At a fractional density the next larger drawing, reduced: the painter may blend where a
        // box's edge falls inside a device pixel, never visibly.
        QCOMPARE(check::CountVisiblyDifferentPixels(shown, expected), 0);
        // And not the design's drawing enlarged, or cut unscaled (a bank box shows only white
        // margin either way).
        const QImage part =
            design.copy(QRect(QPoint(0, 0), box->Zoom() == 1 ? interior : shown.size()));
        const QImage enlarged = (box->Zoom() == 1 ? part.scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation)
                                                  : part)
                                    .convertToFormat(QImage::Format_RGB32);
        if (box->width() > 20) {
            QVERIFY(check::CountVisiblyDifferentPixels(shown, enlarged) > 0);
            QVERIFY(shown != enlarged);
        }
    }

    // The cover box shows the same region of the cover at every ratio: what it shows, reduced to
    // logical pixels, matches the design's drawing best at its top-left corner, and closely
    // (a picture scaled to fit, or moved, matches nowhere closely); and the picture reaches every
    // edge of the interior (no background shows).
    void coverShowsTheSameRegion() {
        const PictureBox* box = w->Box("Picture4");
        const QSize interior = box->Interior().size();
        QVERIFY(interior.width() <= qCeil(check::CoverShownWidth * box->Zoom()));
        QVERIFY(interior.height() <= qCeil(check::CoverShownHeight * box->Zoom()));
        const QImage shown = ShownInterior(box);
        const QSize logical(qRound(shown.width() / ratio), qRound(shown.height() / ratio));
        const QImage reduced =
            shown.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // In a form at a zoom, the cover at that zoom.
        const QImage cover = assets::Drawing(Picture::Cover, box->Zoom());
        const int area = logical.width() * logical.height();
        const auto differenceAt = [&](int dx, int dy) {
            return check::CountVisiblyDifferentPixels(reduced,
                                                      cover.copy(QRect(QPoint(dx, dy), logical)));
        };
        const int atCorner = differenceAt(0, 0);
        // Reduced twice at a fractional ratio (2 to 1.5 to 1), thin lines lose some contrast.
        QVERIFY2(atCorner <= area / 20, qPrintable(QString::number(atCorner)));
        for (int dy = 0; dy <= 3; ++dy) {
            for (int dx = 0; dx <= 3; ++dx) {
                if (dx != 0 || dy != 0) {
                    QVERIFY2(
                        differenceAt(dx, dy) > atCorner,
                        qPrintable(
                            QStringLiteral("matches as well %1, %2 further in").arg(dx).arg(dy)));
                }
            }
        }
        // The last column and row of the interior are the cover's, not the background.
        const QColor background = box->Background();
        const QImage right = shown.copy(shown.width() - 1, 0, 1, shown.height());
        const QImage bottom = shown.copy(0, shown.height() - 1, shown.width(), 1);
        for (const QImage* edge : {&right, &bottom}) {
            int backgroundPixels = 0;
            for (int y = 0; y < edge->height(); ++y) {
                for (int x = 0; x < edge->width(); ++x) {
                    backgroundPixels += edge->pixel(x, y) == background.rgb() ? 1 : 0;
                }
            }
            QCOMPARE(backgroundPixels, 0);
        }
    }

    // Wholly on the screen, frame included: as designed, at the design position, wherever that
    // fits; elsewhere smaller, with the design's proportions, at the largest size that fits.
    void opensOnTheScreen() {
        const QWidget* window = w->window.get();
        const QRect available = window->screen()->availableGeometry();
        const QRect whole = window->frameGeometry();
        const QString where = QStringLiteral("window %1,%2 %3 x %4 on %5 x %6")
                                  .arg(whole.x())
                                  .arg(whole.y())
                                  .arg(whole.width())
                                  .arg(whole.height())
                                  .arg(available.width())
                                  .arg(available.height());
        QVERIFY2(available.contains(whole), qPrintable(where));
        const PixelRect pixels = Form1Design.rect.Pixels();
        const QRect design(pixels.left, pixels.top, pixels.width, pixels.height);
        const QMargins frame = window->windowHandle()->frameMargins();
        const qreal zoom = w->Box("Picture1", 0)->Zoom();
        if (design.width() + frame.left() + frame.right() <= available.width() &&
            design.height() + frame.top() + frame.bottom() <= available.height()) {
            QCOMPARE(zoom, 1.0);
            QCOMPARE(window->size(), design.size());
            if (available.contains(QRect(design.topLeft(), whole.size()))) {
                QCOMPARE(window->pos(), design.topLeft());
            }
        } else {
            QVERIFY2(zoom < 1, qPrintable(where));
            // One pixel more either way would not fit.
            QVERIFY2(whole.width() + 1 > available.width() ||
                         whole.height() + 1 > available.height(),
                     qPrintable(where));
            QCOMPARE(window->width() - 1, qRound((design.width() - 1) * zoom));
            QCOMPARE(window->height() - 1, qRound((design.height() - 1) * zoom));
        }
        // In device pixels too, where the toolkit rounds a fractional ratio.
        const QRect native(QPoint(qRound(whole.x() * ratio), qRound(whole.y() * ratio)),
                           QSize(qRound(whole.width() * ratio), qRound(whole.height() * ratio)));
        const QRect nativeAvailable(available.topLeft() * ratio, available.size() * ratio);
        QVERIFY2(nativeAvailable.contains(native), qPrintable(where));
    }

    // Every label breaks its text into lines where the designed window does: the spaces of the
    // captions still push their words onto the lines they were written for. And its font is the
    // design's, at the zoom, within a few percent.
    void labelsBreakAsDesigned() {
        FontCache designFonts(Fonts().designFace);
        for (const ControlDesign& c : Form1Design.controls) {
            if (c.Kind() != ControlKind::Label || c.role == Role::Status) {
                continue;
            }
            const auto* label = w->Find<QLabel>(std::string(c.name).c_str());
            const QString text = label->text();
            const QList<int> shown = LineStarts(text, label->font(), label->contentsRect().width());
            const QList<int> designed =
                LineStarts(text, designFonts.Get(c.font), c.rect.Pixels().width);
            const auto list = [](const QList<int>& starts) {
                QStringList s;
                for (const int i : starts) {
                    s << QString::number(i);
                }
                return s.join(QLatin1Char(' '));
            };
            QVERIFY2(shown == designed,
                     qPrintable(QStringLiteral("%1: lines at %2, designed at %3")
                                    .arg(label->objectName(), list(shown), list(designed))));
            const qreal zoomed = c.font.PixelSize() * w->Box("Picture1", 0)->Zoom();
            const qreal size = QFontInfo(label->font()).pixelSize();
            QVERIFY2(std::abs(size - zoomed) <= std::max(1.0, zoomed * 0.08),
                     qPrintable(QStringLiteral("%1: %2 px").arg(label->objectName()).arg(size)));
        }
    }

    // A label whose lines no change of the spacing between letters alone puts back where they
    // were written, in a font just too large for them: FontBreakingAt changes the size too, by
    // no more than it must, within the steps it searches in, and the spacing from the font's own:
    // that of a bold face the toolkit emboldens is a pixel. A font that breaks as written it
    // leaves as it is.
    void fontBreakingAtChangesTheSizeLeast_data() {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("regular") << false << 0.0;
        QTest::newRow("emboldened") << true << 1.0;
    }
    void fontBreakingAtChangesTheSizeLeast() {
        QFETCH(bool, bold);
        QFETCH(qreal, spacing);
        const QString text = QStringLiteral("漢字で遊ぶパズルを次々に公開しています。");
        QFont font(Fonts().designFace);
        font.setPointSizeF(12);
        font.setBold(bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        const int width = 5 * QFontInfo(font).pixelSize() + 7; // five kanji and some room
        const QList<int> wanted = LineStarts(text, font, width);
        QCOMPARE(FontBreakingAt(text, font, width, wanted), font);
        // The smallest size, in steps of a thousandth, at which even half a pixel less between
        // letters breaks the text earlier.
        QFont grown = font;
        QFont tight;
        int steps = 0;
        do {
            ++steps;
            grown.setPointSizeF(font.pointSizeF() * (1 + steps * 0.001));
            tight = grown;
            tight.setLetterSpacing(QFont::AbsoluteSpacing, spacing - 0.5);
        } while (!BreaksEarlier(LineStarts(text, tight, width), wanted) && steps < 300);
        QVERIFY(BreaksEarlier(LineStarts(text, tight, width), wanted));
        const QFont fixed = FontBreakingAt(text, grown, width, wanted);
        QCOMPARE(LineStarts(text, fixed, width), wanted);
        QVERIFY(fixed.pointSizeF() < grown.pointSizeF());
        QVERIFY2(fixed.pointSizeF() >= grown.pointSizeF() * 0.99,
                 qPrintable(QString::number(fixed.pointSizeF() / grown.pointSizeF())));
        QVERIFY2(std::abs(fixed.letterSpacing() - spacing) <= 0.5,
                 qPrintable(QString::number(fixed.letterSpacing())));
    }

    // The controls in the desktop's own font (the step buttons) have it at the form's zoom, within
    // a pixel: in a form laid out smaller, "▲" and "▼" keep their size against their buttons.
    void desktopFontAtTheZoom() {
        const qreal zoom = w->Box("Picture1", 0)->Zoom();
        int controls = 0;
        for (const ControlDesign& c : Form1Design.controls) {
            if (!c.font.IsDefault() || c.Kind() == ControlKind::PictureBox ||
                c.Kind() == ControlKind::Timer) {
                continue;
            }
            ++controls;
            const QWidget* widget = w->Find(std::string(c.name).c_str(), c.index);
            const qreal desktop = QFontInfo(QApplication::font(widget)).pixelSize() * zoom;
            const int size = QFontInfo(widget->font()).pixelSize();
            QVERIFY2(std::abs(size - desktop) <= 1,
                     qPrintable(QStringLiteral("%1: %2 px at zoom %3, the desktop's %4 px")
                                    .arg(widget->objectName())
                                    .arg(size)
                                    .arg(zoom)
                                    .arg(desktop)));
        }
        QVERIFY(controls > 0);
    }

    // Played by clicks at the size it opened: a tile chosen, then a placement accepted.
    void playsByClicks() {
        const FormState& state = w->window->State();
        int cell = 0;
        while (!IsEmptyCell(state, cell)) {
            ++cell;
        }
        const int mistakes = state.MistakeCount;
        for (int tile = 0; tile < 9 && IsEmptyCell(state, cell); ++tile) {
            w->Click("Picture2", tile);
            QTRY_COMPARE(state.Picture2[9].picture, state.Picture2[tile].picture);
            w->Click("Picture1", cell);
        }
        QVERIFY(!IsEmptyCell(state, cell));
        QVERIFY(state.MistakeCount - mistakes < 9);
    }

    // Moved to a screen of another density, the window repaints, and draws that screen's
    // drawings. Only in the run with two screens. (What the tile draws is taken from a grab of the
    // tile itself, at the ratio it has now.)
    void redrawsOnAnotherScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) {
            QSKIP("one screen in this run");
        }
        QWidget* window = w->window.get();
        PictureBox* tile = w->Box("Picture2", 0);

        PaintCounter paints({tile});
        QScreen* const first = window->screen();
        QScreen* const other = screens[0] == first ? screens[1] : screens[0];
        QVERIFY(other->devicePixelRatio() != first->devicePixelRatio());
        for (QScreen* screen : {other, first}) {
            const int before = paints.count;
            window->move(screen->geometry().topLeft() + QPoint(10, 10));
            QTRY_COMPARE(window->screen(), screen);
            const qreal now = screen->devicePixelRatio();
            QTRY_COMPARE(tile->devicePixelRatioF(), now);
            QTRY_VERIFY(paints.count > before);
            const QImage drawn = tile->grab(tile->Interior()).toImage();
            QCOMPARE(drawn.devicePixelRatio(), now);
            const QImage expected = assets::Drawing(tile->PictureName(), now)
                                        .copy(QRect(QPoint(0, 0), drawn.size()))
                                        .convertToFormat(QImage::Format_RGB32);
            QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), expected);
        }
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::ScaleTest)
#include "scale_test.moc"
