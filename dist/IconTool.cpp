// Build-time tool: writes the program's painted icon as PNG files into a hicolor icon theme tree, one per
// size, so that the desktop entry and file managers show the same icon as the program's windows.
//   vortik_icon_tool OUTDIR SIZE...   writes OUTDIR/hicolor/SIZExSIZE/apps/vortik.png for each SIZE
#include "art/Icons.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    // A build machine may have no display: paint off screen, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vortik_icon_tool OUTDIR SIZE...\n");
        return 64;
    }
    const QIcon icon = VortikIcons::AppIcon();
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "vortik_icon_tool: not an icon size: %s\n", qPrintable(args[i]));
            return 64;
        }
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args[1]).arg(size);
        const QString file = folder + QStringLiteral("/vortik.png");
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        image.setDevicePixelRatio(1);
        if (image.size() != QSize(size, size) || !QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "vortik_icon_tool: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
