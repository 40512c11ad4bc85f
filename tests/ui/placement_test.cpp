// Where the window opens, as a pure function of its design position and size, its frame and the
// screen's available area: the design position where the whole window fits, the nearest position
// inside the area where it does not, and the area's top-left corner where it cannot fit at all.
// And at what size: the zoom at which the form fits the area, and the design's rectangles at a
// zoom, which keep the pixels that neighbouring boxes share. The area it is fitted into where the
// platform tells no panels, and which of what happens to the window is the window manager's first
// placement, the only one the game corrects.
#include "placement.h"

#include <QTest>

namespace norvane::ui::test {

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void openingPosition_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QSize window(681, 669); // the design's client area
        const QPoint design(83, 93);
        const QMargins none;
        const QMargins titled(4, 30, 4, 4); // a title bar and thin borders

        QTest::newRow("1920 x 1080 at 100 %: the design position")
            << window << titled << QRect(0, 0, 1920, 1080) << design;
        QTest::newRow("1280 x 1024: the design position")
            << window << none << QRect(0, 0, 1280, 1024) << design;
        QTest::newRow("exactly fits, frame included")
            << window << titled << QRect(0, 0, 83 + 689, 93 + 703) << design;
        QTest::newRow("1920 x 1080 at 150 %: moved up until the bottom fits")
            << window << none << QRect(0, 0, 1280, 720) << QPoint(83, 51);
        QTest::newRow("at 150 % with a frame: its bottom border fits too")
            << window << titled << QRect(0, 0, 1280, 720) << QPoint(83, 720 - 703);
        QTest::newRow("a panel at the top: not under it")
            << window << none << QRect(0, 40, 1280, 680) << QPoint(83, 51);
        QTest::newRow("one pixel too narrow: moved left by one")
            << window << titled << QRect(0, 0, 83 + 689 - 1, 1080) << QPoint(82, 93);
        QTest::newRow("narrow and short: moved up and left")
            << window << none << QRect(0, 0, 700, 700) << QPoint(19, 31);
        QTest::newRow("a second screen to the right: its nearest corner")
            << window << none << QRect(1920, 0, 1280, 720) << QPoint(1920, 51);
        QTest::newRow("a screen above: its nearest place")
            << window << none << QRect(0, -1080, 1920, 1080) << QPoint(83, -669);
        QTest::newRow("1920 x 1080 at 300 %: too tall, the top-left corner")
            << window << none << QRect(0, 0, 640, 360) << QPoint(0, 0);
        QTest::newRow("too tall below a panel: the area's top-left corner")
            << window << titled << QRect(0, 27, 1280, 600) << QPoint(0, 27);
        QTest::newRow("too narrow only: the area's top-left corner")
            << window << none << QRect(10, 0, 600, 1080) << QPoint(10, 0);
        QTest::newRow("the frame alone makes it too tall")
            << window << titled << QRect(0, 0, 1280, 700) << QPoint(0, 0);
    }

    void openingPosition() {
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(OpeningPosition(QPoint(83, 93), client, frame, available), expected);
    }

    // Where the platform tells nothing of panels (Wayland), room is left for one, and for a title
    // bar where the frame has none (the compositor draws it): the whole window, fitted into the
    // area, still shows beside the room the desktop takes untold, counted here as the desktops
    // measure it. A 1366 x 768 screen still holds the designed window with any of them. Where the
    // platform tells the work area, that is the area.
    void freeArea_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QRect>("screen");  // the work area where told, else the whole output
        QTest::addColumn<int>("untold");    // rows a panel and a compositor's title bar take
        QTest::addColumn<bool>("designed"); // the designed window fits as it is
        const QMargins drawnByQt(3, 30, 3, 3);
        const QRect hd(0, 0, 1366, 768);
        const QRect small(0, 0, 1280, 720);
        // KDE's panel is 44 pixels high, and a floating one keeps a gap of 8; KWin's Breeze title
        // bar is 37. GNOME's top bar is 32.
        const int kde = 44 + 8;
        const int breeze = 37;
        const int gnome = 32;
        QTest::newRow("work area told") << drawnByQt << true << hd << 0 << true;
        QTest::newRow("work area told, no frame") << QMargins() << true << hd << 0 << true;
        QTest::newRow("work area told, too short")
            << drawnByQt << true << QRect(0, 32, 1280, 688) << 0 << false;
        QTest::newRow("Wayland, KDE's floating panel, title bar drawn by the toolkit")
            << drawnByQt << false << hd << kde << true;
        QTest::newRow("Wayland, KDE's floating panel and Breeze's title bar")
            << QMargins() << false << hd << kde + breeze << true;
        QTest::newRow("Wayland, 1280 x 720, KDE's floating panel and Breeze's title bar")
            << QMargins() << false << small << kde + breeze << false;
        QTest::newRow("Wayland, 1280 x 720, GNOME's top bar, title bar drawn by the toolkit")
            << drawnByQt << false << small << gnome << false;
    }

    void freeArea() {
        QFETCH(QMargins, frame);
        QFETCH(bool, told);
        QFETCH(QRect, screen);
        QFETCH(int, untold);
        QFETCH(bool, designed);
        const QRect area = FreeArea(screen, frame, told);
        if (told) {
            QCOMPARE(area, screen);
        }
        const QSize design(681, 669);
        const qreal zoom = FittingZoom(design, frame, area);
        QCOMPARE(zoom == 1, designed);
        const QSize window = Zoomed(QRect(QPoint(0, 0), design), zoom).size().grownBy(frame);
        QVERIFY2(window.width() <= screen.width() && window.height() + untold <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 and %3 rows untold")
                                .arg(window.width())
                                .arg(window.height())
                                .arg(untold)));
    }

    // Which events belong to the window manager's first placement, the only one the game corrects:
    // E = exposed, M = moved or resized; each with the frame then known (0: none yet, 1: a title
    // bar, 2: another, 3: the title bar of 1 read on another screen at twice the scale, 4: the same
    // while the window still has the first screen's ratio, as Qt 6.8 tells it first, 5: the same
    // while the window is still on the first screen, as Qt 6.4 tells it); a step marked * belongs
    // to it.
    void firstPlacement_data() {
        QTest::addColumn<QString>("events");
        QTest::newRow("exposed: the window manager has placed the window") << "E1*";
        QTest::newRow("a later move, however early, is the player's") << "E1* M1";
        QTest::newRow("moves after a put back are left alone") << "E1* M1 M1 M1";
        QTest::newRow("moves before the window is exposed are the window manager's own")
            << "M0 M1 E1*";
        QTest::newRow("only the first expose: shown again after being hidden") << "E1* E1 M1";
        QTest::newRow("framed after mapping: placed anew once the frame is known")
            << "E0* M0 M1* M1";
        QTest::newRow("frame changed by the window manager") << "E1* M1 M2* M2";
        QTest::newRow("moved to a screen at twice the scale, and back: the player's moves")
            << "E1* M1 M3 M3 M1";
        QTest::newRow("moved to another screen, told its ratio last") << "E1* M1 M4 M3 M1";
        QTest::newRow("moved to another screen, told the screen last") << "E1* M1 M5 M3 M1";
    }

    void firstPlacement() {
        QFETCH(QString, events);
        const QMargins frames[] = {QMargins(),
                                   QMargins(1, 20, 1, 1),
                                   QMargins(4, 30, 4, 4),
                                   QMargins(1, 10, 1, 1),
                                   QMargins(1, 10, 1, 1),
                                   QMargins(1, 10, 1, 1)};
        const int screens[2] = {};
        FirstPlacement first;
        for (const QString& event : events.split(u' ')) {
            const int k = event.at(1).digitValue();
            const QMargins frame = frames[k];
            const int* screen = &screens[k == 3 || k == 4 ? 1 : 0];
            const qreal ratio = k == 3 || k == 5 ? 2 : 1;
            const bool belongs = event.at(0) == u'E' ? first.Exposed(frame, screen, ratio)
                                                     : first.Moved(frame, screen, ratio);
            QVERIFY2(belongs == event.endsWith(u'*'), qPrintable(event));
        }
    }

    void fittingZoom_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<qreal>("expected");
        const QMargins openbox(1, 21, 1, 1); // openbox's title bar and borders
        const QMargins none;
        // Work areas above a 32-pixel panel.
        QTest::newRow("1920 x 1080: as designed") << openbox << QRect(0, 0, 1920, 1048) << 1.0;
        QTest::newRow("exactly fits, frame included")
            << openbox << QRect(0, 0, 681 + 2, 669 + 22) << 1.0;
        QTest::newRow("1280 x 720: three rows short")
            << openbox << QRect(0, 0, 1280, 688) << (688 - 22 - 1) / 668.0;
        QTest::newRow("1024 x 600") << openbox << QRect(0, 0, 1024, 568) << (568 - 22 - 1) / 668.0;
        QTest::newRow("1024 x 600 at 300 %") << none << QRect(0, 0, 341, 189) << 188 / 668.0;
        QTest::newRow("narrow: the width decides") << none << QRect(0, 0, 500, 1000) << 499 / 680.0;
        QTest::newRow("no room at all: the smallest zoom")
            << openbox << QRect(0, 0, 20, 20) << MinimumZoom;
    }

    void fittingZoom() {
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(qreal, expected);
        const QSize design(681, 669);
        const qreal zoom = FittingZoom(design, frame, available);
        QCOMPARE(zoom, expected);
        if (zoom > MinimumZoom) {
            // The client at that zoom fits with its frame, and one pixel more would not.
            const QSize client = Zoomed(QRect(QPoint(0, 0), design), zoom).size().grownBy(frame);
            QVERIFY(client.width() <= available.width() && client.height() <= available.height());
            QVERIFY(zoom == 1 || client.width() == available.width() ||
                    client.height() == available.height());
        }
    }

    void zoomed_data() {
        QTest::addColumn<qreal>("zoom");
        for (const qreal zoom : {1.0, 0.9, 0.816, 0.75, 0.5, 0.281}) {
            QTest::addRow("%g", zoom) << zoom;
        }
    }

    // Boxes that share a row or column of pixels as designed still share one at any zoom.
    void zoomed() {
        QFETCH(qreal, zoom);
        const auto cell = [](int c) { return QRect(24 + 40 * c + 8 * (c / 3), 24, 41, 41); };
        const QRect client(0, 0, 681, 669);
        QCOMPARE(Zoomed(client, 1), client);
        QCOMPARE(Zoomed(client, zoom).topLeft(), QPoint(0, 0));
        QCOMPARE(Zoomed(client, zoom).right(), qRound(680 * zoom));
        for (const int c : {0, 1, 3, 4, 6, 7}) { // each with its right neighbour in the block
            QCOMPARE(Zoomed(cell(c + 1), zoom).left(), Zoomed(cell(c), zoom).right());
        }
        // A block bar's last column is the first of the cells to its right; an overlay covers its
        // cell wherever the cell shows.
        const QRect bar(144, 16, 9, 393);
        QCOMPARE(Zoomed(bar, zoom).right(), Zoomed(cell(3), zoom).left());
        QVERIFY(Zoomed(QRect(cell(4).topLeft() + QPoint(1, 1), QSize(41, 41)), zoom)
                    .contains(Zoomed(cell(4), zoom).adjusted(1, 1, -1, -1)));
    }
};

} // namespace norvane::ui::test

QTEST_GUILESS_MAIN(norvane::ui::test::PlacementTest)
#include "placement_test.moc"
