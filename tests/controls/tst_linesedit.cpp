// A device tab's text: the line store as the device's medium (records written,
// read and replaced) and the view a person edits it in, with the rules of a
// plain text control.
#include "bridge/TextBridge.h"
#include "controls/LinesEdit.h"
#include "tests/support/widgets/TestMain.h"
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include "tests/support/widgets/TextRecords.h"
#include <QTest>
#include <memory>

namespace {

TLines LinesOf(const TLineStore& store)
{
    TLines lines;
    for (int i = 0; i < store.Count(); ++i)
        lines.push_back(store.Line(i));
    return lines;
}

// A store shown in a view of the devices window's size, as a person sees it.
struct TShown {
    TLineStore Store;
    TLinesEdit Edit{Store};
    explicit TShown(const QString& Text = QString())
    {
        Edit.setPlainText(Text);
        Edit.resize(451, 211);
        Edit.show();
        Edit.setFocus();
    }
    QString Text() const { return Edit.toPlainText(); }
    void Keys(const QString& Typed) { QTest::keyClicks(&Edit, Typed); }
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) { QTest::keyClick(&Edit, Key, Modifiers); }
};

} // namespace

class TestLinesEdit : public QObject {
    Q_OBJECT

private slots:
    // What the person typed, as records: a break after the last line makes no empty record.
    void theTextsLinesAreTheRecords_data() { AddTextRecordRows(); }
    void theTextsLinesAreTheRecords()
    {
        QFETCH(QString, text);
        QFETCH(TLines, lines);
        TShown shown(text);
        QCOMPARE(LinesOf(shown.Store), lines);
        QCOMPARE(shown.Text(), text);
    }

    void writtenLinesFollowTheText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<TLines>("appended");
        QTest::addColumn<TLines>("after");
        QTest::newRow("into an empty tab") << "" << TLines{"X", "Y"} << TLines{"X", "Y"};
        QTest::newRow("empty line into an empty tab") << "" << TLines{""} << TLines{""};
        QTest::newRow("after an unterminated line") << "A" << TLines{"B"} << TLines{"A", "B"};
        QTest::newRow("after a terminated line") << "A\n" << TLines{"B"} << TLines{"A", "B"};
        QTest::newRow("empty lines") << "A" << TLines{"", ""} << TLines{"A", "", ""};
    }
    void writtenLinesFollowTheText()
    {
        QFETCH(QString, before);
        QFETCH(TLines, appended);
        QFETCH(TLines, after);
        TShown shown(before);
        for (const std::string& line : appended)
            shown.Store.Append(line);
        QCOMPARE(LinesOf(shown.Store), after);
        QString text;
        for (const std::string& line : after)
            text += QString::fromStdString(line) + '\n';
        QCOMPARE(shown.Text(), text);
    }

    // Cards read, written and read back; a deck loaded meanwhile is read from its start.
    void readingAndWritingTheSameTab()
    {
        TShown shown("IN1\nIN2");
        shown.Store.RemoveFirst();
        shown.Store.Append("OUT1");
        shown.Store.RemoveFirst();
        shown.Store.RemoveFirst();
        shown.Store.RemoveFirst(); // nothing left to read: nothing happens
        QCOMPARE(shown.Store.Count(), 0);
        shown.Store.Append("OUT2");
        QCOMPARE(shown.Text(), QString("OUT2\n"));
        shown.Edit.setPlainText("\n\nLAST\n");
        shown.Store.RemoveFirst();
        QCOMPARE(LinesOf(shown.Store), (TLines{"", "LAST"}));
        shown.Store.Assign({"ONE", "", "THREE"});
        QCOMPARE(LinesOf(shown.Store), (TLines{"ONE", "", "THREE"}));
        shown.Store.Clear();
        QCOMPARE(shown.Store.Count(), 0);
        QCOMPARE(shown.Text(), QString());
    }

    // A character beyond Latin-1 stays what was typed, never '?', so the MIX check can name it.
    void textIsLatin1AtTheEdge()
    {
        TShown shown;
        // Typed as a keyboard layout gives them: the text of key presses.
        for (const QString& typed :
            {QString("5"), QString::fromUtf8("\u00a2"), QString(" "), QString::fromUtf8("\u20ac")}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(&shown.Edit, &key);
        }
        QCOMPARE(shown.Store.Line(0), std::string("5\xa2 \xe2\x82\xac"));
        QCOMPARE(shown.Text(), QString::fromUtf8("5\u00a2 \u20ac"));
    }

    void typingEnterBackspaceAndDelete()
    {
        TShown shown;
        shown.Keys("CARD ONE");
        shown.Key(Qt::Key_Return);
        shown.Keys("CARD TWX");
        shown.Key(Qt::Key_Backspace);
        shown.Keys("O");
        QCOMPARE(LinesOf(shown.Store), (TLines{"CARD ONE", "CARD TWO"}));
        // Backspace at the start of a line joins it to the one above; Delete at an end joins the next.
        shown.Key(Qt::Key_Home);
        shown.Key(Qt::Key_Backspace);
        QCOMPARE(shown.Text(), QString("CARD ONECARD TWO"));
        shown.Key(Qt::Key_Return);
        shown.Key(Qt::Key_Up);
        shown.Key(Qt::Key_End);
        shown.Key(Qt::Key_Delete);
        QCOMPARE(shown.Text(), QString("CARD ONECARD TWO"));
        shown.Key(Qt::Key_Home, Qt::ControlModifier);
        shown.Key(Qt::Key_Delete);
        QCOMPARE(shown.Text(), QString("ARD ONECARD TWO"));
        shown.Key(Qt::Key_Backspace); // at the very start: nothing to take
        QCOMPARE(shown.Text(), QString("ARD ONECARD TWO"));
    }

    void selectionByKeysAndMouse()
    {
        TShown shown("FIRST LINE\nSECOND LINE\nTHIRD");
        QSignalSpy copyable(&shown.Edit, &TLinesEdit::copyAvailable);
        shown.Key(Qt::Key_Right, Qt::ShiftModifier);
        shown.Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(shown.Edit.selectedText(), QString("FIRST LINE\nS"));
        QCOMPARE(copyable.count(), 1);
        QCOMPARE(copyable.last().at(0).toBool(), true);
        shown.Key(Qt::Key_Right);
        QVERIFY(!shown.Edit.hasSelection());
        QCOMPARE(copyable.last().at(0).toBool(), false);
        // A click puts the caret where it points; a drag selects; a double click takes a word.
        const QFontMetrics m(shown.Edit.font());
        const QPoint secondLine(2 + 7 * m.horizontalAdvance('M'), m.height() + m.height() / 2);
        QTest::mouseClick(shown.Edit.viewport(), Qt::LeftButton, {}, secondLine);
        QCOMPARE(shown.Edit.Caret(), (TLinePos{1, 7}));
        QTest::mouseDClick(shown.Edit.viewport(), Qt::LeftButton, {}, secondLine);
        QCOMPARE(shown.Edit.selectedText(), QString("LINE"));
    }

    void cutCopyPasteAndUndo()
    {
        TShown shown;
        QSignalSpy undoable(&shown.Edit, &TLinesEdit::undoAvailable);
        shown.Keys("ABC");
        QVERIFY(shown.Edit.isUndoAvailable());
        QCOMPARE(undoable.count(), 1);
        shown.Key(Qt::Key_Left, Qt::ShiftModifier);
        shown.Edit.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("C"));
        shown.Edit.cut();
        QCOMPARE(shown.Text(), QString("AB"));
        QApplication::clipboard()->setText("X\r\nY");
        shown.Edit.paste();
        QCOMPARE(LinesOf(shown.Store), (TLines{"ABX", "Y"}));
        shown.Edit.selectAll();
        shown.Key(Qt::Key_Delete);
        QCOMPARE(shown.Text(), QString());
        // Each edit undone in turn; the letters typed in a row go together.
        shown.Edit.undo();
        QCOMPARE(shown.Text(), QString("ABX\nY"));
        shown.Edit.undo();
        QCOMPARE(shown.Text(), QString("AB"));
        shown.Edit.undo();
        QCOMPARE(shown.Text(), QString("ABC"));
        shown.Edit.undo();
        QCOMPARE(shown.Text(), QString());
        QVERIFY(!shown.Edit.isUndoAvailable());
        QCOMPARE(undoable.last().at(0).toBool(), false);
    }

    // The device's lines are no typing of the person's: Undo never takes a printed line away.
    void aDeviceWriteOrReadEndsTheUndoHistory()
    {
        for (int write : {1, 0}) {
            TShown shown("CARD\n");
            shown.Key(Qt::Key_End, Qt::ControlModifier);
            shown.Keys("TYPED");
            QVERIFY(shown.Edit.isUndoAvailable());
            if (write)
                shown.Store.Append("PRINTED");
            else
                shown.Store.RemoveFirst();
            QVERIFY(!shown.Edit.isUndoAvailable());
            shown.Edit.undo();
            QCOMPARE(shown.Text(), write ? QString("CARD\nTYPED\nPRINTED\n") : QString("TYPED"));
        }
    }

    // A card read from the top takes its line away under the caret, which stays on its own text.
    void theCaretStaysOnItsLineWhileCardsAreRead()
    {
        TShown shown("ONE\nTWO\nTHREE\n");
        shown.Key(Qt::Key_Down);
        shown.Key(Qt::Key_Down);
        shown.Key(Qt::Key_Right);
        shown.Store.RemoveFirst();
        QCOMPARE(shown.Edit.Caret(), (TLinePos{1, 1}));
        shown.Keys("X");
        QCOMPARE(shown.Text(), QString("TWO\nTXHREE\n"));
    }

    // A million lines scroll as one: the bars know every line; the break after the last one is no row.
    void aMillionLinesScroll()
    {
        TShown shown;
        std::vector<std::string> lines(1000000, std::string(120, 'P'));
        shown.Store.Assign(lines);
        QCoreApplication::processEvents();
        QScrollBar* v = shown.Edit.verticalScrollBar();
        QCOMPARE(v->maximum() + v->pageStep(), 1000000);
        QVERIFY(shown.Edit.horizontalScrollBar()->maximum() > 0);
        shown.Key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(shown.Edit.Caret(), (TLinePos{1000000, 0}));
        QCOMPARE(v->value(), v->maximum());
        shown.Key(Qt::Key_Up);
        shown.Keys("X");
        QCOMPARE(shown.Store.Line(999999), "X" + std::string(120, 'P'));
        QCOMPARE(shown.Store.Count(), 1000000);
    }
};

VORTIK_TEST_MAIN(TestLinesEdit)
#include "tst_linesedit.moc"
