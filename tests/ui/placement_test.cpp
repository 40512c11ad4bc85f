// Where the window opens, as a pure function of its design position and size, its frame and the
// screen's available area: the design position where the whole window fits, the nearest position
// inside the area where it does not, and the area's top-left corner where it cannot fit at all.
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
};

} // namespace norvane::ui::test

QTEST_GUILESS_MAIN(norvane::ui::test::PlacementTest)
#include "placement_test.moc"
