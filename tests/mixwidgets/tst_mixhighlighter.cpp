// Colouring MIX source by the assembler's own line rules: the parts of a line,
// the colours on light and dark palettes, one line re-coloured per keystroke,
// the text never touched.
#include "controls/MEditor.h"
#include "mixwidgets/MIXHighlighter.h"
#include "mixwidgets/MIXLineSpans.h"
#include <QRandomGenerator>
#include <QApplication>
#include <QPaintEvent>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The kind is used as an index, so the names must stand in the order of TMIXSpanKind, with one for
// each kind up to skBadChar. A kind added to the enum needs its name at the same place here.
const char* KindName(TMIXSpanKind k)
{
    static const char* names[] = {"rem", "loc", "ins", "pse", "unk", "num", "sym", "lcl", "lit", "chr", "bad"};
    return names[k];
}

// The spans of a line written as "kind[text]" separated by blanks.
QString Rendered(const QString& line)
{
    // The text is cut from the line by each span's start and length, so a comparison checks
    // positions as well as kinds. Characters that no span covers, such as commas and blanks
    // between fields, do not appear.
    QStringList parts;
    for (const TMIXSpan& s : MIXLineSpans(line))
        parts << QStringLiteral("%1[%2]").arg(KindName(s.Kind), line.mid(s.Start, s.Length));
    return parts.join(' ');
}

// The source editor as the main window has it: coloured by MIX's rules.
class TColouredEditor : public TMEditor {
public:
    // Attach ties a highlighter to the editor and Of finds it again from the editor, so this class
    // keeps no pointer of its own.
    TColouredEditor() { TMIXHighlighter::Attach(this); }
    const TMIXHighlighter* Highlighter() const { return TMIXHighlighter::Of(this); }
};

// Counts the lines it colours.
class TCountingHighlighter : public TMIXHighlighter {
public:
    using TMIXHighlighter::TMIXHighlighter;
    int Lines = 0;

protected:
    // Qt calls this for each block it colours. The call is counted and passed on, so that the real
    // colouring still happens and can influence which blocks Qt visits next.
    void highlightBlock(const QString& text) override
    {
        ++Lines;
        TMIXHighlighter::highlightBlock(text);
    }
};

// Collects what a widget paints.
class TPaintSpy : public QObject {
public:
    // The region belongs to the caller and is held by reference, so it has to outlive the spy.
    // Declaring it before the spy ensures that.
    TPaintSpy(QWidget* w, QRegion& painted) : FPainted(painted) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The regions of all paint events are joined, because one keystroke may be painted in
        // several pieces.
        if (e->type() == QEvent::Paint)
            FPainted += static_cast<QPaintEvent*>(e)->region();
        // The event is not consumed, so the widget paints as usual.
        return false;
    }

private:
    QRegion& FPainted;
};

// The format the highlighter gave to the character at column `at` of a line.
QTextCharFormat FormatAt(const QTextBlock& block, int at)
{
    // The highlighter's formats live in the block's layout and not in the document's own character
    // formats, which is why they have to be looked up here. A range covers start up to, but not
    // including, start + length; a character outside every range gets a default format.
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length)
            return r.format;
    return QTextCharFormat();
}

QPalette DarkPalette()
{
    QPalette p;
    // The base is the same dark grey that coloursAreReadable measures the dark colours against.
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    return p;
}

QPalette LightPalette()
{
    QPalette p;
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, Qt::black);
    return p;
}

// WCAG contrast ratio of two colours.
qreal Contrast(const QColor& a, const QColor& b)
{
    const auto lum = [](const QColor& c) {
        // Undoes the sRGB curve of one channel before the channels are weighted: nearly black
        // values are divided by 12.92, the others follow the power curve.
        const auto ch = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const qreal x = lum(a), y = lum(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // is at least 1. Black on white gives 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

class TestMIXHighlighter : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a line and its spans in the notation of Rendered. Qt Test runs partsOfALine
    // once for every row.
    void partsOfALine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("spans");
        QTest::newRow("four fields") << "LOOP LDA X,1 COUNT"
                                     << "loc[LOOP] ins[LDA] sym[X] num[1] rem[COUNT]";
        QTest::newRow("remark line") << "* ANY TEXT"
                                     << "rem[* ANY TEXT]";
        // Only a star in the first column makes the whole line a remark. After blanks it stands in
        // the operation field, where it is no known operation.
        QTest::newRow("star after blanks is an operation") << "  * X"
                                                           << "unk[*] sym[X]";
        QTest::newRow("lower case reads as upper") << "loop lda x"
                                                   << "loc[loop] ins[lda] sym[x]";
        QTest::newRow("tabs") << "\tLDA\t1000"
                              << "ins[LDA] num[1000]";
        QTest::newRow("pseudo-operations") << "N EQU 5"
                                           << "loc[N] pse[EQU] num[5]";
        // The address field ends at the first blank, so START is a remark here even though it
        // looks like a symbol.
        QTest::newRow("ORIG and END") << " ORIG 3000 START"
                                      << "pse[ORIG] num[3000] rem[START]";
        QTest::newRow("unknown operation") << " FOO 1"
                                           << "unk[FOO] num[1]";
        QTest::newRow("location only") << "LOOP"
                                       << "loc[LOOP]";
        QTest::newRow("blank line") << "    "
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        // Operators get no span. The star between 1 and Y multiplies and is not the location
        // counter.
        QTest::newRow("expression") << " LDA X+1*Y//3"
                                    << "ins[LDA] sym[X] num[1] sym[Y] num[3]";
        QTest::newRow("index and field") << " STA 2000,2(1:3)"
                                         << "ins[STA] num[2000] num[2] num[1] num[3]";
        // The three stars read as the location counter times itself. Neither stars nor operators
        // are coloured, so nothing follows the operation.
        QTest::newRow("location counter") << " LDA ***"
                                          << "ins[LDA]";
        QTest::newRow("address ends at a blank") << " CON 5 6"
                                                 << "pse[CON] num[5] rem[6]";
        QTest::newRow("W-value") << " CON 1(1:2),5(3:4)"
                                 << "pse[CON] num[1] num[1] num[2] num[5] num[3] num[4]";
        QTest::newRow("literal") << " LDA =5= LIT"
                                 << "ins[LDA] lit[=5=] rem[LIT]";
        // A literal counts only when it fills the address field. With an index after it, the same
        // text becomes unknown while the index is still read as a number.
        QTest::newRow("a literal is the whole address") << " LDA =5=,1"
                                                        << "ins[LDA] unk[=5=] num[1]";
        // The 2F comes after a blank and is therefore remark text, not a forward reference.
        QTest::newRow("local symbols") << "2H LDA 2B,1 2F"
                                       << "lcl[2H] ins[LDA] lcl[2B] num[1] rem[2F]";
        QTest::newRow("forward local") << " JMP 2F"
                                       << "ins[JMP] lcl[2F]";
        // The forms of a local symbol depend on the field: dH defines one and belongs in the
        // location, dB and dF refer to one and belong in the address. This row and the one below
        // put them in the wrong field.
        QTest::newRow("dH in the address") << " JMP 2H"
                                           << "ins[JMP] unk[2H]";
        QTest::newRow("dB as location") << "2B NOP"
                                        << "unk[2B] ins[NOP]";
        QTest::newRow("mnemonic as location") << "LDA NOP"
                                              << "unk[LDA] ins[NOP]";
        QTest::newRow("mnemonic as operand") << " LDA CON"
                                             << "ins[LDA] unk[CON]";
        QTest::newRow("any location text is a name") << "A+B EQU 5"
                                                     << "loc[A+B] pse[EQU] num[5]";
        // A symbol may have at most 10 characters, so one more makes it unknown.
        QTest::newRow("symbol of 11 characters") << " LDA ABCDEFGHIJK"
                                                 << "ins[LDA] unk[ABCDEFGHIJK]";
        // This is 2^30 - 1, the largest value of five bytes of six bits.
        QTest::newRow("largest number") << " CON 1073741823"
                                        << "pse[CON] num[1073741823]";
        QTest::newRow("number beyond 32 bits") << " CON 9999999999"
                                               << "pse[CON] unk[9999999999]";
        QTest::newRow("ALF after a tab") << "\tALF\tHELLO"
                                         << "pse[ALF] chr[HELLO]";
        // One blank separates ALF from its operand. The second is already the first of the five
        // characters, which are therefore a blank and ABCD.
        QTest::newRow("ALF keeps a second blank") << "X ALF  ABCD"
                                                  << "loc[X] pse[ALF] chr[ ABCD]";
        // The operand needs five characters and HI has two, so it is marked as unknown.
        QTest::newRow("ALF too short") << "X ALF HI"
                                       << "loc[X] pse[ALF] unk[HI]";
        QTest::newRow("ALF then remark") << " ALF HELLO WORLD"
                                         << "pse[ALF] chr[HELLO] rem[WORLD]";
        // The first tab separates and the second is taken as the operand, which leaves AB as a
        // remark.
        QTest::newRow("ALF operand from a tab") << "X ALF\t\tAB"
                                                << "loc[X] pse[ALF] chr[\t] rem[AB]";
        // A character outside the MIX set gets a span of its own on top of the field it stands in,
        // so these spans overlap and are listed after the others.
        QTest::newRow("characters outside the set") << " LDA 1 [X]"
                                                    << "ins[LDA] num[1] rem[[X]] bad[[] bad[]]";
        QTest::newRow("beyond 8 bits") << QString::fromUtf8(" LDA 1 \u20ac")
                                       << QString::fromUtf8("ins[LDA] num[1] rem[\u20ac] bad[\u20ac]");
        // The no-break space does not separate fields, so operation and address run together into
        // one unknown operation, and the space itself is marked as bad.
        QTest::newRow("no-break space is no blank")
            << QString::fromUtf8(" LDA\u00a01") << QString::fromUtf8("unk[LDA\u00a01] bad[\u00a0]");
        QTest::newRow("cent and not signs are MIX")
            << QString::fromUtf8(" ALF \u00a2\u00ac=$<") << QString::fromUtf8("pse[ALF] chr[\u00a2\u00ac=$<]");
    }

    void partsOfALine()
    {
        QFETCH(QString, line);
        QFETCH(QString, spans);
        QCOMPARE(Rendered(line), spans);
    }

    // Whatever is typed, the spans stay inside the line and in order.
    void anyTextGivesSaneSpans()
    {
        // The alphabet is made of pieces of operations, separators, digits and letters for local
        // symbols, so random lines often come near valid ones. The last character is outside the
        // MIX set.
        const QString alphabet = QStringLiteral("ALF EQU LDA CON *=,():+-/ 0123456789 HBF\t\xa2x") + QChar(0x20ac);
        // The fixed seed gives the same 3000 lines on every run, so a failure can be repeated.
        QRandomGenerator random(11);
        for (int round = 0; round < 3000; ++round) {
            QString line;
            const int n = random.bounded(40);
            for (int i = 0; i < n; ++i)
                line += alphabet[random.bounded(alphabet.size())];
            int end = 0;
            for (const TMIXSpan& s : MIXLineSpans(line)) {
                QVERIFY2(s.Start >= 0 && s.Length >= 1 && s.Start + s.Length <= line.size(), qPrintable(line));
                // Marks for bad characters lie over other spans and would break the order check.
                // They still have to lie inside the line.
                if (s.Kind == skBadChar)
                    continue;
                // Gaps between spans are fine, overlaps are not: a span may start at the earliest
                // where the one before it ended.
                QVERIFY2(s.Start >= end, qPrintable(line));
                end = s.Start + s.Length;
            }
        }
    }

    void theEditorColoursWhatItShows()
    {
        TColouredEditor editor;
        editor.setPalette(LightPalette());
        editor.setPlainText("LOOP LDA X,1 COUNT\n* NOTE\n FOO =5=");
        const TMIXHighlighter* h = editor.Highlighter();
        // The columns below follow from the text: LOOP starts at 0, LDA at 5, X at 9, the index at
        // 11 and COUNT at 13.
        const QTextBlock first = editor.document()->firstBlock();
        QCOMPARE(FormatAt(first, 0), h->Format(skLocation));
        QCOMPARE(FormatAt(first, 5), h->Format(skInstruction));
        QCOMPARE(FormatAt(first, 9), h->Format(skSymbol));
        QCOMPARE(FormatAt(first, 11), h->Format(skNumber));
        QCOMPARE(FormatAt(first, 13), h->Format(skRemark));
        QCOMPARE(FormatAt(first.next(), 3), h->Format(skRemark));
        const QTextBlock third = first.next().next();
        QCOMPARE(FormatAt(third, 1), h->Format(skUnknown));
        QCOMPARE(h->Format(skUnknown).underlineStyle(), QTextCharFormat::WaveUnderline);
        QCOMPARE(FormatAt(third, 5), h->Format(skLiteral));
        // Colour only: every glyph keeps the plain face's width, so columns stay aligned.
        for (int k = 0; k <= skBadChar; ++k) {
            // The properties must be absent, not merely set to normal: the highlighter has to
            // leave weight and slant to the editor's font.
            QVERIFY(!h->Format(TMIXSpanKind(k)).hasProperty(QTextFormat::FontWeight));
            QVERIFY(!h->Format(TMIXSpanKind(k)).hasProperty(QTextFormat::FontItalic));
        }
    }

    void colouringChangesNoText()
    {
        TColouredEditor editor;
        editor.show();
        editor.SetCharCase(ecUpperCase);
        editor.setPlainText("lda x\n* remark");
        // The flag is cleared after the text is set, so that only the re-colouring that follows
        // could set it again.
        editor.SetModified(false);
        editor.setPalette(DarkPalette()); // re-colours everything
        QCOMPARE(editor.toPlainText(), QString("lda x\n* remark"));
        QVERIFY(!editor.Modified());
        QVERIFY(!editor.document()->isUndoAvailable());
        QTest::keyClick(&editor, Qt::Key_End);
        QTest::keyClick(&editor, Qt::Key_1);
        // If colouring left steps on the undo stack, this undo would take back one of those and
        // the typed 1 would remain.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier); // one undo takes back the one keystroke
        QCOMPARE(editor.toPlainText(), QString("lda x\n* remark"));
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    void typingReColoursTheLine()
    {
        TColouredEditor editor;
        editor.show();
        editor.SetCharCase(ecUpperCase);
        // LD is no operation yet, so the word is shown as unknown. Completing it to LDA must
        // change the colour of characters typed earlier, not just of the new one.
        QTest::keyClicks(&editor, " ld");
        const TMIXHighlighter* h = editor.Highlighter();
        QCOMPARE(FormatAt(editor.document()->firstBlock(), 1), h->Format(skUnknown));
        QTest::keyClicks(&editor, "a 5");
        QCOMPARE(editor.toPlainText(), QString(" LDA 5"));
        QCOMPARE(FormatAt(editor.document()->firstBlock(), 1), h->Format(skInstruction));
        QCOMPARE(FormatAt(editor.document()->firstBlock(), 5), h->Format(skNumber));
    }

    void aKeystrokeColoursOneLine()
    {
        QTextDocument doc;
        // A plain text layout is what the highlighter meets in the editor; a bare QTextDocument
        // would come with the rich text layout.
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc)); // as in the editor
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("L%1 LDA X%1,1 REMARK\n").arg(i);
        doc.setPlainText(text);
        TCountingHighlighter h(&doc);
        // Colours everything at once instead of leaving it to the event loop, so that no first
        // colouring is left to disturb the counts below.
        h.rehighlight();
        // The text ends with a newline, so an empty last block follows the 2000 lines.
        QCOMPARE(h.Lines, 2001);
        h.Lines = 0;
        QTextCursor c(doc.findBlockByNumber(1000));
        // Column 2 is inside the location name, away from the line's end, where exactly one block
        // is expected.
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        c.insertText("S");
        QCOMPARE(h.Lines, 1);
        // At a line's end Qt also looks at the next line; never further.
        for (const char* typed : {"\n", "X", "\b"}) {
            h.Lines = 0;
            c.movePosition(QTextCursor::EndOfBlock);
            if (QByteArray(typed) == "\b")
                c.deletePreviousChar();
            else
                c.insertText(typed);
            QVERIFY2(h.Lines >= 1 && h.Lines <= 2, typed);
        }
        QCOMPARE(doc.blockCount(), 2002);
    }

    // Re-colouring the typed line must not make the editor repaint its whole
    // view on every keystroke: only the typed line is painted again.
    void aKeystrokeRepaintsItsLine_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::newRow("inside the line") << 3 << int(Qt::Key_X);
        // With three-digit numbers a line such as L005 LDA X005,1 R is 17 characters long, so this
        // column is its end.
        QTest::newRow("at the line's end") << 17 << int(Qt::Key_X);
        // The character before column 5 is the blank after the location, so rubbing it out joins
        // location and operation into L005LDA and changes the fields of the whole line.
        QTest::newRow("rubbing out") << 5 << int(Qt::Key_Backspace);
        QTest::newRow("a blank that changes the fields") << 8 << int(Qt::Key_Space);
    }

    void aKeystrokeRepaintsItsLine()
    {
        QFETCH(int, column);
        QFETCH(int, key);
        TColouredEditor editor;
        editor.resize(600, 400);
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("L%1 LDA X%1,1 R\n").arg(i, 3, 10, QLatin1Char('0'));
        editor.setPlainText(text);
        editor.show();
        // Without an exposed window no paint events would arrive and the region would stay empty.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.GoToLine(5, false);
        QTextCursor c = editor.textCursor();
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        editor.setTextCursor(c);
        // Paints still pending from showing the window and moving the cursor are handled before
        // the spy is installed; otherwise they would count as painted by the keystroke.
        QCoreApplication::processEvents();
        QRegion painted;
        TPaintSpy spy(editor.viewport(), painted);
        QTest::keyClick(&editor, Qt::Key(key));
        QCoreApplication::processEvents();
        const int lineHeight = editor.cursorRect().height();
        QVERIFY(!painted.isEmpty());
        // Two line heights leave some slack around the typed line, yet are far less than the 400
        // pixel high editor.
        QVERIFY2(painted.boundingRect().height() <= 2 * lineHeight,
            qPrintable(QStringLiteral("painted %1 px high").arg(painted.boundingRect().height())));
        // The small region must also be in the right place: over the line with the cursor.
        QVERIFY(painted.boundingRect().contains(editor.cursorRect().center()));
        // The line must really have been coloured; a small repaint would prove nothing if the
        // highlighter had done no work.
        QVERIFY(FormatAt(editor.document()->findBlockByNumber(5), 0) == editor.Highlighter()->Format(skLocation));
    }

    void coloursFollowThePalette()
    {
        TColouredEditor editor;
        editor.setPalette(LightPalette());
        editor.setPlainText(" LDA 1");
        QVERIFY(!editor.Highlighter()->Dark());
        const QColor light = FormatAt(editor.document()->firstBlock(), 1).foreground().color();
        editor.setPalette(DarkPalette());
        QVERIFY(editor.Highlighter()->Dark());
        const QColor dark = FormatAt(editor.document()->firstBlock(), 1).foreground().color();
        // The colour found in the layout is compared with the table's, so the check covers both
        // the choice of palette and its use on existing text.
        QCOMPARE(light, TMIXHighlighter::ColorOf(skInstruction, false));
        QCOMPARE(dark, TMIXHighlighter::ColorOf(skInstruction, true));
        QVERIFY(light != dark);
    }

    // A dark palette chosen for the whole application reaches the editor too.
    void coloursFollowTheApplicationPalette()
    {
        // The palette is shared by the whole application, so the old one is kept to be put back at
        // the end.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(LightPalette());
        TColouredEditor editor;
        editor.show();
        QVERIFY(!editor.Highlighter()->Dark());
        QApplication::setPalette(DarkPalette());
        // The check is repeated while the event loop runs, since a single look could come before
        // the editor has heard of the change.
        QTRY_VERIFY(editor.Highlighter()->Dark()); // the change reaches widgets as an event
        QApplication::setPalette(before);
    }

    // Every colour reads on its base: at least 4.5:1 against white and
    // against a dark editor's background.
    void coloursAreReadable()
    {
        // skBadChar has to remain the last kind, as a kind placed after it would go unchecked
        // here.
        for (int k = 0; k <= skBadChar; ++k) {
            const qreal onLight = Contrast(TMIXHighlighter::ColorOf(TMIXSpanKind(k), false), Qt::white);
            const qreal onDark = Contrast(TMIXHighlighter::ColorOf(TMIXSpanKind(k), true), QColor(30, 30, 30));
            // White has luminance 1, so a colour passes with a luminance up to 1.05 / 4.5 - 0.05,
            // about 0.183. On the dark base, at about 0.013, it needs at least about 0.233, which
            // is why one set of colours cannot serve both.
            QVERIFY2(onLight >= 4.5,
                qPrintable(QStringLiteral("%1 on light: %2").arg(KindName(TMIXSpanKind(k))).arg(onLight)));
            QVERIFY2(
                onDark >= 4.5, qPrintable(QStringLiteral("%1 on dark: %2").arg(KindName(TMIXSpanKind(k))).arg(onDark)));
        }
    }
};

// The class is declared in a source file with Q_OBJECT, so its generated moc code has to be
// included below, after the class is known.
QTEST_MAIN(TestMIXHighlighter)
#include "tst_mixhighlighter.moc"
