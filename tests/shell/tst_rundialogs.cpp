// The HLT dialog, the Break Execution dialog and the machine's message boxes.
#include "assembler/MIXAssembler.h"
#include "controls/ModalResult.h"
#include "machine/MIXMachine.h"
#include "model/MIXProgram.h"
#include "shell/FormBreak.h"
#include "shell/FormHalt.h"
#include "shell/MachineDialogs.h"
#include "tests/support/widgets/ModalAnswerer.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

// addColumn and QFETCH carry a value as a QVariant, which needs the enum's metatype.
Q_DECLARE_METATYPE(TMIXMachineState)
Q_DECLARE_METATYPE(TMIXHaltAnswer)

class TestRunDialogs : public QObject {
    Q_OBJECT

    static QStringList Texts(const QList<QLabel*>& labels)
    {
        QStringList texts;
        for (QLabel* l : labels)
            texts << l->text();
        return texts;
    }

private slots:
    void haltDialogLooksAsResourced()
    {
        TfrmHalt dialog;
        QCOMPARE(dialog.objectName(), QString("frmHalt"));
        QCOMPARE(dialog.windowTitle(), QString("HLT"));
        QCOMPARE(Texts({dialog.lblMessage, dialog.Label1, dialog.Label2, dialog.Label3}),
            QStringList({"MIX Machine Halted.", "Press Stop to end the program.",
                "Press Break to break on the next line.", "Press Continue to resume the Run or Step operation."}));
        QCOMPARE(dialog.btnStop->text(), QString("&Stop"));
        QCOMPARE(dialog.btnBreak->text(), QString("&Break"));
        QCOMPARE(dialog.btnContinue->text(), QString("&Continue"));
        // Enter presses the default button, which is why the Enter row of haltDialogAnswers
        // expects haBreak.
        QVERIFY(dialog.btnBreak->isDefault());
        // Without a close button in the title bar the three buttons are the plain ways out; other
        // ones are covered by anyOtherWayOutContinues.
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog.IconImage->pixmap().isNull());
        // Widths are read once the window is up, because the layout sets them when the dialog is
        // shown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() >= 328 && dialog.height() >= 127);
        // Tab order Stop, Break, Continue; no text is cut off.
        QCOMPARE(dialog.btnStop->nextInFocusChain(), dialog.btnBreak);
        QCOMPARE(dialog.btnBreak->nextInFocusChain(), dialog.btnContinue);
        for (QLabel* l : {dialog.lblMessage, dialog.Label1, dialog.Label2, dialog.Label3})
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        for (QPushButton* b : {dialog.btnStop, dialog.btnBreak, dialog.btnContinue})
            QVERIFY(b->width() >= 75 && b->height() >= 25 && b->width() >= b->sizeHint().width());
    }

    void haltDialogAnswers_data()
    {
        // "Enter" and "Escape" in this column are sent as keys; other words are the caption of the
        // button to click.
        QTest::addColumn<QString>("how");
        QTest::addColumn<TMIXHaltAnswer>("answer");
        QTest::newRow("Stop ends the program") << "Stop" << haStop;
        QTest::newRow("Break pauses") << "Break" << haBreak;
        QTest::newRow("Continue goes on") << "Continue" << haContinue;
        QTest::newRow("Enter is Break") << "Enter" << haBreak;
        QTest::newRow("Escape does nothing, then Continue") << "Escape" << haContinue;
    }
    void haltDialogAnswers()
    {
        QFETCH(QString, how);
        QFETCH(TMIXHaltAnswer, answer);
        TModalAnswerer answerer;
        if (how == "Enter") {
            answerer.Queue(TModalAnswerer::Key(Qt::Key_Return));
        } else if (how == "Escape") {
            // Escape has to leave the dialog open. If it closed it, the queued click would stay
            // unused and the Pending() check at the end would find 1 instead of 0, even though the
            // answer might still be haContinue.
            answerer.Queue(TModalAnswerer::Key(Qt::Key_Escape));
            answerer.Queue(TModalAnswerer::Click("Continue"));
        } else {
            answerer.Queue(TModalAnswerer::Click(how));
        }
        TfrmHalt dialog;
        // Execute() blocks until the dialog closes, so the answers are queued beforehand.
        QCOMPARE(dialog.Execute(), answer);
        QCOMPARE(answerer.Pending(), 0);
    }

    // Closed by other means than its three buttons, the dialog lets the program go on.
    void anyOtherWayOutContinues()
    {
        // Each code is forced through done() and must come back as haContinue, also 99, which is
        // given as a bare number with no mr name.
        for (int result : {int(mrNone), int(mrOk), int(mrCancel), int(mrNo), int(mrYes), 99}) {
            TModalAnswerer answerer;
            answerer.Queue([result](QWidget* d) { static_cast<QDialog*>(d)->done(result); });
            TfrmHalt dialog;
            QCOMPARE(dialog.Execute(), haContinue);
        }
    }

    void breakDialogLooksAsResourced()
    {
        TfrmBreak dialog;
        QCOMPARE(dialog.objectName(), QString("frmBreak"));
        QCOMPARE(dialog.windowTitle(), QString("Break Execution"));
        QCOMPARE(dialog.Label1->text(), QString("Press Break to pause execution of the program."));
        QCOMPARE(dialog.btnBreak->text(), QString("&Break"));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // The program goes on running behind this dialog, so it must not block the main window.
        QVERIFY(!dialog.isModal());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() >= 349 && dialog.height() >= 90);
        QVERIFY(dialog.Label1->width() >= dialog.Label1->sizeHint().width());
        QVERIFY(!dialog.MixImage->pixmap().isNull());
        QCOMPARE(dialog.HGImage->size(), QSize(32, 32));
    }

    // Frames 0 to 10 stay 233 ms, frame 11 two thirds of a second, the
    // turning frames 83 ms each; every frame's time starts when it is shown.
    void hourglassTiming()
    {
        TfrmBreak dialog;
        dialog.show();
        QCOMPARE(dialog.FrameIndex(), 0);
        QVERIFY(dialog.Timer().isActive());
        QCOMPARE(dialog.Timer().timerType(), Qt::PreciseTimer);
        QList<int> seen;
        QList<QImage> images;
        // TimerTimer() is called by hand, so a full round of 11 * 233 + 666 + 3 * 83 = 3478 ms is
        // checked without waiting for it. The interval is read before the step, while it still
        // belongs to frame i.
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(dialog.FrameIndex(), i);
            seen << dialog.Timer().interval();
            images << dialog.HGImage->pixmap().toImage();
            QVERIFY(dialog.Timer().isActive());
            dialog.TimerTimer();
        }
        // Step fifteen leads from frame 14 back to 0. The timer is still running here, and the
        // last check lets it reach frame 1 in real time.
        QCOMPARE(dialog.FrameIndex(), 0); // round again
        QCOMPARE(seen, QList<int>({233, 233, 233, 233, 233, 233, 233, 233, 233, 233, 233, 666, 83, 83, 83}));
        // Only neighbours are compared; frames further apart may look alike.
        for (int i = 1; i < 15; ++i)
            QVERIFY2(images[i] != images[i - 1], qPrintable(QString("frame %1 looks like the one before").arg(i)));
        // The timer itself moves the frames on.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.FrameIndex(), 1, 2000);
    }

    void breakHidesTheDialogAndShowingStartsOver()
    {
        TfrmBreak dialog;
        dialog.show();
        // Two steps by hand take the dialog off frame 0, so the restart further down can be told
        // from an animation that never moved.
        dialog.TimerTimer();
        dialog.TimerTimer();
        QCOMPARE(dialog.FrameIndex(), 2);
        QTest::mouseClick(dialog.btnBreak, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Timer().isActive());
        dialog.show();
        QCOMPARE(dialog.FrameIndex(), 0);
        QVERIFY(dialog.Timer().isActive());
    }

    // Both dialogs come up in the middle of the desktop, not over the window
    // that owns them, wherever that window stands.
    void dialogsAreCentredOnTheDesktop_data()
    {
        QTest::addColumn<bool>("halt");
        QTest::newRow("HLT") << true;
        QTest::newRow("Break Execution") << false;
    }
    void dialogsAreCentredOnTheDesktop()
    {
        QFETCH(bool, halt);
        QWidget owner;
        const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
        // The owner sits in the top left corner, its centre near (110, 85) from there. A dialog
        // centred on the owner would thus miss the middle of the desktop by far more than the two
        // pixels allowed.
        owner.setGeometry(desktop.left() + 10, desktop.top() + 10, 200, 150);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Declared after the owner and so destroyed before it: the dialog leaves its parent's list
        // of children first, and the owner does not delete it a second time.
        std::unique_ptr<QDialog> dialog;
        if (halt)
            dialog = std::make_unique<TfrmHalt>(&owner);
        else
            dialog = std::make_unique<TfrmBreak>(&owner);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The frame counts, title bar included. Halving odd and even sizes may put each coordinate
        // off by one, and a sum of 2 allows for that.
        const QPoint off = dialog->frameGeometry().center() - desktop.center();
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QString("%1, %2 from the centre").arg(off.x()).arg(off.y())));
    }

    void unassembledCellQuestion_data()
    {
        // NoButton is no answer to give but marks the row that queues none; the box must then
        // still appear once and close.
        QTest::addColumn<int>("answer");
        QTest::addColumn<TMIXMachineState>("state");
        QTest::newRow("Yes executes") << int(QMessageBox::Yes) << msRunning;
        QTest::newRow("No stops") << int(QMessageBox::No) << msStopped;
        QTest::newRow("Escape stops") << int(QMessageBox::NoButton) << msStopped;
    }
    void unassembledCellQuestion()
    {
        QFETCH(int, answer);
        QFETCH(TMIXMachineState, state);
        QWidget owner;
        TMachineDialogs dialogs(&owner);
        // Declared after the dialogs it is given, the machine is destroyed before them, so its
        // pointer to them stays valid as long as it lives.
        TMIXMachine machine;
        machine.SetDialogs(&dialogs);
        TMIXProgram empty;
        // Nothing was assembled, so the location counter points at address 0 with no instruction,
        // and a single step brings up the question.
        machine.Load(empty);
        TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
        if (answer != QMessageBox::NoButton)
            boxes.Queue(QMessageBox::StandardButton(answer));
        machine.Step();
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QString("Confirmation"));
        QCOMPARE(boxes.Last().Text,
            QString("The location counter references an instruction at address 0 that "
                    "wasn't assembled.\r\n\r\nDo you really want to execute this instruction?"));
        QCOMPARE(boxes.Last().Icon, QMessageBox::Question);
        QCOMPARE(boxes.Last().Buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(machine.State(), state);
    }

    void invalidLocationIsReported()
    {
        QWidget owner;
        TMachineDialogs dialogs(&owner);
        TMIXMachine machine;
        machine.SetDialogs(&dialogs);
        // MIX memory runs from 0 to 3999, so 4000 is one past its end. The assembler accepts the
        // operand; the error comes from the machine within the first Step(), which returns false.
        TMIXStringList source({"START JMP 4000", " HLT", " END START"});
        TMIXAssembler assembler(source);
        QVERIFY(assembler.Assemble());
        machine.Load(assembler.Program());
        TModalAnswerer boxes(TModalAnswerer::MessageBoxes);
        QVERIFY(!machine.Step());
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().Title, QString("Error"));
        QCOMPARE(boxes.Last().Text,
            QString("The instruction pointer references an invalid memory cell:\r\n\r\n4000 is not a valid address"));
        QCOMPARE(boxes.Last().Icon, QMessageBox::Critical);
        QCOMPARE(boxes.Last().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(machine.State(), msEnded);
    }

    // The machine adopts the HLT dialog's answer; OnHalt came first.
    void haltDialogAnswersTheMachine_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TMIXMachineState>("state");
        // HLT stands at 100. Stop leaves the location counter on it, while Break and Continue move
        // on to the NOP at 101.
        QTest::addColumn<int>("lc");
        QTest::newRow("Stop") << "Stop" << msEnded << 100;
        QTest::newRow("Break") << "Break" << msStopped << 101;
        QTest::newRow("Continue") << "Continue" << msRunning << 101;
    }
    void haltDialogAnswersTheMachine()
    {
        QFETCH(QString, button);
        QFETCH(TMIXMachineState, state);
        QFETCH(int, lc);
        QWidget owner;
        TMachineDialogs dialogs(&owner);
        TMIXMachine machine;
        machine.SetDialogs(&dialogs);
        TMIXStringList source({" ORIG 100", "START HLT", " NOP", " END START"});
        TMIXAssembler assembler(source);
        QVERIFY(assembler.Assemble());
        machine.Load(assembler.Program());
        // Starts as true so that the test also fails if OnHalt is never called. The handler sets
        // it to false when no modal window is up yet, which shows that the event comes before the
        // dialog.
        bool dialogUpAtHalt = true;
        machine.OnHalt = [&](TMIXMachine&) { dialogUpAtHalt = QApplication::activeModalWidget() != nullptr; };
        TModalAnswerer answerer;
        answerer.Queue(TModalAnswerer::Click(button));
        machine.Step();
        QVERIFY(!dialogUpAtHalt);
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen()[0].ClassName, QString("TfrmHalt"));
        QCOMPARE(machine.State(), state);
        QCOMPARE(machine.CPU().LC().Value(), lc);
        QVERIFY(owner.findChildren<TfrmHalt*>().isEmpty()); // destroyed after its one use
    }
};

QTEST_MAIN(TestRunDialogs)
#include "tst_rundialogs.moc"
