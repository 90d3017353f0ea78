// The main window's Options command and About box: the dialog filled from the live values, Cancel
// changing nothing even after a font was picked, OK applying every value with the font first, and the
// About box with its OK button.
#include "app/Application.h"
#include "controls/MEditor.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "devices/MIXDevice.h"
#include "machine/MIXMachine.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "shell/FormOptions.h"
#include "shell/FormSplash.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/TempSettings.h"

#include "tests/support/widgets/TestMain.h"
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Carries the fixed-pitch hint from the start, so it can be handed straight to the editor as well
// as to the font dialog.
QFont Mono(int Points)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"), Points);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Picks Font in the font dialog that the Font button opens, and confirms it.
void PickFont(TfrmOptions* Options, const QFont& Font)
{
    // The answer is queued before the click because the click blocks until the font dialog has
    // closed. The answerer is local and lives just long enough for that one dialog.
    TModalAnswerer person("QFontDialog");
    person.Queue([Font](QWidget* w) {
        // The static cast relies on the class name given to the answerer, which selects the window
        // passed in.
        auto* dlg = static_cast<QFontDialog*>(w);
        dlg->setCurrentFont(Font);
        QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(Options->btnFont, Qt::LeftButton);
}

// Records what the rest of the settings were when the editor's font changed.
class TFontChangeSpy : public QObject {
public:
    // The filter goes on the editor, the widget whose font the command changes. The main window is
    // only borrowed and must outlive the spy's last event.
    TFontChangeSpy(TfrmMain* Main) : FMain(Main) { Main->Editor->installEventFilter(this); }
    bool Seen = false;
    bool ReloadLastFile = false;
    int HaltCycles = 0;
    bool AutoResetDevices = false;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // Only the first font change is kept. A later one could arrive after the other settings
        // were applied and would overwrite the evidence of the order.
        if (Event->type() == QEvent::FontChange && !Seen) {
            Seen = true;
            ReloadLastFile = FMain->ReloadLastFile();
            HaltCycles = FMain->Machine().HaltCycles();
            AutoResetDevices = FMain->AutoResetDevices();
        }
        // Returning false lets the event go on to the editor, so watching does not alter what is
        // being tested.
        return false;
    }

private:
    TfrmMain* FMain;
};

} // namespace

// Each test gets a fresh settings store and a fresh IDE, so values changed by one test are back at
// their defaults in the next.
class TestOptionsCommand : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempSettings> FTemp;
    std::unique_ptr<TIde> I;

private slots:
    void init()
    {
        // The store comes first so that it is in place when the IDE starts. cleanup() goes the
        // other way round, and the IDE closes while the temporary store still exists.
        FTemp = std::make_unique<TTempSettings>();
        I = std::make_unique<TIde>();
    }
    void cleanup()
    {
        I.reset();
        FTemp.reset();
    }

    void dialogShowsTheLiveValues_data()
    {
        QTest::addColumn<bool>("flip");
        QTest::newRow("defaults") << false;
        QTest::newRow("every value changed") << true;
    }
    void dialogShowsTheLiveValues()
    {
        QFETCH(bool, flip);
        TfrmMain& m = *I->Main;
        // Every value set here differs from its default, so a control that showed a default
        // instead of the live value would be caught.
        if (flip) {
            m.Machine().SetHaltCycles(77);
            m.Machine().SetConfirmNonASM(false);
            m.Machine().SetIncludeHLTTime(true);
            m.SetAutoResetDevices(false);
            m.SetViewsStayOnTop(false);
            m.ApplyEditorFont(Mono(15));
            // All five units get the same limit because the dialog has a single box for them. The
            // box must then show 1234 and not 1000000.
            for (int unit = 16; unit <= 20; ++unit)
                m.Machine().Device(unit).SetLineLimit(1234);
            m.SetHistoryLimit(64);
        }
        // Checks that fail inside the answer leave only the answer, and an answer that is not
        // called checks nothing. The flag makes a dialog that did not open count as a failure.
        bool answered = false;
        I->Options([&](TfrmOptions* o) {
            answered = true;
            QCOMPARE(o->parentWidget(), &m);
            QCOMPARE(o->PanelFont(), m.Editor->font());
            QCOMPARE(o->pnlFont->text(), m.Editor->font().family());
            QCOMPARE(o->chkReloadLastFile->isChecked(), m.ReloadLastFile());
            QCOMPARE(o->edtHaltCycles->IntValue(), m.Machine().HaltCycles());
            QCOMPARE(o->chkStayOnTop->isChecked(), !flip);
            QCOMPARE(o->chkConfirmNonASM->isChecked(), !flip);
            QCOMPARE(o->chkIncludeHLTTime->isChecked(), flip);
            QCOMPARE(o->chkAutoResetDevices->isChecked(), !flip);
            QCOMPARE(o->edtDeviceOutputLimit->IntValue(), flip ? 1234 : 1000000);
            QCOMPARE(o->edtHistoryLimit->IntValue(), flip ? 64 : 256);
            QTest::keyClick(o, Qt::Key_Escape);
        });
        QVERIFY(answered);
        // The dialog was a child of the main window, so finding none there shows that it was not
        // merely hidden.
        QVERIFY(!m.findChild<TfrmOptions*>()); // destroyed after its showing
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("pickFont");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("font picked, Cancel") << true << false;
        QTest::newRow("font picked, Escape") << true << true;
    }
    void cancelChangesNothing()
    {
        QFETCH(bool, pickFont);
        QFETCH(bool, byEscape);
        TfrmMain& m = *I->Main;
        const QFont font = m.Editor->font();
        I->Options([&](TfrmOptions* o) {
            if (pickFont) {
                // The font dialog is confirmed here and only the Options dialog is cancelled
                // afterwards. The pick may therefore reach the panel but not the editor.
                PickFont(o, Mono(20));
                QCOMPARE(o->PanelFont().pointSize(), 20);
            }
            // Each control is moved away from its default, so a value that slipped through on
            // Cancel would show in the checks below.
            o->chkReloadLastFile->setChecked(false);
            o->chkStayOnTop->setChecked(false);
            o->chkConfirmNonASM->setChecked(false);
            o->chkIncludeHLTTime->setChecked(true);
            o->chkAutoResetDevices->setChecked(false);
            o->edtHaltCycles->SetIntValue(5);
            o->edtDeviceOutputLimit->SetIntValue(5);
            o->edtHistoryLimit->SetIntValue(16);
            if (byEscape)
                QTest::keyClick(o, Qt::Key_Escape);
            else
                QTest::mouseClick(o->btnCancel, Qt::LeftButton);
        });
        QCOMPARE(m.Editor->font(), font);
        QCOMPARE(m.Grid->font(), font);
        QVERIFY(m.ReloadLastFile());
        QVERIFY(I->Memory->StayOnTop() && I->CPU->StayOnTop() && I->Devices->StayOnTop());
        QVERIFY(m.Machine().ConfirmNonASM());
        QVERIFY(!m.Machine().IncludeHLTTime());
        QVERIFY(m.AutoResetDevices());
        QCOMPARE(m.Machine().HaltCycles(), 1000);
        QCOMPARE(m.Machine().Device(17).LineLimit(), 1000000);
        QCOMPARE(m.HistoryLimit(), 256);
    }

    // OK applies the font first and then the rest; the Halt cycles box is held to its range even when
    // Enter answers with the caret still in it.
    void okAppliesEveryValueFontFirst()
    {
        TfrmMain& m = *I->Main;
        // In place before the command runs. Picking the font changes only the dialog's panel, so
        // the first change the editor sees comes from OK.
        TFontChangeSpy spy(&m);
        I->Options([&](TfrmOptions* o) {
            PickFont(o, Mono(16));
            o->chkReloadLastFile->setChecked(false);
            o->chkStayOnTop->setChecked(false);
            o->chkConfirmNonASM->setChecked(false);
            o->chkIncludeHLTTime->setChecked(true);
            o->chkAutoResetDevices->setChecked(false);
            o->edtDeviceOutputLimit->SetIntValue(2500);
            o->edtHistoryLimit->SetIntValue(4096);
            // The Halt cycles box is filled last so that the caret is still in it at Return. The
            // typed 100001 must arrive in the machine as 100000.
            o->edtHaltCycles->setFocus();
            o->edtHaltCycles->selectAll();
            QTest::keyClicks(o->edtHaltCycles, QStringLiteral("100001"));
            QTest::keyClick(o->edtHaltCycles, Qt::Key_Return);
        });
        QCOMPARE(m.Editor->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(m.Editor->font().pointSize(), 16);
        QCOMPARE(m.Grid->font(), m.Editor->font());
        QVERIFY(!m.ReloadLastFile());
        QCOMPARE(m.Machine().HaltCycles(), 100000);
        QVERIFY(!I->Memory->StayOnTop() && !I->CPU->StayOnTop() && !I->Devices->StayOnTop());
        QVERIFY(!m.Machine().ConfirmNonASM());
        QVERIFY(m.Machine().IncludeHLTTime());
        QVERIFY(!m.AutoResetDevices());
        for (int unit : {17, 18})
            QCOMPARE(m.Machine().Device(unit).LineLimit(), 2500);
        QCOMPARE(m.HistoryLimit(), 4096);
        QVERIFY(spy.Seen);
        // At the moment the font changed the other settings still had their old values: reload on,
        // 1000 cycles, automatic reset on. Applying any of these three before the font would have
        // been recorded here.
        QVERIFY(spy.ReloadLastFile);
        QCOMPARE(spy.HaltCycles, 1000);
        QVERIFY(spy.AutoResetDevices);
    }

    // Nothing reaches the store before the window closes.
    void optionsWriteNothingToTheStore()
    {
        I->Options([](TfrmOptions* o) {
            o->edtHaltCycles->SetIntValue(42);
            QTest::mouseClick(o->btnOK, Qt::LeftButton);
        });
        QCOMPARE(I->Main->Machine().HaltCycles(), 42);
        // The machine already holds 42, while the raw text of the store does not even contain the
        // key.
        QVERIFY(!FTemp->ReadRaw().contains("HaltCycles"));
    }

    void aboutBoxShowsOKAndEnterClosesIt()
    {
        // The findings are copied out into locals because the box no longer exists once the
        // command returns.
        bool okShown = false;
        QString caption;
        TModalAnswerer person("TfrmSplash");
        person.Queue([&](QWidget* w) {
            auto* about = static_cast<TfrmSplash*>(w);
            okShown = about->btnOK->isVisible();
            caption = about->windowTitle();
            QCOMPARE(about->parentWidget(), I->Main.get());
            QTest::keyClick(about, Qt::Key_Return);
        });
        // Blocks until the queued answer has closed the box, so the answerer has to be set up
        // beforehand.
        I->Main->About1->trigger();
        QVERIFY(okShown);
        QCOMPARE(caption, QStringLiteral("About Vortik"));
        QVERIFY(!I->Main->findChild<TfrmSplash*>());
    }

    void menuItemsHaveTheirCaptions()
    {
        // The ampersand is part of the text and marks the letter that picks the item from the
        // keyboard.
        QCOMPARE(I->Main->Options1->text(), QStringLiteral("&Options..."));
        QCOMPARE(I->Main->About1->text(), QStringLiteral("&About Vortik..."));
    }
};

VORTIK_TEST_MAIN(TestOptionsCommand)
#include "tst_options_command.moc"
