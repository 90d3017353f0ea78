// The listing that runs an older text than the editor holds: the bar above the listing and the note in
// the status bar come with the first change after an assembly and go with the next assembly, or when
// the text is the one assembled again.
#include "controls/MEditor.h"
#include "shell/FormCPU.h"
#include "shell/FormDevices.h"
#include "shell/FormMain.h"
#include "shell/FormMemory.h"
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/IdeTest.h"
#include "tests/support/widgets/TempSettings.h"
#include "tests/support/widgets/TestMain.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

class TestStaleSource : public QObject, protected TIdeTest {
    Q_OBJECT

    // The bar and the note as a person would see them, each checked against the other.
    bool Stale() const
    {
        const bool bar = !M->pnlStale->isHidden();
        const bool note = !M->lblStaleNote->isHidden();
        if (bar != note)
            qWarning("the bar and the note disagree");
        return bar && note;
    }

private slots:
    void init()
    {
        StartIde();
        // Room for the note beside the run's counts (see theNoteGivesWayToTheRunsCounts).
        M->resize(1400, M->height());
    }
    void cleanup() { StopIde(); }

    void theBarComesWithAChangeAndGoesWithTheNextAssembly()
    {
        QVERIFY(I->Assemble(Countdown));
        QVERIFY(!Stale());
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        M->Editor->setFocus();
        M->Editor->moveCursor(QTextCursor::End);
        I->Type("\n* MORE");
        QVERIFY(Stale());
        QCOMPARE(M->lblStale->text(),
            QString("The source has changed since it was assembled. Press F6 to assemble it again."));
        QCOMPARE(M->lblStaleNote->text(), QString("Modified since assembly"));
        M->PageCtrl->setCurrentWidget(M->tabDebugger);
        QVERIFY(M->pnlStale->isVisible());
        QVERIFY(M->pnlStale->geometry().bottom() < M->Grid->geometry().top());
        // The listing still runs the program assembled.
        I->Step();
        QCOMPARE(I->Panel(2).left(28), QString(" Instructions: 1    Cycles: "));
        QVERIFY(Stale());
        M->Editor->setFocus();
        I->Key(Qt::Key_F6);
        QVERIFY(!Stale());
        QCOMPARE(M->PageCtrl->currentWidget(), M->tabDebugger);
    }

    void theTextAssembledAgainTakesTheBarAway()
    {
        QVERIFY(I->Assemble(Countdown));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        M->Editor->setFocus();
        M->Editor->moveCursor(QTextCursor::End);
        I->Type("X");
        QVERIFY(Stale());
        I->Key(Qt::Key_Backspace);
        QVERIFY(!Stale());
    }

    void noProgramNoBar()
    {
        // Before any assembly.
        I->Type("* TYPED");
        QVERIFY(!Stale());
        // After an assembly that failed, the listing holds no program to be stale.
        QVERIFY(I->Assemble(Countdown));
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        QVERIFY(!I->Assemble(" LDA 1(9:9)\n END 0"));
        I->Type("X");
        QVERIFY(!Stale());
        // Nor after New.
        QVERIFY(I->Assemble(Countdown));
        M->Editor->SetModified(false);
        I->Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!Stale());
    }

    void theNoteGivesWayToTheRunsCounts()
    {
        // However narrow the window, the counts keep room for their whole text
        // ("Time" included); the note shows wherever both fit.
        QVERIFY(I->Assemble(Countdown));
        I->Step();
        M->PageCtrl->setCurrentWidget(M->tabEditor);
        M->Editor->moveCursor(QTextCursor::End);
        I->Type("X");
        QVERIFY(!M->pnlStale->isHidden());
        const QLabel* counts = M->StatusPanels[2];
        for (const int width : {560, 1400, 600, 700, 1000}) {
            M->resize(width, M->height());
            QTRY_COMPARE(M->statusBar()->width(), M->width());
            M->statusBar()->layout()->activate();
            const QByteArray at = QByteArray::number(width);
            QVERIFY2(counts->contentsRect().width() >= counts->fontMetrics().horizontalAdvance(counts->text()), at);
            QVERIFY2(counts->text().contains("Time: "), at);
            if (width == 560)
                QVERIFY(M->lblStaleNote->isHidden());
            if (width == 1400)
                QVERIFY(M->lblStaleNote->isVisible());
        }
    }
};

VORTIK_TEST_MAIN(TestStaleSource)

#include "tst_stalesource.moc"
