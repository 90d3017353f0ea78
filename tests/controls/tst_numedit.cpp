// The numeric edit box as a person uses it: typing, pasting, entering and leaving.
#include "controls/NumEdit.h"
#include "controls/NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

// init shows a window holding the box and a plain line edit, and gives the box the focus. Tests
// then type, paste or move the focus, and read back the text, the caret and the number of beeps.
class TestNumEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Both widgets are children of window, which owns and deletes them. After cleanup the pointers
    // are stale until the next init.
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr; // somewhere to move the focus to
    // The OnBeep handler set in init counts these.
    int beeps = 0;

    // The Tab reason makes a line edit select its whole text on entry, which leaving() relies on.
    // Events are processed so that focus changes have been handled before the test goes on.
    void Focus(QWidget* W)
    {
        W->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        edit = new TNumEdit(window.get());
        other = new QLineEdit(window.get());
        other->move(0, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Focus reaches a widget only in the active window, so this has to come before
        // Focus(edit).
        window->activateWindow();
        // One test object serves the whole run, so without the reset beeps would carry over from
        // the last test.
        beeps = 0;
        edit->OnBeep = [this](TNumEdit*) { ++beeps; };
        Focus(edit);
    }
    void cleanup()
    {
        // The handlers capture the finished test's locals; closing the window leaves the box.
        edit->OnValidate = nullptr;
        edit->OnKeyPress = nullptr;
        window.reset();
    }

    void newBox()
    {
        // This box has no parent and is not shown, so it tests what the constructor alone sets up.
        TNumEdit e;
        QCOMPARE(e.text(), QStringLiteral("0"));
        QCOMPARE(e.width(), 75);
        QCOMPARE(e.height(), e.sizeHint().height());
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        // Minus zero must lose its sign: the box never shows "-0" for it.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 3999.0 << "3999";
        QTest::newRow("fraction") << -2.5 << "-2.5";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        // Numbers show at most 15 significant digits. Here the integer part needs 16, so the text
        // turns scientific and the last digit is rounded away: ...3456 becomes ...346.
        QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E15";
        // The sum is 0.30000000000000004 as a double; 15 digits hide the error.
        QTest::newRow("rounded to 15 digits") << 0.1 + 0.2 << "0.3";
        QTest::newRow("small, fixed") << 0.00001 << "0.00001";
        // Between 0.00001 and 0.000001 the text changes from fixed to scientific. The exponent has
        // neither padding zeros nor a plus sign, as 1E-6 and 1.5E20 show.
        QTest::newRow("smaller, scientific") << 0.000001 << "1E-6";
        QTest::newRow("scientific with fraction") << -1.5e20 << "-1.5E20";
        QTest::newRow("power of ten") << 1e14 << "100000000000000";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
        // Setting the value must give the same text as calling the function directly.
        edit->SetValue(value);
        QCOMPARE(edit->text(), text);
    }

    void intValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("round");
        QTest::addColumn<int>("value");
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up
        // would give 3 and 4.
        QTest::newRow("2.5 to even") << "2.5" << true << 2;
        QTest::newRow("3.5 to even") << "3.5" << true << 4;
        QTest::newRow("-2.5 to even") << "-2.5" << true << -2;
        QTest::newRow("2.6") << "2.6" << true << 3;
        QTest::newRow("truncated") << "3.9" << false << 3;
        // Without rounding the fraction is dropped, so -3.9 gives -3; rounding down would give -4.
        QTest::newRow("truncated toward zero") << "-3.9" << false << -3;
        // Values beyond int stop at its limits instead of wrapping round. The text also shows that
        // setText accepts an exponent, though the letter e can't be typed.
        QTest::newRow("above the range") << "1e12" << true << 2147483647;
        // The lowest int is written as a difference because 2147483648 itself doesn't fit in int,
        // and the column's type is int.
        QTest::newRow("below the range") << "-1e12" << false << -2147483647 - 1;
    }
    void intValue()
    {
        QFETCH(QString, text);
        QFETCH(bool, round);
        QFETCH(int, value);
        edit->SetRoundInt(round);
        edit->setText(text);
        QCOMPARE(edit->IntValue(), value);
    }

    // What typing a character does, from a starting text and selection.
    void keyFilter_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength"); // 0: the caret at selStart
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<bool>("allowFloat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit") << "12" << 2 << 0 << true << true << "3"
                               << "123";
        QTest::newRow("minus after a digit") << "12" << 2 << 0 << true << true << "-"
                                             << "12";
        QTest::newRow("minus at the start") << "12" << 0 << 0 << true << true << "-"
                                            << "-12";
        // The minus replaces both digits. A lone "-" is accepted because a number may follow it.
        QTest::newRow("minus over the whole text") << "12" << 0 << 2 << true << true << "-"
                                                   << "-";
        // The minus already in the text lies outside the selection and would stay, so a second one
        // is refused.
        QTest::newRow("second minus") << "-12" << 0 << 0 << true << true << "-"
                                      << "-12";
        // Here the old minus is selected and about to go, so the new one is accepted although the
        // text ends up the same.
        QTest::newRow("minus replacing the minus") << "-12" << 0 << 1 << true << true << "-"
                                                   << "-12";
        QTest::newRow("minus not allowed") << "12" << 0 << 0 << false << true << "-"
                                           << "12";
        QTest::newRow("point") << "12" << 1 << 0 << true << true << "."
                               << "1.2";
        QTest::newRow("second point") << "1.2" << 3 << 0 << true << true << "."
                                      << "1.2";
        // The same rule for the point: the selected one is replaced, so there is still just one.
        QTest::newRow("point over the point") << "1.2" << 1 << 1 << true << true << "."
                                              << "1.2";
        QTest::newRow("point not allowed") << "12" << 1 << 0 << true << false << "."
                                           << "12";
        QTest::newRow("letter") << "12" << 2 << 0 << true << true << "e"
                                << "12";
        QTest::newRow("blank") << "12" << 2 << 0 << true << true << " "
                               << "12";
    }
    void keyFilter()
    {
        QFETCH(QString, start);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, allowNegative);
        QFETCH(bool, allowFloat);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        edit->SetAllowNegative(allowNegative);
        edit->SetAllowFloat(allowFloat);
        edit->setText(start);
        if (selLength)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(selStart);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), result);
        // An unchanged text means a refusal only without a selection. Typing "-" over the selected
        // "-" of "-12" also leaves "-12", but the key was accepted and must not beep.
        const bool refused = result == start && selLength == 0;
        QCOMPARE(beeps, refused ? 1 : 0);
    }

    void backspaceAndQuietRefusals()
    {
        edit->setText(QStringLiteral("123"));
        edit->setCursorPosition(3);
        // Editing keys must get past the character filter: Backspace here and Delete below change
        // the text and make no sound.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        edit->setCursorPosition(0);
        // Delete as the X11 and Wayland keyboards send it: with the character DEL.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QCOMPARE(beeps, 0);
        // This setting silences the beep and nothing else; the "x" is still refused.
        edit->SetBeepOnError(false);
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QCOMPARE(beeps, 0);
    }

    // The owner's key handler runs first and may swallow or replace the key.
    void ownerKeyPressFirst()
    {
        QString seen;
        edit->OnKeyPress = [&](TNumEdit*, QChar& key) {
            // Recorded before the key is changed, so seen holds what arrived, with Return written
            // as "|".
            seen += key == QLatin1Char('\r') ? QLatin1Char('|') : key;
            // A null character swallows the key.
            if (key == QLatin1Char('\r'))
                key = QChar();
            // The box's filter judges the key after the handler: "a" would be refused, but as "7"
            // it goes in. So "1a" leaves "17".
            if (key == QLatin1Char('a'))
                key = QLatin1Char('7');
        };
        edit->setText(QString());
        QTest::keyClicks(edit, QStringLiteral("1a"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(seen, QStringLiteral("1a|"));
        QCOMPARE(edit->text(), QStringLiteral("17"));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // The caret stood at 1 and ends at 3, the end of the text, not at 2 right behind the
        // pasted digit.
        QTest::newRow("digit between digits") << "7"
                                              << "172" << 3;
        // The clipboard is judged as a whole. The 7 is not picked out of "7a", and both text and
        // caret stay as they were.
        QTest::newRow("not a number as a whole") << "7a"
                                                 << "12" << 1;
        // Blanks around the number are dropped, so " 5 " goes in as "5".
        QTest::newRow("number with blanks") << " 5 "
                                            << "152" << 3;
        QTest::newRow("empty") << ""
                               << "12" << 1;
    }
    void paste()
    {
        QFETCH(QString, clip);
        QFETCH(QString, result);
        QFETCH(int, caret);
        QApplication::clipboard()->setText(clip);
        edit->setText(QStringLiteral("12"));
        edit->setCursorPosition(1);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), result);
        QCOMPARE(edit->cursorPosition(), caret);
        QVERIFY(!edit->hasSelectedText());
    }

    // The context menu's Paste follows the same rule as the keyboard's.
    void contextMenuPaste()
    {
        // Text that must be refused. An unchanged box would also result if Paste was never found,
        // hence the triggered flag.
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        edit->setText(QStringLiteral("12"));
        bool triggered = false;
        // The timer is started before the event is sent, because it has to fire while the menu is
        // open, before sendEvent returns and triggered is checked.
        QTimer::singleShot(0, this, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (popup)
                for (QAction* a : popup->actions())
                    if (a->text().startsWith(QLatin1String("&Paste")) && a->isEnabled()) {
                        // The item is found by the beginning of its text, since the menu may add
                        // the shortcut behind it.
                        a->trigger();
                        triggered = true;
                    }
            // Closing the popup lets the menu finish, so that sendEvent can return.
            if (popup)
                popup->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        QVERIFY(triggered);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    void pasteValidates()
    {
        edit->SetMaxValue(3999);
        QApplication::clipboard()->setText(QStringLiteral("00"));
        // The pasted "00" makes 5000, above the maximum, so the paste itself cuts it to 3999
        // without waiting for the focus to leave. The caret goes to the end, position 4.
        edit->setText(QStringLiteral("50"));
        edit->setCursorPosition(2);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), QStringLiteral("3999"));
        QCOMPARE(edit->cursorPosition(), 4);
    }

    // Typed into the box, then the focus leaves it.
    void leaving_data()
    {
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<bool>("allowFloat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above the range") << 0.0 << 3999.0 << false << false << "5000"
                                         << "3999";
        // Minimum and maximum both 0 mean no range, not a range that admits only 0.
        QTest::newRow("no range") << 0.0 << 0.0 << true << true << "123456.5"
                                  << "123456.5";
        QTest::newRow("below the range") << 10.0 << 20.0 << true << true << "5"
                                         << "10";
        QTest::newRow("negative range") << -5.0 << 5.0 << true << true << "-7"
                                        << "-5";
        QTest::newRow("leading zeros") << 0.0 << 0.0 << true << true << "007"
                                       << "7";
        // With nothing typed, the box goes back to 42, the value it was entered with. A lone minus
        // is no number either and does the same.
        QTest::newRow("cleared: the entry value") << 0.0 << 0.0 << true << true << ""
                                                  << "42";
        QTest::newRow("only a minus: the entry value") << 0.0 << 0.0 << true << true << "-"
                                                       << "42";
    }
    void leaving()
    {
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(bool, allowNegative);
        QFETCH(bool, allowFloat);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // init gave the box the focus. It is taken away first so that entering again records 42 as
        // the entry value.
        Focus(other);
        // The maximum goes first: a minimum above the current maximum is ignored, as limits()
        // shows.
        edit->SetMaxValue(maxValue);
        edit->SetMinValue(minValue);
        edit->SetAllowNegative(allowNegative);
        edit->SetAllowFloat(allowFloat);
        edit->SetValue(42);
        Focus(edit); // enters with 42; the whole text is selected
        QCOMPARE(edit->EntryValue(), 42.0);
        // One Backspace removes the selected 42. In the row that types nothing, this leaves the
        // box empty.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        Focus(other);
        QCOMPARE(edit->text(), shown);
    }

    // The owner's correction comes first; the box's own rules still apply to what it returns.
    void validateOrder()
    {
        edit->SetMaxValue(100);
        edit->SetAllowNegative(false);
        edit->SetAllowFloat(false);
        double oldSeen = -1;
        // The handler gets the entry value as the old one and corrects the new one through the
        // reference.
        edit->OnValidate = [&](TNumEdit*, double oldValue, double& newValue) {
            oldSeen = oldValue;
            newValue = newValue * -10 - 0.4;
        };
        // Leaving, setting 7 and entering again makes 7 the entry value, which the handler must
        // then see as the old value.
        Focus(other);
        edit->SetValue(7);
        Focus(edit);
        edit->setText(QStringLiteral("3"));
        edit->Validate();
        QCOMPARE(oldSeen, 7.0);
        QCOMPARE(edit->text(), QStringLiteral("30")); // -30.4 -> 30.4 -> 30
        // 20 becomes -200.4 in the handler, then 200.4, then 200, and the maximum cuts it to 100.
        edit->setText(QStringLiteral("20"));
        edit->Validate();
        QCOMPARE(edit->text(), QStringLiteral("100"));
    }

    void limits()
    {
        edit->SetMaxValue(3999);
        edit->SetMinValue(10);
        edit->SetMaxValue(5); // below the minimum: ignored
        QCOMPARE(edit->MaxValue(), 3999.0);
        edit->SetMinValue(4000); // above the maximum: ignored
        QCOMPARE(edit->MinValue(), 10.0);
        edit->SetValue(2);
        QCOMPARE(edit->text(), QStringLiteral("2")); // writing Value does not validate
        edit->SetMaxValue(50);                       // an accepted change does
        QCOMPARE(edit->text(), QStringLiteral("10"));
        edit->SetValue(-3.5);
        // Forbidding the minus validates at once: -3.5 becomes 3.5, or 3.5's place below the
        // minimum, and so ends at 10.
        edit->SetAllowNegative(false);
        QCOMPARE(edit->text(), QStringLiteral("10"));
    }

    void readingValueNormalises()
    {
        // Reading Value has a side effect: it rewrites the box's text in its normal form.
        edit->setText(QStringLiteral("0012.50"));
        QCOMPARE(edit->Value(), 12.5);
        QCOMPARE(edit->text(), QStringLiteral("12.5"));
        // A lone point is no number, so Value falls back to the entry value here too.
        edit->setText(QStringLiteral("."));
        QCOMPARE(edit->Value(), edit->EntryValue());
    }
};

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
