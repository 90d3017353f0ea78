// The assembler's diagnostics in the widgets: marks on the source editor's
// lines, and the error pane's items that carry them.
#include "assembler/MIXAssembler.h"
#include "controls/MEditor.h"
#include "mixwidgets/DiagnosticItems.h"
#include "mixwidgets/LineMarks.h"
#include <QTest>
#include <memory>

namespace {

// The marks of the editor as "1E 3W": line (from 0) and E or W.
QString Marks(const TMEditor& editor)
{
    QStringList marks;
    for (int line = 0; line < editor.document()->blockCount(); ++line)
        if (const TLineMarkKind k = editor.LineMarkKind(line); k != lmNone)
            marks << QStringLiteral("%1%2").arg(line).arg(k == lmError ? 'E' : 'W');
    return marks.join(' ');
}

} // namespace

class TestLineMarks : public QObject {
    Q_OBJECT
    std::unique_ptr<TMEditor> FEditor;

private slots:
    void init()
    {
        FEditor = std::make_unique<TMEditor>();
        FEditor->SetCharCase(ecUpperCase);
    }

    void cleanup() { FEditor.reset(); }

    // Each diagnostic that names a line marks it, with its kind and its text
    // alone; "Global" marks nothing; the assembler's order is kept.
    void diagnosticsMarkTheirLines()
    {
        const TMIXDiagnostics diagnostics = {{2, dkWarning, "W"}, {TMIXDiagnostic::GlobalLine, dkWarning, "G"},
            {1, dkError, "\xa2 is odd"}, {12, dkError, "Illegal future reference: X"},
            {TMIXDiagnostic::GlobalLine, dkError, "Invalid program: END never occured"}};
        const QList<TLineMark> expected = {{1, lmWarning, "W"}, {0, lmError, QString::fromUtf8("\u00a2 is odd")},
            {11, lmError, "Illegal future reference: X"}};
        QCOMPARE(LineMarksOfDiagnostics(diagnostics), expected);
        QVERIFY(LineMarksOfDiagnostics({}).isEmpty());
    }

    // An item shows the message line and carries the diagnostic; an item
    // made from text alone names no line, whatever its text says.
    void errorPaneItemsCarryTheirDiagnostic_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("error") << 12 << int(dkError) << "Illegal future reference: X"
                               << "Error - (12): Illegal future reference: X";
        QTest::newRow("warning") << 3 << int(dkWarning) << "Code should not appear after END"
                                 << "Warning - (3):Code should not appear after END";
        QTest::newRow("global") << TMIXDiagnostic::GlobalLine << int(dkWarning) << "Undefined symbol: Y"
                                << "Warning - (Global):Undefined symbol: Y";
    }
    void errorPaneItemsCarryTheirDiagnostic()
    {
        QFETCH(int, line);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const TMIXDiagnostic diagnostic{line, TMIXDiagnosticKind(kind), text.toStdString()};
        const std::unique_ptr<QListWidgetItem> item(NewDiagnosticItem(diagnostic));
        QCOMPARE(item->text(), shown);
        const std::optional<TMIXDiagnostic> carried = DiagnosticOfItem(*item);
        QVERIFY(carried && *carried == diagnostic);
        QVERIFY(!DiagnosticOfItem(QListWidgetItem(shown)));
    }

    // The whole way: the assembler reads the editor, its messages mark the lines.
    void anAssemblyMarksItsLines()
    {
        FEditor->setPlainText(" ORIG 100\nSTART LDA X+1\n LDA 9000\n FOO 5\n JMP 1000(5)\n LDA =5=\n HLT\nX CON 1\n"
                              " END START\n LDA 2F");
        TMIXAssembler assembler(FEditor->Lines());
        assembler.Assemble();
        FEditor->SetLineMarks(LineMarksOfDiagnostics(assembler.Diagnostics()));
        // Line 9 follows END (a warning); its 2F is reported on a generated line past the text, not shown.
        QCOMPARE(Marks(*FEditor), QString("1E 2W 3E 4W 8E 9W"));
        QCOMPARE(FEditor->LineMarkText(1), QString("Error: Illegal future reference: X"));
        QCOMPARE(
            FEditor->LineMarkText(2), QString("Warning: Calculated address out of range (even with indexing): 9000"));
        QCOMPARE(FEditor->LineMarkText(5), QString());
    }
};

QTEST_MAIN(TestLineMarks)
#include "tst_linemarks.moc"
