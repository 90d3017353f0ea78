// The program's glyphs and pictures: every family complete, every image painted at the size and device pixel
// ratio asked for, the listing's two gutter marks in their colours, the hourglass really animating.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <climits>
#include <functional>

#include "art/Icons.h"
#include "art/Pictures.h"

using namespace VortikIcons;

namespace {

using Family = std::function<QIcon(int)>;

// A row pairs a printable family name with a function from index to icon. Indexes 0 to count - 1
// must give an icon, and the loops below stop at count.
struct FamilyRow {
    const char* name;
    Family icon;
    int count;
};

// Test data names a family by its row number here, and OutOfRangeGivesNull_data relies on the
// indexed families being rows 0 and 1, so new rows belong at the end. The last three functions
// take no index, so a lambda maps 0 to the glyph and other indexes to a null icon.
const FamilyRow Families[] = {
    {"main", MainGlyph, MainGlyphCount},
    {"devices", DeviceGlyph, DeviceGlyphCount},
    {"edit-word", [](int i) { return i == 0 ? EditWordGlyph() : QIcon(); }, 1},
    {"counts-info", [](int i) { return i == 0 ? CountsInfoGlyph() : QIcon(); }, 1},
    {"application", [](int i) { return i == 0 ? AppIcon() : QIcon(); }, 1},
};

// The pixels alone, whatever ratio the pixmap carries.
QImage Plain(const QPixmap& pm)
{
    // Both sides of a comparison must share one format. ARGB32 is not premultiplied, so the stored
    // values of a half-clear pixel are its colour, not a darkened one.
    QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    // A dense pixmap passes its ratio on to the image. Setting it to 1 lets 16 at ratio 2 be
    // compared with 32 at ratio 1.
    image.setDevicePixelRatio(1);
    return image;
}

// A null image has height 0 and so counts 0.
int Count(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Smoothed edge pixels count as part of a glyph from about half coverage.
bool Opaque(QRgb c) { return qAlpha(c) >= 128; }

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data is not a test
// itself: it fills the table whose rows QFETCH reads in the slot of the same name.
class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void FamiliesHaveTheirCounts();
    void OutOfRangeGivesNull_data();
    void OutOfRangeGivesNull();
    void GlyphsRenderAtSizeAndRatio_data();
    void GlyphsRenderAtSizeAndRatio();
    void PaintingIsAsSharpAsThePixmap();
    void ButtonGlyphsHaveAGreyedImage();
    void GutterMarksHaveTheirColours_data();
    void GutterMarksHaveTheirColours();
    void PicturesHaveTheirSizes_data();
    void PicturesHaveTheirSizes();
    void HourglassFramesAllDiffer();
    void ProductNameIsBlackOnClear();
};

void TestIcons::FamiliesHaveTheirCounts()
{
    // Written out as numbers, since the loops below follow the constants and would still pass if a
    // glyph were dropped along with its count.
    QCOMPARE(MainGlyphCount, 24);
    QCOMPARE(DeviceGlyphCount, 12);
    QCOMPARE(HourglassFrameCount, 15);
    for (const FamilyRow& f : Families)
        for (int i = 0; i < f.count; ++i)
            QVERIFY2(!f.icon(i).isNull(), qPrintable(QStringLiteral("%1 %2").arg(f.name).arg(i)));
    for (int i = 0; i < HourglassFrameCount; ++i)
        QVERIFY(!HourglassFrame(i).isNull());
}

void TestIcons::OutOfRangeGivesNull_data()
{
    QTest::addColumn<int>("family"); // -1: the hourglass
    QTest::addColumn<int>("index");
    // The one-glyph families are left out: their null icons come from the lambdas in the table
    // above, so testing them would prove nothing about the library.
    for (int f = -1; f < 2; ++f) {
        const char* name = f < 0 ? "hourglass" : Families[f].name;
        const int count = f < 0 ? HourglassFrameCount : Families[f].count;
        QTest::addRow("%s -1", name) << f << -1;
        QTest::addRow("%s %d, one past", name, count) << f << count;
        QTest::addRow("%s INT_MIN", name) << f << INT_MIN;
        QTest::addRow("%s INT_MAX", name) << f << INT_MAX;
    }
}

void TestIcons::OutOfRangeGivesNull()
{
    QFETCH(int, family);
    QFETCH(int, index);
    // The hourglass gives pixmaps rather than icons and takes a ratio, so it is tried both without
    // one and with 2.
    if (family < 0) {
        QVERIFY(HourglassFrame(index).isNull());
        QVERIFY(HourglassFrame(index, 2).isNull());
        return;
    }
    const QIcon icon = Families[family].icon(index);
    QVERIFY(icon.isNull());
    QVERIFY(icon.pixmap(16).isNull());
}

void TestIcons::GlyphsRenderAtSizeAndRatio_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    // With 24 main glyphs, 12 device glyphs and 3 single ones, two sizes make 78 rows.
    for (int f = 0; f < int(std::size(Families)); ++f)
        for (int i = 0; i < Families[f].count; ++i)
            for (int size : {16, 32})
                QTest::addRow("%s %d at %d", Families[f].name, i, size) << f << i << size;
}

// At a device pixel ratio of 2 a glyph is painted at twice the pixels, exactly as if asked for twice the
// size: never a 16-pixel image blown up.
void TestIcons::GlyphsRenderAtSizeAndRatio()
{
    QFETCH(int, family);
    QFETCH(int, index);
    QFETCH(int, size);
    const QIcon icon = Families[family].icon(index);
    // The ratio is passed explicitly so that the result does not depend on the screen the test
    // runs on.
    const QPixmap normal = icon.pixmap(QSize(size, size), 1.0);
    const QPixmap dense = icon.pixmap(QSize(size, size), 2.0);
    QCOMPARE(normal.size(), QSize(size, size));
    QCOMPARE(dense.size(), QSize(2 * size, 2 * size));
    QCOMPARE(dense.deviceIndependentSize(), QSizeF(size, size));
    QCOMPARE(Plain(dense), Plain(icon.pixmap(QSize(2 * size, 2 * size), 1.0)));
    // Neither blank nor a filled square: a glyph on a clear ground.
    const QImage image = Plain(normal);
    const int opaque = Count(image, Opaque);
    // At size 16 the mark must cover more than 32 of the 256 pixels, but not all of them.
    QVERIFY2(opaque > size * size / 8, qPrintable(QString::number(opaque)));
    QVERIFY2(opaque < size * size, qPrintable(QString::number(opaque)));
}

// Toolbars, tabs and the listing's gutter paint icons straight onto a high-density surface.
void TestIcons::PaintingIsAsSharpAsThePixmap()
{
    const QIcon icon = MainGlyph(mgBreakpointMark);
    // 40 by 32 real pixels at ratio 2 make a surface of 20 by 16 logical ones. The clear ground
    // lets the glyph's pixels arrive unblended.
    QImage surface(40, 32, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(2);
    surface.fill(Qt::transparent);
    {
        // The inner block ends the painter before the surface is changed and copied.
        QPainter p(&surface);
        icon.paint(&p, QRect(2, 0, 16, 16));
    }
    surface.setDevicePixelRatio(1);
    // The painter's rectangle is logical and copy's is in real pixels: x 2 and width 16 become x 4
    // and width 32.
    const QImage painted = surface.copy(4, 0, 32, 32).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(painted, Plain(icon.pixmap(QSize(16, 16), 2.0)));
}

void TestIcons::ButtonGlyphsHaveAGreyedImage()
{
    for (const QIcon& icon : {EditWordGlyph(), CountsInfoGlyph()}) {
        const QImage normal = Plain(icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal));
        const QImage greyed = Plain(icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled));
        QCOMPARE(greyed.size(), normal.size());
        QVERIFY(greyed != normal);
        // Greying may change colours but not coverage: as many pixels must be at least partly
        // visible as before.
        QCOMPARE(
            Count(greyed, [](QRgb c) { return qAlpha(c) > 0; }), Count(normal, [](QRgb c) { return qAlpha(c) > 0; }));
        // Grey means neighbouring channels differ by 2 at most, which leaves room for rounding:
        // (100, 102, 104) passes, (100, 103, 103) does not.
        QCOMPARE(
            Count(greyed, [](QRgb c) { return qAbs(qRed(c) - qGreen(c)) > 2 || qAbs(qGreen(c) - qBlue(c)) > 2; }), 0);
    }
}

void TestIcons::GutterMarksHaveTheirColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("channel"); // 0 red, 1 green
    QTest::newRow("breakpoint: a red stop sign") << int(mgBreakpointMark) << 0;
    QTest::newRow("current line: a green arrow") << int(mgCurrentLineMark) << 1;
}

// Most of what the mark covers is of its colour, sampled on the listing's 16-pixel glyph.
void TestIcons::GutterMarksHaveTheirColours()
{
    QFETCH(int, index);
    QFETCH(int, channel);
    const QImage image = Plain(MainGlyph(index).pixmap(16));
    const int opaque = Count(image, Opaque);
    const int coloured = Count(image, [channel](QRgb c) {
        // The mark's channel must beat the stronger of the other two by more than 50, which rules
        // out white, grey and yellow. For red, (200, 140, 30) counts and (200, 150, 30) does not.
        const int main = channel == 0 ? qRed(c) : qGreen(c);
        const int other = channel == 0 ? qMax(qGreen(c), qBlue(c)) : qMax(qRed(c), qBlue(c));
        return Opaque(c) && main > other + 50;
    });
    // More than 60 percent, in whole numbers: of 120 opaque pixels at least 73 must be coloured.
    QVERIFY2(coloured * 10 > opaque * 6, qPrintable(QStringLiteral("%1 of %2").arg(coloured).arg(opaque)));
    // Drawn centred in the gutter cell: the mark is balanced about the glyph's middle.
    const QImage left = image.copy(0, 0, 8, 16), right = image.copy(8, 0, 8, 16);
    // With 120 opaque pixels the two halves may differ by 29 at most.
    QVERIFY(qAbs(Count(left, Opaque) - Count(right, Opaque)) < opaque / 4);
}

void TestIcons::PicturesHaveTheirSizes_data()
{
    // 0 is the hourglass, 1 the banner and 2 the product name, as decoded in
    // PicturesHaveTheirSizes.
    QTest::addColumn<int>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    for (qreal dpr : {1.0, 2.0, 1.5}) {
        QTest::addRow("hourglass at %g", dpr) << 0 << QSize(32, 32) << dpr;
        QTest::addRow("banner at %g", dpr) << 1 << QSize(400, 107) << dpr;
        QTest::addRow("product name at %g", dpr) << 2 << QSize(247, 52) << dpr;
    }
    // An invalid QSize marks a ratio that must be refused with a null pixmap. At 1000 the banner
    // would need 400000 by 107000 pixels.
    QTest::addRow("banner at 0") << 1 << QSize() << 0.0;
    QTest::addRow("product name at -1") << 2 << QSize() << -1.0;
    QTest::addRow("hourglass at NaN") << 0 << QSize() << qQNaN();
    QTest::addRow("hourglass at infinity") << 0 << QSize() << qInf();
    QTest::addRow("banner at 1000") << 1 << QSize() << 1000.0;
}

void TestIcons::PicturesHaveTheirSizes()
{
    QFETCH(int, picture);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    const QPixmap pm = picture == 0 ? HourglassFrame(3, dpr) : picture == 1 ? SplashBanner(dpr) : ProductName(dpr);
    if (!size.isValid()) {
        QVERIFY(pm.isNull());
        return;
    }
    // A fractional ratio rounds the real pixels, so the logical size may be off by a fraction of a pixel.
    QCOMPARE(pm.size(), (QSizeF(size) * dpr).toSize());
    // At 1.5 the banner's height of 107 becomes 160.5, rounded to 161 real pixels, which is 107.33
    // logical ones.
    QVERIFY(qAbs(pm.deviceIndependentSize().width() - size.width()) < 1);
    QVERIFY(qAbs(pm.deviceIndependentSize().height() - size.height()) < 1);
    QCOMPARE(pm.devicePixelRatio(), dpr);
    const QImage image = Plain(pm);
    QVERIFY(Count(image, Opaque) > 0);
    // The banner is a photograph: it covers its whole rectangle.
    if (picture == 1)
        QCOMPARE(Count(image, [](QRgb c) { return qAlpha(c) == 255; }), image.width() * image.height());
}

void TestIcons::HourglassFramesAllDiffer()
{
    QList<QImage> frames;
    for (int i = 0; i < HourglassFrameCount; ++i) {
        const QImage frame = Plain(HourglassFrame(i));
        // Every frame is compared with all earlier ones, so a repeat is caught even when the two
        // are not neighbours.
        for (int j = 0; j < frames.size(); ++j)
            QVERIFY2(frame != frames[j], qPrintable(QStringLiteral("%1 = %2").arg(i).arg(j)));
        frames << frame;
    }
    // The sand drains: the top half holds less and less of it from frame 0 to 11.
    const auto sandAbove = [](const QImage& f) {
        // Sand is recognised by colour: strong red with weak blue, in the upper 16 of 32 rows.
        return Count(f.copy(0, 0, 32, 16), [](QRgb c) { return qRed(c) > 180 && qBlue(c) < 140 && Opaque(c); });
    };
    // Equal neighbours are allowed here because a step may leave the count unchanged. Frames 12 to
    // 14 are outside this rule and need only differ from the rest.
    for (int i = 1; i <= 11; ++i)
        QVERIFY2(sandAbove(frames[i]) <= sandAbove(frames[i - 1]), qPrintable(QString::number(i)));
    // Without sand at the start, a colour test that matched nothing would pass the loop and the
    // last check.
    QVERIFY(sandAbove(frames[0]) > 0);
    QCOMPARE(sandAbove(frames[11]), 0);
}

void TestIcons::ProductNameIsBlackOnClear()
{
    const QImage image = Plain(ProductName());
    const int total = image.width() * image.height();
    // Smoothed edges fall into neither count, so the two need not add up to the total. For 247 by
    // 52 pixels, 12844 in all, more than 1605 must be black and more than 4281 clear.
    const int black = Count(image, [](QRgb c) { return qAlpha(c) == 255 && qGray(c) < 40; });
    const int clear = Count(image, [](QRgb c) { return qAlpha(c) == 0; });
    QVERIFY2(black > total / 8, qPrintable(QString::number(black)));
    QVERIFY2(clear > total / 3, qPrintable(QString::number(clear)));
}

// QPixmap needs a running GUI application object, which this macro creates before the tests start.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
