// The source editor's marks: they show in the gutter with their messages as
// tooltips; marks follow their lines and go when a line changes. And the
// gutter itself: its width follows the font and the number of lines, its
// marks follow scrolling.
#include "controls/MEditor.h"
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

namespace {

// The marks of the editor as "1E 3W": line (from 0) and E or W.
QString Marks(const TMEditor& editor)
{
    // Unmarked lines add nothing, so a document without marks gives an empty string. Comparing the
    // whole summary also catches a mark on a line where none belongs.
    QStringList marks;
    for (int line = 0; line < editor.document()->blockCount(); ++line)
        if (const TLineMarkKind k = editor.LineMarkKind(line); k != lmNone)
            marks << QStringLiteral("%1%2").arg(line).arg(k == lmError ? 'E' : 'W');
    return marks.join(' ');
}

// The middle of a line's text, in viewport (and gutter) coordinates.
int LineY(const TMEditor& editor, int line)
{
    // The result depends on the scroll position, so ask for it again after scrolling.
    QTextCursor c(editor.document()->findBlockByNumber(line));
    return editor.cursorRect(c).center().y();
}

// What the pointer resting over widget w at height y shows.
QString ToolTipAt(QWidget* w, int y)
{
    // A tooltip fades out: wait until the last one is gone.
    QToolTip::hideText();
    // A tooltip still fading from the last call would be reported as this one's. The returned text
    // matches no expected value, so a timeout fails the comparison.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("<tooltip stuck>");
    // Sending the event directly avoids the hover delay, and sendEvent returns after it is
    // handled, so the tooltip can be read at once.
    const QPoint pos(w->width() / 2, y);
    QHelpEvent e(QEvent::ToolTip, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The edits travel through the data table as plain int and are cast back in marksFollowEditing. A
// new value needs a table row and a case there, as the switch has no default.
enum TEdit {
    eTypeInMarkedLine,
    eTypeAndTakeBack,
    eLineInsertedAbove,
    eBreakAtStartOfMarkedLine,
    eBreakAtEndOfMarkedLine,
    eLineRemovedAbove,
    eMarkedLineRemoved,
    eJoinedToTheLineAbove,
    ePastedAbove,
    eUndoElsewhere,
};

} // namespace

// init builds a fresh editor for each test and cleanup destroys it, so text, marks and undo
// history don't carry over from one test or data row to the next.
class TestMEditorMarks : public QObject {
    Q_OBJECT
    std::unique_ptr<TMEditor> FEditor;

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(FEditor.get(), key, mods); }
    // Lines count from 0, as in the marks. The edits rely on the caret landing at the start of the
    // line: Backspace right after GoTo(1) joins TWO to ONE.
    void GoTo(int line) { FEditor->GoToLine(line, false); }

private slots:
    void init()
    {
        FEditor = std::make_unique<TMEditor>();
        FEditor->SetCharCase(ecUpperCase);
        FEditor->resize(500, 300);
        FEditor->show();
        // Cursor rectangles, tooltips and grabbed images need a window that is laid out and on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(FEditor.get()));
    }

    void cleanup() { FEditor.reset(); }

    void severalMessagesMakeOneMark()
    {
        FEditor->setPlainText("A\nB\nC");
        FEditor->SetLineMarks({{0, lmWarning, "first"}, {2, lmWarning, "alone"}, {0, lmError, "second"},
            {0, lmWarning, "third"}, {7, lmError, "past the end"}, {-1, lmError, "before"}, {1, lmNone, "none"}});
        QCOMPARE(Marks(*FEditor), QString("0E 2W"));
        // The messages keep the order in which they were given; errors are not moved to the front.
        QCOMPARE(FEditor->LineMarkText(0), QString("Warning: first\nError: second\nWarning: third"));
        QCOMPARE(FEditor->LineMarkText(2), QString("Warning: alone"));
        QCOMPARE(FEditor->LineMarkText(1), QString());
        QCOMPARE(FEditor->LineMarkText(9), QString());
    }

    void theNextAssemblyReplacesTheMarks()
    {
        FEditor->setPlainText("A\nB\nC");
        FEditor->SetLineMarks({{0, lmError, "a"}, {2, lmWarning, "c"}});
        FEditor->SetLineMarks({{1, lmWarning, "b"}});
        QCOMPARE(Marks(*FEditor), QString("1W"));
        QCOMPARE(FEditor->LineMarkText(1), QString("Warning: b"));
        FEditor->SetLineMarks({});
        QCOMPARE(Marks(*FEditor), QString());
        // A mark is set again first, so that the check after ClearLineMarks has something to lose.
        FEditor->SetLineMarks({{1, lmWarning, "b"}});
        FEditor->ClearLineMarks();
        QCOMPARE(Marks(*FEditor), QString());
    }

    void newTextHasNoMarks()
    {
        FEditor->setPlainText("A\nB");
        FEditor->SetLineMarks({{0, lmError, "a"}});
        // The text is the same as before on purpose: setting it counts as new text even when no
        // character differs.
        FEditor->setPlainText("A\nB");
        QCOMPARE(Marks(*FEditor), QString());
        FEditor->SetLineMarks({{1, lmError, "b"}});
        FEditor->SetModified(false);
        QVERIFY(FEditor->NewFile());
        QCOMPARE(Marks(*FEditor), QString());
    }

    void marksFollowEditing_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("marks");
        // The text is "ONE", "TWO", "THREE", "FOUR"; TWO has an error, FOUR a warning.
        QTest::newRow("typing in the marked line") << int(eTypeInMarkedLine) << "3W";
        // Backspace restores the text but not the mark. The change itself removes it, not a
        // comparison with the old text.
        QTest::newRow("typing and taking it back") << int(eTypeAndTakeBack) << "3W";
        QTest::newRow("line inserted above") << int(eLineInsertedAbove) << "2E 4W";
        QTest::newRow("break at the start of the marked line") << int(eBreakAtStartOfMarkedLine) << "2E 4W";
        QTest::newRow("break at the end of the marked line") << int(eBreakAtEndOfMarkedLine) << "1E 4W";
        QTest::newRow("line removed above") << int(eLineRemovedAbove) << "0E 2W";
        QTest::newRow("marked line removed") << int(eMarkedLineRemoved) << "2W";
        QTest::newRow("joined to the line above") << int(eJoinedToTheLineAbove) << "2W";
        QTest::newRow("lines pasted above") << int(ePastedAbove) << "3E 5W";
        // The undo touches THREE, which has no mark, so it must not count as a change to the lines
        // around it.
        QTest::newRow("undo of an edit elsewhere") << int(eUndoElsewhere) << "1E 3W";
    }

    void marksFollowEditing()
    {
        QFETCH(int, edit);
        QFETCH(QString, marks);
        FEditor->setPlainText("ONE\nTWO\nTHREE\nFOUR");
        FEditor->SetLineMarks({{1, lmError, "two"}, {3, lmWarning, "four"}});
        switch (TEdit(edit)) {
        case eTypeInMarkedLine:
            GoTo(1);
            QTest::keyClicks(FEditor.get(), "x");
            break;
        case eTypeAndTakeBack:
            GoTo(1);
            QTest::keyClicks(FEditor.get(), "x");
            Key(Qt::Key_Backspace);
            break;
        case eLineInsertedAbove:
            GoTo(0);
            Key(Qt::Key_End);
            Key(Qt::Key_Return);
            break;
        case eBreakAtStartOfMarkedLine:
            GoTo(1);
            Key(Qt::Key_Return);
            break;
        case eBreakAtEndOfMarkedLine:
            GoTo(1);
            Key(Qt::Key_End);
            Key(Qt::Key_Return);
            break;
        case eLineRemovedAbove:
            GoTo(0);
            // From the start of a line, Shift+Down selects the line with its break, so Delete
            // leaves no empty line behind.
            Key(Qt::Key_Down, Qt::ShiftModifier);
            Key(Qt::Key_Delete);
            break;
        case eMarkedLineRemoved:
            GoTo(1);
            Key(Qt::Key_Down, Qt::ShiftModifier);
            Key(Qt::Key_Delete);
            break;
        case eJoinedToTheLineAbove:
            GoTo(1);
            Key(Qt::Key_Backspace);
            break;
        case ePastedAbove:
            GoTo(0);
            // The final line break makes two whole lines of the paste, so ONE stays intact behind
            // them. TWO moves from 1 to 3 and FOUR from 3 to 5.
            QGuiApplication::clipboard()->setText("A\nB\n");
            Key(Qt::Key_V, Qt::ControlModifier);
            break;
        case eUndoElsewhere:
            GoTo(2);
            QTest::keyClicks(FEditor.get(), "x");
            Key(Qt::Key_Z, Qt::ControlModifier);
            break;
        }
        QCOMPARE(Marks(*FEditor), marks);
        // The message must travel with its mark. In rows where the error is gone the loop compares
        // nothing.
        for (int line = 0; line < FEditor->document()->blockCount(); ++line)
            if (FEditor->LineMarkKind(line) == lmError)
                QCOMPARE(FEditor->LineMarkText(line), QString("Error: two"));
    }

    void theToolTipShowsTheMessages()
    {
        FEditor->setPlainText(" LDA X\n HLT\n NOP");
        FEditor->SetLineMarks({{0, lmError, "Illegal future reference: X"}, {2, lmWarning, "odd"}});
        QWidget* gutter = FEditor->Gutter();
        QCOMPARE(ToolTipAt(gutter, LineY(*FEditor, 0)), QString("Error: Illegal future reference: X"));
        QCOMPARE(ToolTipAt(gutter, LineY(*FEditor, 1)), QString());
        QCOMPARE(ToolTipAt(gutter, LineY(*FEditor, 2)), QString("Warning: odd"));
        // A lookup by height could settle on the last line, whose warning would then show in the
        // empty space.
        QCOMPARE(ToolTipAt(gutter, LineY(*FEditor, 2) + 200), QString()); // below the last line
        // Over the line's text as well.
        QCOMPARE(ToolTipAt(FEditor->viewport(), LineY(*FEditor, 2)), QString("Warning: odd"));
        QCOMPARE(ToolTipAt(FEditor->viewport(), LineY(*FEditor, 1)), QString());
    }

    void theGutterFollowsDigitsAndFont()
    {
        QFont font("Courier New", 10);
        font.setStyleHint(QFont::TypeWriter);
        FEditor->setFont(font);
        FEditor->setPlainText("A");
        // The width for a single line is the base that the wider gutter is measured against.
        const int small = FEditor->GutterWidth();
        QString text;
        for (int i = 0; i < 10000; ++i)
            text += "NOP\n";
        FEditor->setPlainText(text);
        const int wide = FEditor->GutterWidth();
        const int digit = QFontMetrics(font).horizontalAdvance('9');
        // Margins and room for marks cancel out in the difference, so the three extra digits are
        // what remains.
        QCOMPARE(wide - small, 3 * digit); // 10001 lines: five digits instead of at least two
        QCOMPARE(FEditor->Gutter()->width(), wide);
        // QRect::right() is the last pixel inside, so one more is where the text area must begin,
        // with neither gap nor overlap.
        QCOMPARE(FEditor->viewport()->geometry().left(), FEditor->Gutter()->geometry().right() + 1);

        font.setPointSize(20);
        FEditor->setFont(font);
        QVERIFY(FEditor->GutterWidth() > wide);
        QCOMPARE(FEditor->Gutter()->font(), FEditor->font());
        QCOMPARE(FEditor->Gutter()->width(), FEditor->GutterWidth());
        QCOMPARE(FEditor->viewport()->geometry().left(), FEditor->Gutter()->geometry().right() + 1);
        QCOMPARE(FEditor->Gutter()->height(), FEditor->viewport()->height());
    }

    // The marks are painted in the gutter on their lines, red for an error,
    // amber for a warning, and move with the text when it scrolls.
    void marksArePaintedOnTheirLines()
    {
        QString text;
        for (int i = 0; i < 200; ++i)
            text += " NOP\n";
        FEditor->setPlainText(text);
        FEditor->SetLineMarks({{2, lmError, "e"}, {4, lmWarning, "w"}, {40, lmError, "far"}});
        const auto colourAt = [this](int line) {
            // The grab paints the gutter anew, so each call sees the current marks and scroll
            // position.
            const QImage image = FEditor->Gutter()->grab().toImage();
            const int y = LineY(*FEditor, line);
            int red = 0, amber = 0;
            for (int x = 0; x < image.width() / 2; ++x)
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor c = image.pixelColor(x, y + dy);
                    // Each test adds 0 or 1. Red needs green below 90 and amber needs it above
                    // 150, so no pixel counts as both.
                    red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
                    amber += c.red() > 200 && c.green() > 150 && c.blue() < 120;
                }
            // More than two matching pixels are asked for, so a stray blended one doesn't pass as
            // a mark.
            return red > 2 ? 'E' : amber > 2 ? 'W' : '-';
        };
        QCOMPARE(colourAt(2), 'E');
        QCOMPARE(colourAt(3), '-');
        QCOMPARE(colourAt(4), 'W');
        FEditor->verticalScrollBar()->setValue(38);
        QCOMPARE(FEditor->cursorForPosition(QPoint(1, 1)).blockNumber(), 38); // the top line
        QCOMPARE(colourAt(40), 'E');
        QCOMPARE(colourAt(41), '-');
    }
};

// The macro supplies main with a QApplication. The moc file is included below it because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestMEditorMarks)
#include "tst_meditor_marks.moc"
