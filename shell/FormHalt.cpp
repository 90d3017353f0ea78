#include "shell/FormHalt.h"
#include "art/Icons.h"
#include "controls/DesktopCentre.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmHalt::TfrmHalt(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmHalt"));
    setWindowTitle(QStringLiteral("HLT"));
    setModal(true);

    IconImage = new QLabel(this);
    IconImage->setFixedSize(32, 32);
    lblMessage = new QLabel(QStringLiteral("MIX Machine Halted."), this);
    Label1 = new QLabel(QStringLiteral("Press Stop to end the program."), this);
    Label2 = new QLabel(QStringLiteral("Press Break to break on the next line."), this);
    Label3 = new QLabel(QStringLiteral("Press Continue to resume the Run or Step operation."), this);
    btnStop = AnswerButton(QStringLiteral("&Stop"), haStop);
    btnBreak = AnswerButton(QStringLiteral("&Break"), haBreak);
    btnContinue = AnswerButton(QStringLiteral("&Continue"), haContinue);
    btnBreak->setDefault(true);
    setTabOrder(btnStop, btnBreak);
    setTabOrder(btnBreak, btnContinue);

    // The icon at the left, the message and a gap, then the three hints; the
    // buttons centred below.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(lblMessage);
    texts->addSpacing(12);
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(Label3);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(IconImage, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(13);
    buttons->addStretch(1);
    buttons->addWidget(btnStop);
    buttons->addWidget(btnBreak);
    buttons->addWidget(btnContinue);
    buttons->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(12, 12, 12, 10);
    all->setSpacing(14);
    all->addLayout(top);
    all->addLayout(buttons);
    // The resource's client area, or more when the platform's font needs it.
    setFixedSize(all->sizeHint().expandedTo(QSize(328, 127)));
    FormCreate();
}

void TfrmHalt::FormCreate() { IconImage->setPixmap(VortikIcons::AppIcon().pixmap(32, 32)); }

void TfrmHalt::showEvent(QShowEvent* Event)
{
    // In the middle of the desktop, wherever the main window stands.
    if (!Event->spontaneous())
        CentreOnDesktop(this);
    QDialog::showEvent(Event);
    // Enter answers Break: the default button starts with the focus, so a
    // person who tabs to another button and presses Enter gets that one.
    btnBreak->setFocus();
}

QPushButton* TfrmHalt::AnswerButton(const QString& Caption, TMIXHaltAnswer Answer)
{
    auto* button = new QPushButton(Caption, this);
    button->setMinimumSize(75, 25);
    connect(button, &QPushButton::clicked, this, [this, Answer] {
        FAnswer = Answer;
        accept();
    });
    return button;
}

TMIXHaltAnswer TfrmHalt::Execute()
{
    FAnswer = haContinue;
    exec();
    return FAnswer;
}
