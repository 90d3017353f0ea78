// A Run's stretch without listeners on the machine's changes, and the one
// report per changed cell and kind that the listeners get afterwards.
#include "assembler/MIXAssembler.h"
#include "machine/MIXMachine.h"
#include "model/MIXProgram.h"
#include "shell/ChangeSuspender.h"

#include <QtTest>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using TReport = std::tuple<int, int>; // address (-1: location counter), kind

struct TRecorder {
    TMIXMachine Machine;
    std::vector<TReport> Reports;

    explicit TRecorder(const std::vector<std::string>& Lines)
    {
        TMIXStringList source(Lines);
        TMIXAssembler assembler(source);
        if (!assembler.Assemble())
            qFatal("the test program did not assemble");
        Machine.Load(assembler.Program());
        Machine.Memory().OnCellChange = [this](TMIXMemory&, int a, TMIXChangeKind k) { Reports.emplace_back(a, k); };
        Machine.CPU().LC().OnChange = [this](TMIXWord&) { Reports.emplace_back(-1, 0); };
    }
};

} // namespace

class TestChangeSuspender : public QObject {
    Q_OBJECT
private slots:
    void nothingIsReportedWhileSuspended()
    {
        TRecorder r({" ORIG 100", "START ENTA 5", " STA 200", " HLT", " END START"});
        TChangeSuspender suspender(r.Machine);
        suspender.Suspend();
        QVERIFY(suspender.Suspended());
        QVERIFY(!r.Machine.CPU().LC().OnChange);
        r.Machine.Step();
        r.Machine.Step();
        QVERIFY(r.Reports.empty());
    }

    // After a stretch of steps: one report per changed cell and kind, in
    // address order, then the location counter; the listeners are back.
    void resumeReportsEachChangeOnce()
    {
        TRecorder r({" ORIG 100", "START ENT1 3", "LOOP STA 200", " DEC1 1", " J1P LOOP", " STZ 201", " HLT",
            " ORIG 201", " CON 7", " END START"});
        TChangeSuspender suspender(r.Machine);
        suspender.Suspend();
        for (int i = 0; i < 11; ++i) // ENT1, 3 x (STA DEC1 J1P), STZ
            r.Machine.Step();
        QCOMPARE(r.Machine.CPU().LC().Value(), 105);
        suspender.Resume();
        QVERIFY(!suspender.Suspended());
        const std::vector<TReport> expected = {{100, ckPassCount}, {100, ckCycles}, {101, ckPassCount}, {101, ckCycles},
            {102, ckPassCount}, {102, ckCycles}, {103, ckPassCount}, {103, ckCycles}, {104, ckPassCount},
            {104, ckCycles}, {201, ckValue}, {-1, 0}};
        QCOMPARE(r.Reports, expected); // 200 was stored +0 over +0: no change
        r.Reports.clear();
        r.Machine.Step(); // the listeners hear the next change live again
        QVERIFY(!r.Reports.empty());
    }

    // A word stored and stored back within the stretch changed all the same:
    // the listing marks such a row "Mod".
    void aChangeUndoneIsStillReported()
    {
        TRecorder r(
            {" ORIG 100", "START LDA 200", " STZ 200", " STA 200", " HLT", " ORIG 200", " CON 9", " END START"});
        TChangeSuspender suspender(r.Machine);
        suspender.Suspend();
        for (int i = 0; i < 3; ++i)
            r.Machine.Step();
        QCOMPARE(r.Machine.Memory().Peek(200).Value(), 9);
        suspender.Resume();
        QCOMPARE(std::count(r.Reports.begin(), r.Reports.end(), TReport{200, ckValue}), 1);
    }

    void resumeAndSuspendTwiceDoNothing()
    {
        TRecorder r({" ORIG 100", "START NOP", " HLT", " END START"});
        TChangeSuspender suspender(r.Machine);
        suspender.Resume();
        QVERIFY(r.Machine.Memory().OnCellChange && r.Machine.CPU().LC().OnChange);
        suspender.Suspend();
        suspender.Suspend(); // keeps the listeners noted the first time
        suspender.Resume();
        QVERIFY(r.Machine.Memory().OnCellChange && r.Machine.CPU().LC().OnChange);
        r.Machine.Step();
        QVERIFY(!r.Reports.empty());
    }
};

QTEST_GUILESS_MAIN(TestChangeSuspender)
#include "tst_changesuspender.moc"
