#include "controls/NumEdit.h"

#include "controls/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <cmath>
#include <memory>

TNumEdit::TNumEdit(QWidget* Parent) : QLineEdit(Parent)
{
    setText(QStringLiteral("0"));
    setAcceptDrops(false); // a drop would bypass the key filter and the paste rule
    resize(75, sizeHint().height());
}

void TNumEdit::ShowNumber(double Value)
{
    const QString text = NumberText(Value);
    if (text != this->text())
        setText(text);
}

double TNumEdit::Value()
{
    double v = 0;
    if (!TryTextToFloat(text(), v))
        v = FEntryValue;
    ShowNumber(v);
    return v;
}

void TNumEdit::SetValue(double Value) { ShowNumber(Value); }

int TNumEdit::IntValue() { return FloatToInt(Value(), FRoundInt); }

void TNumEdit::SetMinValue(double Value)
{
    if (Value == FMinValue || Value > FMaxValue)
        return;
    FMinValue = Value;
    Validate();
}

void TNumEdit::SetMaxValue(double Value)
{
    if (Value == FMaxValue || Value < FMinValue)
        return;
    FMaxValue = Value;
    Validate();
}

void TNumEdit::SetAllowFloat(bool Value)
{
    FAllowFloat = Value;
    Validate();
}

void TNumEdit::SetAllowNegative(bool Value)
{
    FAllowNegative = Value;
    Validate();
}

void TNumEdit::Validate()
{
    double v = Value();
    if (OnValidate)
        OnValidate(this, FEntryValue, v);
    if (!FAllowNegative && v < 0)
        v = -v;
    if (!FAllowFloat && v != std::trunc(v) && std::isfinite(v))
        v = FloatToInt(v, FRoundInt);
    if (FMinValue != 0 || FMaxValue != 0) {
        if (v < FMinValue)
            v = FMinValue;
        if (v > FMaxValue)
            v = FMaxValue;
    }
    ShowNumber(v);
}

bool TNumEdit::Accepts(QChar Key) const
{
    const QString t = text();
    const QString selected = selectedText();
    // A character counts as present only when the typing does not replace it.
    auto presentOutsideSelection = [&](QChar c) { return t.contains(c) && !selected.contains(c); };
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    if (Key == QLatin1Char('-'))
        return FAllowNegative && !presentOutsideSelection(Key) && selStart == 0;
    if (Key == QLatin1Char('.'))
        return FAllowFloat && !presentOutsideSelection(Key);
    return Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
}

void TNumEdit::Refuse()
{
    if (!FBeepOnError)
        return;
    if (OnBeep)
        OnBeep(this);
    else
        QApplication::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->matches(QKeySequence::Paste)) {
        PasteNumber();
        return;
    }
    const QString typed = Event->text();
    // The Delete key brings the character DEL (127) with it, but it edits like
    // the arrow keys, not like typing: it is no character for the filter.
    if (typed.size() != 1 || typed[0].unicode() == 127 ||
        (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    QChar key = typed[0];
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        key = QLatin1Char('\r');
    const QChar original = key;
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key.isNull())
        return;
    if (key.unicode() < 32) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    if (!Accepts(key)) {
        Refuse();
        return;
    }
    if (key == original)
        QLineEdit::keyPressEvent(Event);
    else
        insert(QString(key));
}

void TNumEdit::PasteNumber()
{
    if (isReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QString pasted = data->text();
    double v = 0;
    if (!TryTextToFloat(pasted, v))
        return;
    insert(pasted.trimmed()); // blanks around a number are not part of it
    Validate();
    deselect();
    setCursorPosition(text().size());
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    // The standard menu, with its Paste going through the number rule.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The line edit names its Paste item with its own translation of "&Paste".
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            disconnect(action, nullptr, this, nullptr);
            connect(action, &QAction::triggered, this, &TNumEdit::PasteNumber);
        }
    menu->exec(Event->globalPos());
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    // The middle-button paste of X11 selections would bypass the number rule.
    if (Event->button() == Qt::MiddleButton)
        return;
    QLineEdit::mouseReleaseEvent(Event);
}

void TNumEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    if (Event->reason() != Qt::PopupFocusReason) // back from our own context menu
        FEntryValue = Value();
}

void TNumEdit::focusOutEvent(QFocusEvent* Event)
{
    if (Event->reason() != Qt::PopupFocusReason)
        Validate();
    QLineEdit::focusOutEvent(Event);
}
