/*
 * Wraps glyph painting functions in QIcons that draw themselves on demand at the size asked for. A
 * public function picks a painting function, from a table or directly, and Make puts it with a
 * name into a TGlyphEngine that the QIcon owns. Both painting and pixmap requests end in Render,
 * which looks in the application-wide QPixmapCache and on a miss paints, greys if disabled, and
 * stores. The name is part of the cache key, so two glyphs sharing one would show each other's
 * picture.
 */
#include "art/Icons.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "art/DeviceGlyphs.h"
#include "art/Lettering.h"
#include "art/MainGlyphs.h"
#include "art/MarkGlyphs.h"

namespace VortikIcons {

namespace {

// Paints a glyph into a 16 x 16 design space; `pixels` is the side of the square it will cover on the device,
// for the few glyphs that simplify themselves when small.
using GlyphArt = void (*)(QPainter& p, int pixels);

// Adapts a function that takes only a painter to GlyphArt by dropping the size. The function is a
// template argument, so each use is a plain function whose address fits a constexpr table.
template <void (*Paint)(QPainter&)> void Plain(QPainter& p, int) { Paint(p); }

// The order must follow TMainGlyph, whose values are used as indexes. Raising the count without
// adding an entry still compiles but leaves a null pointer for Render to call.
constexpr GlyphArt MainArt[MainGlyphCount] = {Plain<MainGlyphs::Copy>, Plain<MainGlyphs::Cut>, Plain<MainGlyphs::Paste>,
    Plain<MainGlyphs::New>, Plain<MainGlyphs::Open>, Plain<MainGlyphs::Save>, Plain<MainGlyphs::Undo>,
    Plain<MainGlyphs::Assemble>, Plain<MainGlyphs::Run>, Plain<MainGlyphs::Step>, Plain<MainGlyphs::ToggleBreakpoint>,
    Plain<MainGlyphs::Cpu>, Plain<MainGlyphs::Devices>, Plain<MainGlyphs::Memory>, Plain<MainGlyphs::EditorTab>,
    Plain<MainGlyphs::DebuggerTab>, Plain<MainGlyphs::Errors>, Plain<MainGlyphs::StopSign>,
    Plain<MainGlyphs::CurrentLineArrow>, Plain<MainGlyphs::GoToAddress>, Plain<MainGlyphs::GoToSourceLine>,
    Plain<MainGlyphs::StepBack>, Plain<MainGlyphs::RunBackward>, Plain<MainGlyphs::Breakpoints>};

// The order must follow TDeviceGlyph. The last six reuse the main window's functions but are
// cached under their own names: Open is main4 there and device6 here.
constexpr GlyphArt DeviceArt[DeviceGlyphCount] = {Plain<DeviceGlyphs::CardReader>, Plain<DeviceGlyphs::CardPunch>,
    Plain<DeviceGlyphs::LinePrinter>, Plain<DeviceGlyphs::Typewriter>, Plain<DeviceGlyphs::PaperTape>,
    Plain<DeviceGlyphs::Busy>, Plain<MainGlyphs::Open>, Plain<MainGlyphs::Save>, Plain<MainGlyphs::Cut>,
    Plain<MainGlyphs::Copy>, Plain<MainGlyphs::Paste>, Plain<MainGlyphs::Undo>};

// The greyed image of a disabled button: the glyph's own lightness, washed out and more transparent.
void Grey(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // Clear pixels stay as they are, and the division by a below needs a non-zero alpha.
            if (a == 0)
                continue;
            // The image is premultiplied: undo it for the grey, and apply the new alpha to the result.
            const int grey = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32 * 255 / a;
            // Maps 0..255 to 102..255, so black turns mid-grey and white stays white. Opaque black
            // ends with alpha 153 and channels of 102 * 153 / 255 = 61, which keeps them within
            // alpha as a premultiplied format requires.
            const int washed = grey * 3 / 5 + 102;
            const int na = a * 3 / 5;
            const int v = washed * na / 255;
            line[x] = qRgba(v, v, v, na);
        }
    }
}

class TGlyphEngine : public QIconEngine {
public:
    TGlyphEngine(GlyphArt art, QString name) : FArt(art), FName(std::move(name)) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        if (side <= 0)
            return;
        // Rendered in device pixels and then marked with the ratio: a 16-unit square at ratio 2
        // gives a 32-pixel pixmap that still covers 16 units.
        QPixmap pm = Render(QSize(side, side) * dpr, mode);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2), pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override { return Render(size, mode); }

    // The scale is ignored; size alone decides how many pixels are painted.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        return Render(size, mode);
    }

    // Vector shapes can fill whatever size is asked, so nothing is rounded to the sizes listed
    // below.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QString key() const override { return QStringLiteral("VortikGlyph"); }
    QString iconName() override { return FName; }
    QIconEngine* clone() const override { return new TGlyphEngine(FArt, FName); }

private:
    QPixmap Render(const QSize& size, QIcon::Mode mode) const
    {
        if (size.isEmpty())
            return QPixmap();
        const bool disabled = mode == QIcon::Disabled;
        // Only Disabled has its own image; the other modes share one. The New glyph at 32 pixels
        // is vortik/main3/32x32/0. Anything else that came to affect the picture would have to
        // join the key.
        const QString cacheKey =
            QStringLiteral("vortik/%1/%2x%3/%4").arg(FName).arg(size.width()).arg(size.height()).arg(disabled ? 1 : 0);
        QPixmap cached;
        if (QPixmapCache::find(cacheKey, &cached))
            return cached;

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return QPixmap(); // a size beyond memory
        // A new QImage holds undefined pixels, which would show wherever the glyph paints nothing.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before Grey writes to the image and before it is
            // moved away.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const int side = qMin(size.width(), size.height());
            // A size that isn't square gets the glyph centred, with clear margins.
            p.translate((size.width() - side) / 2, (size.height() - side) / 2);
            p.scale(side / 16.0, side / 16.0);
            // The art gets its side in device pixels, by which AppIconArt picks its simpler form
            // below 24.
            FArt(p, side);
        }
        if (disabled)
            Grey(image);
        const QPixmap result = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(cacheKey, result);
        return result;
    }

    GlyphArt FArt;
    QString FName;
};

QIcon Make(GlyphArt art, const QString& name) { return QIcon(new TGlyphEngine(art, name)); }

} // namespace

QIcon MainGlyph(int index)
{
    if (index < 0 || index >= MainGlyphCount)
        return QIcon();
    return Make(MainArt[index], QStringLiteral("main%1").arg(index));
}

QIcon DeviceGlyph(int index)
{
    if (index < 0 || index >= DeviceGlyphCount)
        return QIcon();
    return Make(DeviceArt[index], QStringLiteral("device%1").arg(index));
}

QIcon EditWordGlyph() { return Make(Plain<DeviceGlyphs::EditWord>, QStringLiteral("edit-word")); }

QIcon CountsInfoGlyph() { return Make(Plain<DeviceGlyphs::CountsInfo>, QStringLiteral("counts-info")); }

QIcon ErrorMarkGlyph() { return Make(Plain<MarkGlyphs::ErrorMark>, QStringLiteral("error-mark")); }

QIcon WarningMarkGlyph() { return Make(Plain<MarkGlyphs::WarningMark>, QStringLiteral("warning-mark")); }

QIcon AppIcon() { return Make(Lettering::AppIconArt, QStringLiteral("app")); }

} // namespace VortikIcons
