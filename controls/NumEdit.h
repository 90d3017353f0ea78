#pragma once
// TNumEdit: a one-line edit box for a number. It refuses keys that cannot belong to the
// number, takes a paste only when the pasted text is a number, and on leaving (or on
// Validate) enforces sign, integer-ness and an optional range, writing the number back in
// the general number form of NumberText.
#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* Parent = nullptr);

    // The range applies only while MinValue or MaxValue is not 0. A bound that would pass
    // the other one is ignored, so widen the range from the side that moves first.
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    // Reading converts the text (falling back to the entry value when it is not a number)
    // and rewrites it in the standard form; writing shows the number without validating.
    double Value();
    void SetValue(double Value);
    int IntValue();
    void SetIntValue(int Value) { SetValue(Value); }
    bool AllowFloat() const { return FAllowFloat; }
    void SetAllowFloat(bool Value);
    bool AllowNegative() const { return FAllowNegative; }
    void SetAllowNegative(bool Value);
    bool RoundInt() const { return FRoundInt; }
    void SetRoundInt(bool Value) { FRoundInt = Value; }
    bool BeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool Value) { FBeepOnError = Value; }
    // The value the box had when it last received the keyboard focus.
    double EntryValue() const { return FEntryValue; }

    // Owner correction, then sign, integer and range rules; rewrites the text.
    void Validate();

    std::function<void(TNumEdit*, double OldValue, double& NewValue)> OnValidate;
    // Runs before the key filter; setting Key to 0 swallows it, another character replaces it.
    std::function<void(TNumEdit*, QChar& Key)> OnKeyPress;
    // A refused key; sounds the system beep by default (tests listen here).
    std::function<void(TNumEdit*)> OnBeep;

    // Pastes the clipboard's text when the whole of it is a number.
    void PasteNumber();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    bool Accepts(QChar Key) const;
    void Refuse();
    void ShowNumber(double Value);

    double FMinValue = 0, FMaxValue = 0, FEntryValue = 0;
    bool FAllowFloat = true, FAllowNegative = true, FRoundInt = true, FBeepOnError = true;
};
