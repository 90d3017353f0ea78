/*
 * Checks a list of text records kept in a QPlainTextEdit, where a device reads from the front and
 * writes at the end. Most tests set the control's text, change the list, then compare the records
 * (LinesOf) with the text shown (toPlainText). The list must reflect a change at once, while the
 * control may catch up later, through Flush, FlushAll, the event loop or a person's input. The
 * last tests cover the conversion between the control's Unicode text and the bytes of a record.
 */
#include "bridge/TextBridge.h"
#include "bridge/TextLineList.h"
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include <QPlainTextEdit>
#include "tests/support/widgets/TextRecords.h"
#include <QTest>

namespace {

// Goes through Count and Line alone and removes nothing, so a test can call it between two
// changes.
TLines LinesOf(const TTextLineList& list)
{
    TLines lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list.Line(i));
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the same name plus _data supplies its
// rows.
class TestTextLineList : public QObject {
    Q_OBJECT

private slots:
    // The same rows feed the record test in tst_linesedit.cpp, so both media must split a text
    // into the same lines.
    void readsTheControlsLines_data() { AddTextRecordRows(); }

    void readsTheControlsLines()
    {
        QFETCH(QString, text);
        QFETCH(TLines, lines);
        QPlainTextEdit edit;
        edit.setPlainText(text);
        TTextLineList list(&edit);
        QCOMPARE(list.Count(), int(lines.size()));
        QCOMPARE(LinesOf(list), lines);
    }

    void writtenLinesAppearAtOnce_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<TLines>("appended");
        QTest::addColumn<TLines>("after");
        QTest::newRow("into an empty control") << "" << TLines{"X", "Y"} << TLines{"X", "Y"};
        QTest::newRow("empty line into an empty control") << "" << TLines{""} << TLines{""};
        // "A" and "A\n" must lead to the same records: a break is put in before "B" only where the
        // last line has none.
        QTest::newRow("after an unterminated line") << "A" << TLines{"B"} << TLines{"A", "B"};
        QTest::newRow("after a terminated line") << "A\n" << TLines{"B"} << TLines{"A", "B"};
        QTest::newRow("empty lines") << "A" << TLines{"", ""} << TLines{"A", "", ""};
    }

    void writtenLinesAppearAtOnce()
    {
        QFETCH(QString, before);
        QFETCH(TLines, appended);
        QFETCH(TLines, after);
        QPlainTextEdit edit;
        edit.setPlainText(before);
        TTextLineList list(&edit);
        for (const std::string& line : appended)
            list.Append(line);
        QCOMPARE(LinesOf(list), after);
        // What the person sees: every line written, each on its own line.
        QString shown;
        // After an append the text ends with a break, so the records A and B are expected as
        // "A\nB\n".
        for (const std::string& line : after)
            shown += QString::fromStdString(line) + '\n';
        QCOMPARE(edit.toPlainText(), shown);
    }

    void writtenLinesReachTheControlWhenTheLoopRuns()
    {
        QPlainTextEdit edit;
        edit.setPlainText("FIRST");
        TTextLineList list(&edit);
        list.Append("SECOND");
        list.Append("THIRD");
        // QTRY_COMPARE runs the event loop until the text matches or time runs out. No Flush is
        // called here, so the list has to deliver its lines by itself.
        QTRY_COMPARE(edit.toPlainText(), QString("FIRST\nSECOND\nTHIRD\n"));
        list.Append("FOURTH");
        TTextLineList::FlushAll(); // what RefreshViews does after a step or a run
        QCOMPARE(edit.toPlainText(), QString("FIRST\nSECOND\nTHIRD\nFOURTH\n"));
        // A person typing right after a line was written types after it.
        list.Append("FIFTH");
        // FIFTH has not been flushed when the key arrives. It must be in the text before the key
        // is handled, or the caret would end up above it and TYPED would land in the wrong place.
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&edit, "TYPED");
        QCOMPARE(edit.toPlainText(), QString("FIRST\nSECOND\nTHIRD\nFOURTH\nFIFTH\nTYPED"));
    }

    void writtenLinesComeBeforeTheNextRead()
    {
        // A program may punch a card and read the typewriter in the same
        // step; the list never shows an older state than it was given.
        QPlainTextEdit edit;
        TTextLineList list(&edit);
        list.Append("A");
        QCOMPARE(list.Count(), 1);
        list.Append("B");
        list.RemoveFirst();
        QCOMPARE(LinesOf(list), (TLines{"B"}));
        list.Append("C");
        list.Clear();
        QCOMPARE(list.Count(), 0);
        // Nothing written before Clear may come back with a later flush, neither B nor C.
        TTextLineList::FlushAll();
        QCOMPARE(edit.toPlainText(), QString());
    }

    void theControlMayGoFirst()
    {
        // The control is on the heap so that it can be deleted while the list lives on, right
        // after a line was written to it.
        auto* edit = new QPlainTextEdit;
        TTextLineList list(edit);
        list.Append("PENDING");
        delete edit;
        list.Append("X");
        list.RemoveFirst();
        list.Assign({"Y"});
        // With the control gone, changes have no effect: even after Assign the list is empty, and
        // Line(0) gives an empty string.
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.Line(0), std::string());
    }

    void aLineReadVanishes()
    {
        QPlainTextEdit edit;
        edit.setPlainText("CARD1\nCARD2\nCARD3");
        TTextLineList list(&edit);
        list.RemoveFirst();
        QCOMPARE(LinesOf(list), (TLines{"CARD2", "CARD3"}));
        // The records change at once, but the line may leave the control only when the event loop
        // runs, hence the waiting comparison.
        QTRY_COMPARE(edit.toPlainText(), QString("CARD2\nCARD3"));
        list.RemoveFirst();
        list.RemoveFirst();
        QCOMPARE(list.Count(), 0);
        list.RemoveFirst(); // nothing left to read: nothing happens
        QCOMPARE(list.Count(), 0);
        list.Flush();
        QCOMPARE(edit.toPlainText(), QString());
    }

    void aPersonSeesTheReadLinesGone()
    {
        QPlainTextEdit edit;
        edit.setPlainText("CARD1\nCARD2");
        TTextLineList list(&edit);
        list.RemoveFirst();
        // No flush comes before the click, so the line read must be gone from the text by the time
        // the click has been handled.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton);
        QCOMPARE(edit.toPlainText(), QString("CARD2"));
    }

    void readingAndWritingTheSameControl()
    {
        QPlainTextEdit edit;
        edit.setPlainText("IN1\nIN2");
        TTextLineList list(&edit);
        list.RemoveFirst();
        list.Append("OUT1");
        list.RemoveFirst();
        // The records go from IN1, IN2 to IN2, OUT1 and then to none, so OUT2 is the only one left
        // and no break of a removed line stays above it.
        list.RemoveFirst(); // the line written is read back
        list.Append("OUT2");
        QCOMPARE(LinesOf(list), (TLines{"OUT2"}));
        list.Flush();
        QCOMPARE(edit.toPlainText(), QString("OUT2\n"));
    }

    void aFileLoadedMeanwhileIsReadFromItsStart()
    {
        QPlainTextEdit edit;
        edit.setPlainText("OLD1\nOLD2\nOLD3");
        TTextLineList list(&edit);
        list.RemoveFirst();
        // CARD reads already made belong to the old text: if the removal of OLD1 were carried over
        // to the new text, NEW1 would be lost.
        edit.setPlainText("NEW1\nNEW2"); // what loading a deck from a file does
        QCOMPARE(LinesOf(list), (TLines{"NEW1", "NEW2"}));
        list.Flush();
        QCOMPARE(edit.toPlainText(), QString("NEW1\nNEW2"));
    }

    void emptyLinesAreRecordsToo()
    {
        QPlainTextEdit edit;
        // Three records: two empty ones and LAST. The final break ends LAST and does not begin a
        // fourth.
        edit.setPlainText("\n\nLAST\n");
        TTextLineList list(&edit);
        list.RemoveFirst();
        QCOMPARE(LinesOf(list), (TLines{"", "LAST"}));
        list.RemoveFirst();
        QCOMPARE(LinesOf(list), (TLines{"LAST"}));
    }

    void assignAndClearReplaceEverything()
    {
        QPlainTextEdit edit;
        edit.setPlainText("OLD\nTEXT");
        TTextLineList list(&edit);
        list.Assign({"ONE", "", "THREE"});
        QCOMPARE(LinesOf(list), (TLines{"ONE", "", "THREE"}));
        // One empty line is a record, while an empty list has none, so the two calls must give
        // different counts.
        list.Assign({""});
        QCOMPARE(list.Count(), 1);
        list.Assign({});
        QCOMPARE(list.Count(), 0);
        list.Assign({"X"});
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QCOMPARE(edit.toPlainText(), QString());
    }

    void assignedLinesShowNoEmptyLineBelow_data()
    {
        QTest::addColumn<TLines>("lines");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TLines>("afterAppend");
        QTest::newRow("a deck") << TLines{"ONE", "TWO"} << "ONE\nTWO" << TLines{"ONE", "TWO", "NEW"};
        QTest::newRow("an empty line inside")
            << TLines{"ONE", "", "THREE"} << "ONE\n\nTHREE" << TLines{"ONE", "", "THREE", "NEW"};
        // An empty last record needs a break of its own: "ONE\n" would be read back as ONE alone,
        // so the text has to be "ONE\n\n". For the same reason a single empty line shows as "\n".
        QTest::newRow("an empty last line") << TLines{"ONE", ""} << "ONE\n\n" << TLines{"ONE", "", "NEW"};
        QTest::newRow("one empty line") << TLines{""} << "\n" << TLines{"", "NEW"};
        QTest::newRow("nothing") << TLines{} << "" << TLines{"NEW"};
    }

    void assignedLinesShowNoEmptyLineBelow()
    {
        QFETCH(TLines, lines);
        QFETCH(QString, shown);
        QFETCH(TLines, afterAppend);
        QPlainTextEdit edit;
        TTextLineList list(&edit);
        list.Assign(lines);
        // The text is compared before any read or flush, so Assign itself must bring the control
        // up to date.
        QCOMPARE(edit.toPlainText(), shown);
        QCOMPARE(LinesOf(list), lines);
        // A line written next goes below the last one, not beside it.
        list.Append("NEW");
        QCOMPARE(LinesOf(list), afterAppend);
    }

    void typingStillUndoesAfterOutput()
    {
        // The core's writes are not the person's typing: Undo must not take
        // a printed line away.
        QPlainTextEdit edit;
        TTextLineList list(&edit);
        list.Append("PRINTED");
        edit.undo();
        QCOMPARE(LinesOf(list), (TLines{"PRINTED"}));
    }

    void textIsLatin1AtTheEdge_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("MIX characters") << "LDA 2000,1(0:5)" << QByteArray("LDA 2000,1(0:5)");
        QTest::newRow("cent and not signs") << QString::fromUtf8("\u00a2\u00ac") << QByteArray("\xa2\xac");
        QTest::newRow("accented letter") << QString::fromUtf8("\u00e9") << QByteArray("\xe9");
        // A character up to U+00FF becomes one Latin-1 byte, and one above it becomes its UTF-8
        // sequence: U+20AC gives E2 82 AC.
        QTest::newRow("euro sign") << QString::fromUtf8("\u20ac") << QByteArray("\xe2\x82\xac");
        QTest::newRow("beyond 16 bits") << QString::fromUtf8("\U0001F600") << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("two-byte sequence") << QString::fromUtf8("\u0141") << QByteArray("\xc5\x81");
    }

    void textIsLatin1AtTheEdge()
    {
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        QPlainTextEdit edit;
        edit.setPlainText(shown);
        TTextLineList list(&edit);
        const std::string line = list.Line(0);
        QCOMPARE(QByteArray(line.data(), qsizetype(line.size())), bytes);
        // A question mark is the usual substitute for a character that Latin-1 lacks; finding one
        // would mean that the typed character was lost.
        QVERIFY(line.find('?') == std::string::npos);
        // Read and put back (a rewind), the line is the one typed.
        list.Assign({line});
        QCOMPARE(edit.toPlainText(), shown);
    }

    void foreignCharacterIsNamedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("euro sign") << QString::fromUtf8("LDA \u20ac") << QString::fromUtf8("\u20ac");
        QTest::newRow("beyond 16 bits") << QString::fromUtf8("X\U0001F600Y") << QString::fromUtf8("\U0001F600");
        // Fitting into one Latin-1 byte is not enough, since the MIX set is smaller: U+00E9 is
        // refused as well.
        QTest::newRow("Latin-1 letter") << QString::fromUtf8("caf\u00e9") << QString::fromUtf8("\u00e9");
    }

    void foreignCharacterIsNamedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        try {
            PrepareLine(FromQString(typed), 12);
            // Ends the test as failed, so a line that is accepted cannot pass for want of an
            // exception.
            QFAIL("the line passed the character check");
        } catch (const EMIXRTError& e) {
            // The message must carry the whole character: for the euro sign all three bytes, which
            // ToQString turns back into one character.
            QCOMPARE(ToQString(e.what()), named + " is not in the MIX character set");
        }
    }

    void latin1TextThatLooksLikeUtf8StaysLatin1_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lead byte alone") << QByteArray("\xe2 X") << QString::fromUtf8("\u00e2 X");
        QTest::newRow("cut short") << QByteArray("\xe2\x82") << QString::fromUtf8("\u00e2\u0082");
        // E0 81 81 would decode to U+0041, which UTF-8 writes as the single byte 41, so the bytes
        // stay three Latin-1 characters.
        QTest::newRow("overlong") << QByteArray("\xe0\x81\x81") << QString::fromUtf8("\u00e0\u0081\u0081");
        // C3 A9 is valid UTF-8 for U+00E9, but a record holds that character as the single byte
        // E9. The pair therefore has to be read as two Latin-1 characters.
        QTest::newRow("Latin-1 range") << QByteArray("\xc3\xa9") << QString::fromUtf8("\u00c3\u00a9");
        // ED A0 80 would give U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QString::fromUtf8("\u00ed\u00a0\u0080");
        QTest::newRow("cent, not, accents")
            << QByteArray("\xa2\xac\xe9\xff") << QString::fromUtf8("\u00a2\u00ac\u00e9\u00ff");
    }

    void latin1TextThatLooksLikeUtf8StaysLatin1()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ToQString(bytes.toStdString()), shown);
    }

    void writtenBytesShowAsLatin1()
    {
        QPlainTextEdit edit;
        TTextLineList list(&edit);
        // Here the bytes come from the program instead of the keyboard: A2 must show as U+00A2 and
        // not be taken for part of a UTF-8 sequence.
        list.Append("\xa2 \xac");
        list.Flush();
        QCOMPARE(edit.toPlainText(), QString::fromUtf8("\u00a2 \u00ac\n"));
    }
};

// The tests create widgets, which need the QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestTextLineList)
#include "tst_textlinelist.moc"
