// A place from the settings brought onto a screen: hostile numbers, screens
// that went away, windows larger than any screen.
#include "app/ScreenFit.h"
#include <QTest>
#include <limits>

namespace {

// Both limits are qint64, as are the columns they are streamed into. QtTest demands the exact type
// of a column, which is also why the plain numbers in the rows end in LL.
constexpr qint64 Max = std::numeric_limits<int>::max();
constexpr qint64 Min = std::numeric_limits<int>::min();

// One screen of 800 x 600; a desk of two, the second to the right and taller;
// one whose second screen lies left of the first, at negative coordinates.
const QList<QRect> One = {QRect(0, 0, 800, 600)};
// The second screen covers x from 1920 to 3199 and y from 0 to 1023.
const QList<QRect> Two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
// The left screen covers x from -1280 to -1 and starts at y 56, so its top is not 0.
const QList<QRect> LeftOfFirst = {QRect(0, 0, 1920, 1080), QRect(-1280, 56, 1280, 1024)};

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void fitsOnAScreen_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("in place stays") << One << 20LL << 20LL << 600LL << 440LL << QRect(20, 20, 600, 440);
        // The width is cut to the 800 of the screen, and a window that wide only fits with its
        // left edge at 0.
        QTest::newRow("widest int") << One << 20LL << 20LL << Max << 440LL << QRect(0, 20, 800, 440);
        QTest::newRow("largest ints") << One << Max << Max << Max << Max << QRect(0, 0, 800, 600);
        QTest::newRow("smallest ints") << One << Min << Min << Max << Max << QRect(0, 0, 800, 600);
        QTest::newRow("far left") << One << -100000LL << 40LL << 216LL << 320LL << QRect(0, 40, 216, 320);
        // Moved up just far enough to fit: 600 - 320 = 280. The left edge was fine and stays.
        QTest::newRow("far below") << One << 40LL << 100000LL << 216LL << 320LL << QRect(40, 280, 216, 320);
        // A width or height of zero or less becomes 1.
        QTest::newRow("no size") << One << 20LL << 20LL << 0LL << -5LL << QRect(20, 20, 1, 1);
        // Only 20 columns would show, so the window is moved fully onto the screen: 800 - 216 =
        // 584. In the next row 100 columns show, which is enough to leave it alone.
        QTest::newRow("a strip on the edge") << One << 780LL << 20LL << 216LL << 320LL << QRect(584, 20, 216, 320);
        QTest::newRow("enough on the edge") << One << 700LL << 20LL << 216LL << 320LL << QRect(700, 20, 216, 320);
        // The top edge gets no such tolerance: 30 rows above the screen are enough to move it,
        // although most of the window shows.
        QTest::newRow("title above the top") << One << 20LL << -30LL << 216LL << 320LL << QRect(20, 0, 216, 320);
        QTest::newRow("second screen keeps it")
            << Two << 2000LL << 100LL << 600LL << 400LL << QRect(2000, 100, 600, 400);
        QTest::newRow("too tall for the second")
            << Two << 2000LL << 100LL << 600LL << 1100LL << QRect(2000, 0, 600, 1024);
        QTest::newRow("right of both") << Two << 5000LL << 100LL << 600LL << 400LL << QRect(2600, 100, 600, 400);
        // 120 columns lie on the first screen and 880 on the second. The second is chosen, and the
        // window may still reach across the border.
        QTest::newRow("overlaps the second most")
            << Two << 1800LL << 50LL << 1000LL << 400LL << QRect(1800, 50, 1000, 400);
        QTest::newRow("unplugged screen at the left")
            << One << -1000LL << 100LL << 600LL << 400LL << QRect(0, 100, 600, 400);
        QTest::newRow("screen at negative places")
            << LeftOfFirst << -1000LL << 100LL << 600LL << 400LL << QRect(-1000, 100, 600, 400);
        QTest::newRow("above the left screen")
            << LeftOfFirst << -1000LL << 0LL << 600LL << 400LL << QRect(-1000, 56, 600, 400);
        // Without a screen the numbers are only held within plus and minus 16777215, and the
        // height of 10 passes unchanged.
        QTest::newRow("no screen at all")
            << QList<QRect>() << Min << Max << Max << 10LL << QRect(-16777215, 16777215, 16777215, 10);
    }

    void fitsOnAScreen()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(qint64, left);
        QFETCH(qint64, top);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QRect, fitted);
        QCOMPARE(FitOnScreens(left, top, width, height, screens), fitted);
    }

    void onAnyScreen()
    {
        // An overlap of 10 by 10 in the corner is enough.
        QVERIFY(OnAnyScreen(790, 590, 100, 100, One));
        // The last column is 799, so a window starting at 800 touches the screen without being on
        // it. On the other side, one 100 wide at -100 ends at -1.
        QVERIFY(!OnAnyScreen(800, 0, 100, 100, One));
        QVERIFY(!OnAnyScreen(-100, 0, 100, 100, One));
        QVERIFY(OnAnyScreen(Min, Min, Max, Max, One) == false); // ends at -2 on both axes
        QVERIFY(OnAnyScreen(-10, -10, Max, Max, One));
        QVERIFY(OnAnyScreen(-100, 60, 50, 50, LeftOfFirst));
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
