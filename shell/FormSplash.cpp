/*
 * Builds one fixed-size, frameless window that serves both as the start-up splash and as the modal
 * About box. The constructor places the children at absolute positions and leaves OK hidden;
 * ShowAsSplash or ExecuteAbout then picks the role, centres the window and shows it. The pictures
 * are made for one pixel density, remembered in FPicturesRatio, and made again when the window is
 * shown, or moved to another screen, at a different density.
 */
#include "shell/FormSplash.h"
#include "controls/DesktopCentre.h"
#include "app/Application.h"
#include "art/Icons.h"
#include "art/Pictures.h"
#include "controls/ModalResult.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// The black frame around the whole window, two pixels wide, drawn over the banner.
class TFrameShape : public QWidget {
public:
    explicit TFrameShape(QWidget* Parent) : QWidget(Parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background of its own the widget leaves the banner visible inside the outline.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // A pen two wide covers one pixel on each side of its path, so the path runs one pixel
        // inside the edge: in a 400-pixel window the right side covers 398 to 400 and nothing is
        // clipped.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

QLabel* Picture(QWidget* Parent, const QRect& Place, const char* Name)
{
    auto* picture = new QLabel(Parent);
    picture->setObjectName(QLatin1String(Name));
    picture->setGeometry(Place);
    return picture;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget* Owner) : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("About Vortik"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(ClientSize);

    // Later children paint over earlier ones: the frame lies over the banner, the icon over both.
    imgMIX = Picture(this, QRect(QPoint(0, 0), VortikIcons::SplashBannerSize), "imgMIX");
    Shape1 = new TFrameShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(QRect(QPoint(0, 0), ClientSize));
    imgIcon = Picture(this, QRect(4, 4, 32, 32), "imgIcon");
    Image1 = Picture(this, QRect(QPoint(121, 110), VortikIcons::ProductNameSize), "Image1");
    lblVersion = new QLabel(QStringLiteral("Version %1").arg(ProgramVersion()), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QPalette grey = lblVersion->palette();
    grey.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
    lblVersion->setPalette(grey);
    lblVersion->adjustSize();
    // Right-aligned under the product name, level with where the OK button sits.
    lblVersion->move(Image1->geometry().right() + 1 - lblVersion->width(), 240 - lblVersion->height() / 2);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    const QSize button = QSize(75, 25).expandedTo(btnOK->sizeHint());
    // A button taller than 25 grows evenly up and down: at 31 high it starts at y 225, so its
    // middle stays near y 240, where the version text is centred.
    btnOK->setGeometry(QRect(QPoint(24, 228 + (25 - button.height()) / 2), button));
    btnOK->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    PaintPictures();
}

void TfrmSplash::PaintPictures()
{
    const qreal ratio = devicePixelRatioF();
    // FPicturesRatio starts at 0, which no screen has, so the first call paints; later calls cost
    // nothing until the density changes.
    if (ratio == FPicturesRatio)
        return;
    FPicturesRatio = ratio;
    imgMIX->setPixmap(VortikIcons::SplashBanner(ratio));
    imgIcon->setPixmap(VortikIcons::AppIcon().pixmap(QSize(32, 32), ratio));
    Image1->setPixmap(VortikIcons::ProductName(ratio));
}

void TfrmSplash::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    PaintPictures();
    // Dragged to a screen of another density, the pictures are painted again for it.
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &TfrmSplash::PaintPictures, Qt::UniqueConnection);
    if (btnOK->isVisible())
        btnOK->setFocus();
}

void TfrmSplash::ShowAsSplash()
{
    btnOK->hide();
    // Only the type bits are replaced, so the frameless and stay-on-top hints survive. Changing
    // the flags hides a window, so this has to come before show.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::SplashScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    CentreOnDesktop(this);
    show();
    PaintPictures();
    // Paints at once instead of waiting for the event loop, which may not be running yet during
    // start-up.
    repaint();
}

int TfrmSplash::ExecuteAbout()
{
    btnOK->show();
    CentreOnDesktop(this);
    return exec();
}
