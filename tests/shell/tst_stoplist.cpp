// The stop list as the settings keep it: every kind of entry comes back as it
// was written, a damaged value loses only its damaged lines, and conditions
// restored before their program is assembled wait for their symbols.
#include "assembler/MIXAssembler.h"
#include "debug/MIXDebugger.h"
#include "machine/MIXMachine.h"
#include "session/MIXSession.h"
#include "shell/StopList.h"
#include "tests/support/widgets/TestMain.h"
#include <QtTest>

namespace {

TMIXStopCondition Entry(TMIXStopKind Kind, bool Enabled, std::int64_t StopAfter)
{
    TMIXStopCondition stop;
    stop.Kind = Kind;
    stop.Enabled = Enabled;
    stop.StopAfter = StopAfter;
    return stop;
}

// The fields the settings keep, as one text to compare.
QString Fields(const TMIXStopCondition& S)
{
    return QStringLiteral("%1 %2 %3 line %4 cells %5..%6 mode %7 reg %8 [%9]")
        .arg(S.Kind)
        .arg(S.Enabled)
        .arg(S.StopAfter)
        .arg(S.Line)
        .arg(S.First)
        .arg(S.Last)
        .arg(S.Mode)
        .arg(S.Register)
        .arg(QString::fromStdString(S.Text));
}

const std::vector<std::string> Program = {
    "BUF CON 0",     // 1
    "START LDA BUF", // 2
    " INCA 1",       // 3
    " STA BUF",      // 4
    " CMPA =5=",     // 5
    " JL START+1",   // 6
    " HLT",          // 7
    " END START",    // 8
};

} // namespace

class TestStopList : public QObject {
    Q_OBJECT
private slots:
    void everyKindComesBackAsWritten()
    {
        std::vector<TMIXStopCondition> stops;
        TMIXStopCondition line = Entry(skLine, true, 0);
        line.Line = 12;
        TMIXStopCondition cells = Entry(skCells, false, 3);
        cells.First = 2000;
        cells.Last = 2003;
        cells.Mode = wmAnyWrite;
        TMIXStopCondition cell = Entry(skCells, true, 0);
        cell.First = cell.Last = 3999;
        TMIXStopCondition reg = Entry(skRegister, true, 7);
        reg.Register = wrComparison;
        TMIXStopCondition everywhere = Entry(skCondition, true, 0);
        everywhere.Text = "M[BUF+3](1:2) = 5 and CI = L";
        TMIXStopCondition atLine = Entry(skCondition, false, 50);
        atLine.Line = 17;
        atLine.Text = "PASSES(LOOP)  =  50"; // inner blanks kept
        stops = {line, cells, cell, reg, everywhere, atLine};
        const QString text = StopList::Encode(stops);
        QCOMPARE(text.split('\n').first(), QString("line 1 0 12"));
        const std::vector<TMIXStopCondition> back = StopList::Decode(text);
        QCOMPARE(back.size(), stops.size());
        for (size_t i = 0; i < stops.size(); ++i)
            QCOMPARE(Fields(back[i]), Fields(stops[i]));
        QCOMPARE(StopList::Decode(QString()).size(), size_t{0});
    }

    void damagedLinesAreSkipped()
    {
        const QString text = "line 1 0 5\n"
                             "line 1 0 0\n"            // no line 0
                             "lines 1 0 5\n"           // no such kind
                             "line 2 0 5\n"            // the tick is 0 or 1
                             "cells 1 0 10 5 change\n" // last before first
                             "cells 1 0 3999 4000 write\n"
                             "cells 1 0 7 7 sometimes\n"
                             "register 1 0 I7\n"
                             "register 0 -1 A\n"
                             "condition 1 0 3\n" // no text
                             "garbage\n"
                             "register 0 2 OV\n"
                             "condition 1 0 0 A > 100";
        const std::vector<TMIXStopCondition> back = StopList::Decode(text);
        QCOMPARE(back.size(), size_t{3});
        QCOMPARE(back[0].Line, 5);
        QCOMPARE(back[1].Register, wrOverflow);
        QVERIFY(!back[1].Enabled);
        QCOMPARE(back[2].Text, std::string("A > 100"));
    }

    // Reopened before the program is assembled, a condition names symbols
    // nobody knows yet: it comes back, stops nothing, and works once assembled.
    void conditionsWaitForTheirSymbols()
    {
        TMIXSession session;
        TMIXDebugger& debugger = session.Debugger();
        const std::vector<TMIXStopCondition> stops =
            StopList::Decode("condition 1 0 0 M[BUF] = 3\ncondition 1 0 0 GONE > 1\nline 0 4 4\ncells 1 0 10 5 change");
        QCOMPARE(stops.size(), size_t{3});
        StopList::Restore(debugger, stops, session.Assembler().Lexicon());
        QCOMPARE(debugger.Stops().size(), size_t{3});
        for (const TMIXStopCondition& stop : debugger.Stops())
            QVERIFY(stop.Error.empty());
        QVERIFY(!debugger.Stops()[2].Enabled);
        QCOMPARE(debugger.Stops()[2].StopAfter, std::int64_t{4});
        // Afterwards a bad text is refused again.
        QVERIFY_THROWS_EXCEPTION(std::exception, debugger.AddCondition("NOPE = 1", session.Assembler().Lexicon()));

        session.OwnSource().Assign(Program);
        QVERIFY(session.Assemble());
        QVERIFY(debugger.Stops()[0].Error.empty());
        QCOMPARE(debugger.Stops()[1].Error, std::string("Unknown symbol \"GONE\" at column 1"));
        session.Run();
        QCOMPARE(debugger.LastStop().Kind, srCondition);
        QCOMPARE(debugger.LastStop().Text, std::string("M[BUF] = 3"));
        QCOMPARE(session.Machine().Memory().Cell(0).Word().Value(), 3);
    }
};

VORTIK_TEST_MAIN(TestStopList)
#include "tst_stoplist.moc"
