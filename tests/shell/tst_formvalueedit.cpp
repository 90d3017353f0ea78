// The value editor as a person uses it: choosing a field with the mouse, Get, typing the
// value, Set or OK, switching the type; and the one edit both views go through.
#include "app/Application.h"
#include "controls/NumEdit.h"
#include "controls/SortGrid.h"
#include "shell/FormValueEdit.h"
#include "tests/support/widgets/ModalAnswerer.h"
#include "tests/support/widgets/Views.h"

#include "tests/support/widgets/TestMain.h"
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

// Lets the type be a column of the data table, whose entries are stored as QVariant.
Q_DECLARE_METATYPE(TValueType)

namespace {

// A word from a sign and five bytes.
TMIXWord Word(bool Negative, int B1, int B2, int B3, int B4, int B5)
{
    // The bytes are taken as digits to base 64: 0 0 0 4 5 gives 4 * 64 + 5 = 261. Nothing checks
    // their range, so a byte above 63 would carry into the one before it; keep them within 0 to
    // 63.
    TMIXWord w;
    w.SetField(1, 5, ((((std::int64_t(B1) * 64 + B2) * 64 + B3) * 64 + B4) * 64) + B5);
    // The sign is written as a field of its own, so a word with five zero bytes can still be
    // negative.
    w.SetField(0, 0, Negative ? -1 : 1);
    return w;
}

// What the grid holds as text, while Bytes() reads the word itself. Tests compare both with the
// same string, so a grid that does not follow the word is noticed. It reads the text and not the
// painting: index cells that are drawn blank still have their text.
QString Row(TSortGrid* Grid)
{
    QStringList cells;
    for (int c = 0; c < 6; ++c)
        cells << Grid->Cells(c, 0);
    return cells.join(' ');
}

QString Bytes(const TMIXWord& W)
{
    QStringList parts{W.IsNegative() ? "-" : "+"};
    for (int b = 1; b <= 5; ++b)
        parts << QString::number(W.GetField(b, b));
    return parts.join(' ');
}

} // namespace

// Except for the tests of EditWord(), a test opens its own editor with Open() and then works it by
// mouse and keyboard. The editor is in one of two modes: in grid mode a field is chosen and Get is
// the default button, in entry mode a value is typed and Set is. Enter therefore means Get or Set
// depending on the mode.
class TestFormValueEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmValueEdit> editor;
    // These five pointers belong to the editor. Open() fetches them anew and cleanup() leaves them
    // dangling, so they must not be used in a test that has not called Open().
    TSortGrid* grid = nullptr;
    TNumEdit* entry = nullptr;
    QPushButton* get = nullptr;
    QPushButton* set = nullptr;
    QLabel* value = nullptr;

    template <typename T> T* Child(const char* Name)
    {
        T* child = editor->findChild<T*>(Name);
        // Stops the whole run at once with the name of the child, where a null pointer would crash
        // later at its first use.
        if (!child)
            qFatal("no child %s", Name);
        return child;
    }

    void Open(const TMIXWord& W, TValueType Type)
    {
        // The editor is built afresh with each call, so the word and the type are set before it is
        // shown and no selection or entry is left over.
        editor = std::make_unique<TfrmValueEdit>();
        grid = Child<TSortGrid>("grdValue");
        entry = Child<TNumEdit>("edtValue");
        get = Child<QPushButton>("btnGet");
        set = Child<QPushButton>("btnSet");
        value = Child<QLabel>("lblValue");
        editor->LoadWord(W);
        editor->SetValueType(Type);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // The tests check which control has the focus, and a window that is not active gives it to
        // none.
        editor->activateWindow();
        QCoreApplication::processEvents();
    }

    // Selects the cells of the field (L:R) with a click and a shift-click.
    void SelectField(int L, int R)
    {
        // Column numbers are field positions, 0 for the sign and 1 to 5 for the bytes. The first
        // click sets one end and the shift-click extends to the other; for (0:0) both fall on the
        // same cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, L, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(*grid, R, 0));
        // Confirms the selection before it is used, so a fault in the mouse handling is not taken
        // for a wrong field limit.
        const TGridRect sel = grid->Selection();
        QCOMPARE(QPair(sel.Left, sel.Right), QPair(L, R));
    }

    // Types a value into the entry box over what Get put there, then Enter.
    void Enter(const QString& Typed)
    {
        // Get must have moved the focus to the entry box; the typing is worth nothing otherwise.
        QVERIFY(entry->hasFocus());
        entry->selectAll();
        QTest::keyClicks(entry, Typed);
        // Enter presses the default button, which is Set as long as the editor is in entry mode.
        QTest::keyClick(entry, Qt::Key_Return);
    }

private slots:
    void cleanup() { editor.reset(); }

    void opensWithTheWholeWordSelectedAndGetAsDefault()
    {
        Open(Word(true, 1, 2, 3, 4, 5), vtWord);
        QCOMPARE(editor->windowTitle(), QString("Value Editor"));
        QCOMPARE(Row(grid), QString("- 1 2 3 4 5"));
        // The bytes 1 2 3 4 5 have the weights 64^4 down to 1, so the label must show -17314053.
        QCOMPARE(value->text(), QString::number(-(1 * 16777216 + 2 * 262144 + 3 * 4096 + 4 * 64 + 5)));
        // All six cells, from the sign to byte 5, in the single row 0.
        QCOMPARE(grid->Selection(), (TGridRect{0, 0, 5, 0}));
        QVERIFY(editor->GridMode());
        QVERIFY(get->isDefault());
        QVERIFY(!set->isDefault());
        QVERIFY(!entry->isEnabled());
        QVERIFY(grid->hasFocus());
        QVERIFY(Child<QRadioButton>("rbWord")->isChecked());
    }

    // Each kind of field: what Get offers, what typing and Set make of the word.
    void fieldLimits_data()
    {
        QTest::addColumn<TValueType>("type");
        // A field of n bytes holds up to 64^n - 1, so two bytes give 4095 and three give 262143.
        // The length is the number of digits in that limit, plus one for a minus when the field
        // includes the sign: 262143 has six digits, so (0:3) allows seven characters.
        QTest::addColumn<int>("L");
        QTest::addColumn<int>("R");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // The word is - 1 2 3 4 5 for Word rows and - 0 0 0 4 5 for Index rows.
        QTest::newRow("sign only") << vtWord << 0 << 0 << true << 1.0 << 2 << "-1"
                                   << "0"
                                   << "+ 1 2 3 4 5";
        // The sign field takes -1 for minus; the row before shows that 0 makes it plus. The five
        // bytes stay as they were in both.
        QTest::newRow("sign only, minus kept") << vtWord << 0 << 0 << true << 1.0 << 2 << "-1"
                                               << "-1"
                                               << "- 1 2 3 4 5";
        QTest::newRow("(0:3)") << vtWord << 0 << 3 << true << 262143.0 << 7 << QString::number(-(64 * 64 + 2 * 64 + 3))
                               << "-5"
                               << "- 0 0 5 4 5";
        // 5000 is more than two bytes can hold and becomes 4095, which is 63 63. The field leaves
        // out the sign, so the word stays negative.
        QTest::newRow("(2:3) clamps 5000")
            << vtWord << 2 << 3 << false << 4095.0 << 4 << QString::number(2 * 64 + 3) << "5000"
            << "- 1 63 63 4 5";
        QTest::newRow("(1:5)") << vtWord << 1 << 5 << false << 1073741823.0 << 10
                               << QString::number(1 * 16777216 + 2 * 262144 + 3 * 4096 + 4 * 64 + 5) << "1073741823"
                               << "- 63 63 63 63 63";
        // With the sign in the field, a positive entry turns the word positive. 65 is 1 * 64 + 1,
        // and the bytes before it become 0.
        QTest::newRow("(0:5)") << vtWord << 0 << 5 << true << 1073741823.0 << 11
                               << QString::number(-(1 * 16777216 + 2 * 262144 + 3 * 4096 + 4 * 64 + 5)) << "65"
                               << "+ 0 0 0 1 1";
        QTest::newRow("index byte 5") << vtIndex << 5 << 5 << false << 63.0 << 2 << "5"
                                      << "99"
                                      << "- 0 0 0 4 63";
        // Byte 3 is not part of an index word, so (3:4) is reduced to byte 4: the limit is 63 and
        // not 4095, and the 7 goes into byte 4.
        QTest::newRow("index (3:4)") << vtIndex << 3 << 4 << false << 63.0 << 2 << "4"
                                     << "7"
                                     << "- 0 0 0 7 5";
        // Bytes 1 and 2 do not count, which leaves the sign. Get offers 0 here, where the sign
        // chosen alone in a word offers -1.
        QTest::newRow("index (0:2) is the sign") << vtIndex << 0 << 2 << true << 1.0 << 2 << "0"
                                                 << "-1"
                                                 << "- 0 0 0 4 5";
        QTest::newRow("index (0:2) to plus") << vtIndex << 0 << 2 << true << 1.0 << 2 << "0"
                                             << "1"
                                             << "+ 0 0 0 4 5";
        // An index word has two bytes of value, so the limit is 4095 however many cells are
        // selected. The entry offered is -(4 * 64 + 5) = -261.
        QTest::newRow("index (0:5)") << vtIndex << 0 << 5 << true << 4095.0 << 5 << "-261"
                                     << "-4095"
                                     << "- 0 0 0 63 63";
        QTest::newRow("index (2:5)") << vtIndex << 2 << 5 << false << 4095.0 << 4 << "261"
                                     << "64"
                                     << "- 0 0 0 1 0";
    }
    void fieldLimits()
    {
        QFETCH(TValueType, type);
        QFETCH(int, L);
        QFETCH(int, R);
        QFETCH(bool, negative);
        QFETCH(double, maxValue);
        QFETCH(int, maxLength);
        QFETCH(QString, offered);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // The index rows start from a word whose bytes 1 to 3 are already 0; clearing them is
        // tested separately below.
        Open(type == vtIndex ? Word(true, 0, 0, 0, 4, 5) : Word(true, 1, 2, 3, 4, 5), type);
        SelectField(L, R);
        QTest::keyClick(grid, Qt::Key_Return); // Get is the default button
        QVERIFY(!editor->GridMode());
        QVERIFY(entry->isEnabled());
        QVERIFY(set->isDefault());
        QCOMPARE(entry->text(), offered);
        QCOMPARE(entry->AllowNegative(), negative);
        QVERIFY(!entry->AllowFloat());
        QCOMPARE(entry->MaxValue(), maxValue);
        // The smallest value mirrors the largest when the field includes the sign, and is 0 when
        // it does not.
        QCOMPARE(entry->MinValue(), negative ? -maxValue : 0.0);
        QCOMPARE(entry->maxLength(), maxLength);

        // Set has to return the editor to grid mode with the focus on the grid, ready for another
        // field.
        Enter(typed); // Set is the default button now
        QVERIFY(editor->GridMode());
        QVERIFY(grid->hasFocus());
        QCOMPARE(Bytes(editor->EditedWord()), after);
        QCOMPARE(Row(grid), after);
    }

    void indexBytesOneToThreeAreNoField()
    {
        Open(Word(false, 0, 0, 0, 1, 2), vtIndex);
        SelectField(1, 3);
        // Get is refused for a selection with nothing in it to edit: the editor stays in grid mode
        // and the entry box stays disabled.
        QTest::mouseClick(get, Qt::LeftButton);
        QVERIFY(editor->GridMode());
        QVERIFY(!entry->isEnabled());
    }

    void indexSetClearsBytesOneToThree()
    {
        // A word that came in with bytes 1 to 3 set leaves as an index word.
        Open(Word(false, 7, 8, 9, 1, 2), vtIndex);
        // Byte 5 alone is edited, yet bytes 1 to 3 are cleared too, while byte 4 keeps its 1. The
        // result is 1 * 64 + 3 = 67.
        SelectField(5, 5);
        QTest::keyClick(grid, Qt::Key_Return);
        Enter("3");
        QCOMPARE(Bytes(editor->EditedWord()), QString("+ 0 0 0 1 3"));
        QCOMPARE(editor->EditedWord().Value(), 67);
    }

    void indexCellsShowBlankAndFloatCellsHighlighted()
    {
        Open(Word(false, 7, 8, 9, 1, 2), vtIndex);
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect byte2 = grid->CellRect(2, 0);
        // Byte 2 holds 8, so a digit would be visible in the middle of the cell if it were drawn.
        // The second point, near the corner, shows that the cell is not painted as selected
        // either.
        QCOMPARE(shot.pixelColor(byte2.center()), grid->Color()); // no digit drawn either
        QCOMPARE(shot.pixelColor(byte2.topLeft() + QPoint(2, 2)), grid->Color());

        QTest::mouseClick(Child<QRadioButton>("rbFloat"), Qt::LeftButton);
        QCOMPARE(editor->ValueType(), vtFloat);
        const QImage floatShot = grid->viewport()->grab().toImage();
        // A floating-point word is edited as a whole, so the sign and all five bytes have to show
        // as selected.
        for (int c = 0; c < 6; ++c)
            QCOMPARE(floatShot.pixelColor(grid->CellRect(c, 0).topLeft() + QPoint(2, 2)),
                grid->palette().color(QPalette::Highlight));
    }

    void floatEntryTakesAPointAndAMinus()
    {
        TMIXWord w;
        w.SetAsDouble(1.5);
        Open(w, vtFloat);
        QCOMPARE(value->text(), QString("1.5"));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(entry->AllowFloat());
        QVERIFY(entry->AllowNegative());
        // With both limits at 0 nothing is clamped: the -0.25 entered below lies under the minimum
        // and is still taken.
        QCOMPARE(entry->MaxValue(), 0.0);
        QCOMPARE(entry->MinValue(), 0.0);
        QCOMPARE(entry->maxLength(), 15);
        QCOMPARE(entry->text(), QString("1.5"));
        Enter("-0.25");
        // 1.5 and -0.25 are sums of powers of two, so the comparison can be exact.
        QCOMPARE(editor->EditedWord().AsDouble(), -0.25);
        QCOMPARE(value->text(), QString("-0.25"));
    }

    void aLongFloatIsOfferedWhole()
    {
        // Shown in scientific form, the value is longer than fifteen characters:
        // the entry box must not cut it into another number.
        TMIXWord w;
        w.SetAsDouble(-1.2345678901234e-20);
        Open(w, vtFloat);
        QTest::keyClick(grid, Qt::Key_Return);
        const QString shown = entry->text();
        // Guards the test itself: were the text short or without an exponent, the case would no
        // longer be the one meant here.
        QVERIFY2(shown.contains('E') && shown.size() > 15, qPrintable(shown));
        // Set without typing anything. The text offered must read back to the same bits, which a
        // text cut at fifteen characters would not.
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(editor->EditedWord().Bits(), w.Bits());
    }

    void switchingTheTypeDropsThePendingEntry()
    {
        Open(Word(false, 0, 0, 0, 0, 9), vtWord);
        QTest::keyClick(grid, Qt::Key_Return);
        entry->selectAll();
        QTest::keyClicks(entry, "123");
        // The 123 has been typed but not set. Changing the type must discard it, so the word keeps
        // its 9 and the editor goes back to grid mode with the whole row selected.
        QTest::mouseClick(Child<QRadioButton>("rbIndex"), Qt::LeftButton);
        QVERIFY(editor->GridMode());
        QVERIFY(!entry->isEnabled());
        QCOMPARE(editor->EditedWord().Value(), 9);
        QCOMPARE(grid->Selection(), (TGridRect{0, 0, 5, 0}));
        QVERIFY(get->isDefault());
    }

    void doubleClickOnTheGridIsGet()
    {
        Open(Word(false, 0, 0, 0, 2, 9), vtWord);
        // The double click also selects the cell it falls on. Get therefore offers byte 4, which
        // is 2, and not the whole word, which would be 2 * 64 + 9 = 137.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 4, 0));
        QVERIFY(!editor->GridMode());
        QCOMPARE(entry->text(), QString("2"));
    }

    // The one edit both views use, answered as a person would.
    void okAppliesThePendingEntryAndCancelChangesNothing()
    {
        TModalAnswerer person(TModalAnswerer::Dialogs);
        // EditWord() makes its own editor, so the handler looks up the controls in the dialog it
        // is given; the members filled by Open() are not set here.
        person.Queue([](QWidget* d) {
            auto* grid = d->findChild<TSortGrid*>("grdValue");
            QTest::keyClick(grid, Qt::Key_Return);
            auto* entry = d->findChild<TNumEdit*>("edtValue");
            entry->selectAll();
            QTest::keyClicks(entry, "-77");
            // OK is pressed without Set before it, so the entry still pending has to be applied on
            // the way out.
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QWidget owner;
        const TMIXWord original = Word(false, 0, 0, 0, 0, 5);
        std::optional<TMIXWord> edited = EditWord(&owner, original, vtWord);
        QVERIFY(edited.has_value());
        QCOMPARE(edited->Value(), -77);
        // The owner outlives the call, so an editor left behind would show up among its children.
        QVERIFY(owner.findChildren<TfrmValueEdit*>().isEmpty()); // the editor is gone

        person.Queue([](QWidget* d) {
            auto* grid = d->findChild<TSortGrid*>("grdValue");
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::keyClicks(d->findChild<TNumEdit*>("edtValue"), "1");
            // Escape is pressed in the entry box with a value pending. It must end the whole
            // dialog without a result, not just leave entry mode.
            QTest::keyClick(d->findChild<TNumEdit*>("edtValue"), Qt::Key_Escape);
        });
        QVERIFY(!EditWord(&owner, original, vtWord).has_value());
        QCOMPARE(person.Count(), 2);
    }

    void editWordOpensInTheCallersType()
    {
        TModalAnswerer person(TModalAnswerer::Dialogs);
        // Starts with a type other than the one expected, so the comparison below also proves that
        // the handler ran.
        TValueType seen = vtWord;
        person.Queue([&seen](QWidget* d) {
            seen = static_cast<TfrmValueEdit*>(d)->ValueType();
            QVERIFY(d->findChild<QRadioButton*>("rbIndex")->isChecked());
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        QWidget owner;
        TMIXWord w;
        w.SetValue(-12);
        std::optional<TMIXWord> edited = EditWord(&owner, w, vtIndex);
        QCOMPARE(seen, vtIndex);
        QVERIFY(edited.has_value());
        // OK without an edit gives back the same word. With -12 the bytes 1 to 3 are 0, so taking
        // it as an index word loses nothing.
        QCOMPARE(edited->Bits(), w.Bits());
    }

    // OK with a floating-point entry the format cannot hold: the error is shown,
    // the dialog stays open in entry mode and the word is as before.
    void floatOutOfRangeKeepsTheDialogOpen()
    {
        TModalAnswerer boxes({QMessageBox::Ok});
        TModalAnswerer person(TModalAnswerer::Dialogs);
        // The handler records what it sees in these variables and the checks follow after
        // EditWord(). A check failing inside the handler would leave it before Cancel was pressed,
        // and the dialog would stay open.
        bool stayedOpen = false, entryMode = false;
        std::uint32_t bitsAfterError = 0;
        person.Queue([&](QWidget* d) {
            auto* editor = static_cast<TfrmValueEdit*>(d);
            QTest::keyClick(d->findChild<TSortGrid*>("grdValue"), Qt::Key_Return);
            auto* entry = d->findChild<TNumEdit*>("edtValue");
            entry->selectAll();
            // The number is pasted as one text in place of the 2 offered by Get. At 1e300 its
            // exponent is far beyond what the word can hold.
            QApplication::clipboard()->setText("1e300");
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            // The error box opens and is answered by boxes within this click, so the state read on
            // the following lines is the one after the error.
            QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            stayedOpen = d->isVisible();
            entryMode = !editor->GridMode();
            bitsAfterError = editor->EditedWord().Bits();
            // OK was refused, so the dialog needs a second way out before EditWord() can return.
            // Being cancelled, it gives no result.
            QTest::mouseClick(d->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        });
        QWidget owner;
        TMIXWord w;
        w.SetAsDouble(2.0);
        QVERIFY(!EditWord(&owner, w, vtFloat).has_value());
        QVERIFY(stayedOpen);
        QVERIFY(entryMode);
        QCOMPARE(bitsAfterError, w.Bits());
        // Exactly one box: Cancel must not try to apply the bad entry again.
        QCOMPARE(boxes.Count(), 1);
        QVERIFY2(boxes.Last().Text.startsWith("Exponent out of bounds: "), qPrintable(boxes.Last().Text));
        QCOMPARE(boxes.Last().Icon, QMessageBox::Critical);
    }
};

// Q_OBJECT is used in a source file here, which is why the generated moc file is included after
// the class.
VORTIK_TEST_MAIN(TestFormValueEdit)

#include "tst_formvalueedit.moc"
