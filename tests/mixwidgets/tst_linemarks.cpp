// The assembler's messages as marks on the source editor's lines.
#include "assembler/MIXAssembler.h"
#include "controls/MEditor.h"
#include "mixwidgets/LineMarks.h"
#include <QTest>

Q_DECLARE_METATYPE(TLineMarkKind)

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

    void messageLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<TLineMarkKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << "Error - (12): Illegal future reference: X" << 11 << lmError
                               << "Illegal future reference: X";
        QTest::newRow("warning, no blank")
            << "Warning - (3):Calculated address out of range (even with indexing): 9000" << 2 << lmWarning
            << "Calculated address out of range (even with indexing): 9000";
        QTest::newRow("line 1") << "Error - (1): Line ended before operation part" << 0 << lmError
                                << "Line ended before operation part";
        QTest::newRow("parenthesis in the message")
            << "Error - (4): Invalid F-Part: (1):" << 3 << lmError << "Invalid F-Part: (1):";
        QTest::newRow("global warning") << "Warning - (Global):Undefined symbol: Y" << -1 << lmNone << "";
        QTest::newRow("global error") << "Error - (Global): Invalid program: END never occured" << -1 << lmNone << "";
        QTest::newRow("line 0") << "Error - (0): X" << -1 << lmNone << "";
        QTest::newRow("negative") << "Error - (-2): X" << -1 << lmNone << "";
        QTest::newRow("beyond int") << "Error - (99999999999): X" << -1 << lmNone << "";
        QTest::newRow("blank in the number") << "Error - (1 ): X" << -1 << lmNone << "";
        QTest::newRow("no colon") << "Error - (7)" << -1 << lmNone << "";
        QTest::newRow("other text") << "Note - (3): X" << -1 << lmNone << "";
        QTest::newRow("empty") << "" << -1 << lmNone << "";
    }

    void messageLines()
    {
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(TLineMarkKind, kind);
        QFETCH(QString, text);
        const TLineMark mark = LineMarkOfMessage(message);
        QCOMPARE(mark.Kind, kind);
        if (kind != lmNone) {
            QCOMPARE(mark.Line, line);
            QCOMPARE(mark.Message, text);
        }
    }

    void messageListsKeepTheirOrder()
    {
        const std::vector<std::string> messages = {"Warning - (2):W", "Warning - (Global):G",
            "Error - (1): \xa2 is odd", "Error - (Global): Invalid program: END never occured"};
        const QList<TLineMark> expected = {{1, lmWarning, "W"}, {0, lmError, QString::fromUtf8("\u00a2 is odd")}};
        QCOMPARE(LineMarksOfMessages(messages), expected);
        QCOMPARE(LineMarksOfMessages(QStringList{"Warning - (2):W", "Error - (1): \u00a2 is odd"}), expected);
    }

    // The whole way: the assembler reads the editor, its messages mark the lines.
    void anAssemblyMarksItsLines()
    {
        FEditor->setPlainText(" ORIG 100\nSTART LDA X+1\n LDA 9000\n FOO 5\n JMP 1000(5)\n LDA =5=\n HLT\nX CON 1\n"
                              " END START\n LDA 2F");
        TMIXAssembler assembler(FEditor->Lines());
        assembler.Assemble();
        FEditor->SetLineMarks(LineMarksOfMessages(assembler.Messages()));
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
