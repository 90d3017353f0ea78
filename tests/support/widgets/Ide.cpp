/*
 * Runs the whole IDE for a test and works it through simulated keys. The constructor creates the
 * windows, shows the main one and waits until it is active, because key presses and shortcuts
 * depend on focus. Most input goes through Key or Type, which let the application fall idle
 * afterwards so that a test reads up-to-date state. Close ends the run as a person would, while
 * the destructor also copes with a run already closed.
 */
#include "tests/support/widgets/Ide.h"
#include "app/Application.h"
#include "controls/MEditor.h"
#include "controls/SortGrid.h"
#include "program/StartUp.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormOptions.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

TIde::TIde(const QString& StartupFile, const std::function<void(TIde&)>& BeforeShow)
{
    TApplication* app = TApplication::Instance();
    app->SetTitle(QStringLiteral("Vortik"));
    app->ErrorBox = [this](const QString&, const QString& Message) { Errors << Message; };
    Main = CreateIdeWindows();
    Devices = Main->Devices();
    CPU = Main->CPUView();
    Memory = Main->MemoryView();
    Main->SetStartupFile(StartupFile);
    // Runs after the window pointers are set and before the first showing, so the callback can use
    // them to arrange the start.
    if (BeforeShow)
        BeforeShow(*this);
    Main->show();
    if (!QTest::qWaitForWindowExposed(Main.get()))
        qWarning("the main window was not shown");
    Main->activateWindow();
    if (!QTest::qWaitForWindowActive(Main.get()))
        qWarning("the main window did not become active");
    Idle();
}

TIde::~TIde()
{
    if (Main)
        Main->Editor->SetModified(false); // nothing may ask about unsaved text on the way out
    Main.reset();
    // The handler writes into this object's Errors, so it is removed before that list goes away.
    TApplication::Instance()->ErrorBox = nullptr;
}

void TIde::Close()
{
    Main->Editor->SetModified(false);
    // Destroying the window would not send it a close event, so close() has to come before the
    // reset.
    Main->close();
    Main.reset();
    // The main window owned these three, so the pointers would dangle after the reset.
    Devices = nullptr;
    CPU = nullptr;
    Memory = nullptr;
}

void TIde::Options(const std::function<void(TfrmOptions*)>& Answer)
{
    // Lives until ExecuteAction returns, and so covers the whole time the dialog is open.
    TModalAnswerer person("TfrmOptions");
    person.Queue([Answer](QWidget* w) { Answer(static_cast<TfrmOptions*>(w)); });
    Main->ExecuteAction(Main->Options1);
}

void TIde::Idle() const { TApplication::Instance()->DoIdle(); }

void TIde::Key(int Key, Qt::KeyboardModifiers Modifiers) const
{
    // The window manager gives the main window back its activation when a
    // dialog closes; the offscreen platform has none.
    if (QApplication::activeWindow() != Main.get()) {
        Main->activateWindow();
        if (!QTest::qWaitForWindowActive(Main.get()))
            qWarning("the main window did not become active again");
    }
    // Brings the enabled states up to date first, because the shortcut of a disabled action does
    // nothing.
    Idle();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Main.get();
    QTest::keyClick(target, Qt::Key(Key), Modifiers);
    Idle();
}

void TIde::Type(const QString& Text) const
{
    const QStringList lines = Text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Enter goes between the pieces only: "A\nB" presses it once, and "A\n" splits into "A"
        // and "", so it ends with Enter.
        if (i > 0)
            QTest::keyClick(Main->Editor, Qt::Key_Return);
        QTest::keyClicks(Main->Editor, lines[i]);
    }
    Idle();
}

void TIde::SetSource(const QString& Text) const
{
    Main->Editor->setPlainText(Text);
    Idle();
}

bool TIde::Assemble(const QString& Text) const
{
    SetSource(Text);
    // Key sends to the focused widget, so the editor gets the focus before F6.
    Main->Editor->setFocus();
    Key(Qt::Key_F6);
    // Success is read from the page shown: the debugger's tab must be in front after F6.
    return Main->PageCtrl->currentWidget() == Main->tabDebugger;
}

TSortGrid* TIde::Grid() const { return Main->Grid; }

QString TIde::Panel(int Index) const { return Main->StatusPanels[Index]->text(); }

QPoint TIde::CellCentre(int Col, int Row) const { return Main->Grid->CellRect(Col, Row).center(); }

void TIde::Run() const { Key(Qt::Key_F9); }

void TIde::Step() const { Key(Qt::Key_F7); }

bool TIde::Enabled(QAction* Action) const
{
    // Without this the action could still show the state from before the last change.
    Idle();
    return Action->isEnabled();
}
