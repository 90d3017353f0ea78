/*
 * Builds the Break Execution dialog and runs its hourglass as a chain of single timer shots. The
 * constructor makes all the frames once; each time the program shows the dialog, FormShow goes
 * back to frame 0 and ShowFrame starts the first shot. When a shot ends, TimerTimer steps
 * FFrameIndex and calls ShowFrame again, which keeps the chain going until the button stops the
 * timer.
 */
#include "shell/FormBreak.h"
#include "art/Icons.h"
#include "controls/DesktopCentre.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmBreak::TfrmBreak(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBreak"));
    setWindowTitle(QStringLiteral("Break Execution"));
    setCursor(Qt::ArrowCursor);

    MixImage = new QLabel(this);
    MixImage->setFixedSize(32, 32);
    Label1 = new QLabel(QStringLiteral("Press Break to pause execution of the program."), this);
    // The hourglass sits in a sunken frame of its own size.
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setFixedSize(34, 34);
    HGImage = new QLabel(Bevel1);
    // The 32 pixel picture sits 1 pixel in, which leaves the 34 pixel frame its border on each
    // side.
    HGImage->setGeometry(1, 1, 32, 32);
    btnBreak = new QPushButton(QStringLiteral("&Break"), this);
    btnBreak->setMinimumSize(75, 25);
    btnBreak->setCursor(Qt::ArrowCursor);
    btnBreak->setDefault(true);
    connect(btnBreak, &QPushButton::clicked, this, &TfrmBreak::btnBreakClick);

    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < FrameCount; ++i)
        FHGImageList[static_cast<size_t>(i)] = VortikIcons::HourglassFrame(i, dpr);
    // Each frame keeps its time to the millisecond, not within the 5 % a
    // coarse timer allows.
    FTimer.setTimerType(Qt::PreciseTimer);
    // The frames last unequal times, so each one starts its own shot: 14 sixtieths give 233 ms, 40
    // give 666 ms and 5 give 83 ms.
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TfrmBreak::TimerTimer);

    auto* top = new QHBoxLayout;
    top->setSpacing(19);
    top->addWidget(MixImage, 0, Qt::AlignTop);
    top->addWidget(Label1, 1, Qt::AlignVCenter);
    top->addWidget(Bevel1, 0, Qt::AlignTop);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(12, 11, 12, 9);
    all->setSpacing(11);
    all->addLayout(top);
    all->addWidget(btnBreak, 0, Qt::AlignHCenter);
    setFixedSize(all->sizeHint().expandedTo(QSize(349, 90)));
}

// A spontaneous show event comes from the window system, as when a window is restored; it neither
// moves the dialog nor restarts the hourglass.
void TfrmBreak::showEvent(QShowEvent* Event)
{
    // In the middle of the desktop, wherever the main window stands.
    if (!Event->spontaneous())
        CentreOnDesktop(this);
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfrmBreak::FormShow()
{
    MixImage->setPixmap(VortikIcons::AppIcon().pixmap(32, 32));
    FFrameIndex = 0;
    ShowFrame();
}

void TfrmBreak::ShowFrame()
{
    // Stopped first because setInterval on a running timer would restart it before the new picture
    // is up.
    FTimer.stop();
    FTimer.setInterval(FrameMs(FFrameIndex));
    HGImage->setPixmap(FHGImageList[static_cast<size_t>(FFrameIndex)]);
    FTimer.start();
}

void TfrmBreak::TimerTimer()
{
    // After frame 14 the index wraps to 0.
    FFrameIndex = (FFrameIndex + 1) % FrameCount;
    ShowFrame();
}

void TfrmBreak::btnBreakClick()
{
    // Not modal, so closing only hides the dialog; the run loop sees that.
    FTimer.stop();
    close();
}
