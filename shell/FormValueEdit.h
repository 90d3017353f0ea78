#pragma once
// The value editor: a modal dialog that edits a private copy of one MIX word, field by field
// or as a whole floating-point number. The CPU and memory windows both edit through EditWord.
#include "model/MIXWord.h"

#include <QDialog>
#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;
class TSortGrid;
struct TFormatOptions;
using TGridDrawState = int;

enum TValueType { vtWord, vtIndex, vtFloat };

class TfrmValueEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmValueEdit(QWidget* Parent = nullptr);
    ~TfrmValueEdit() override;

    // Copies the value (not the handler) of Word into EditedWord and shows it.
    void LoadWord(const TMIXWord& Word);
    TValueType ValueType() const { return FValueType; }
    // Chooses how the word is shown and edited; a pending entry is dropped.
    void SetValueType(TValueType Type);
    // The result, read by the caller after the dialog closed with OK.
    const TMIXWord& EditedWord() const { return FEditedWord; }
    // True while a field is being chosen, false while its value is being typed.
    bool GridMode() const { return FGridMode; }

    // Handlers of the dialog's controls.
    void FormShow();
    void rbFloatClick(QRadioButton* Sender);
    // Prepares the entry box for the selected field and moves to entry mode.
    void btnGetClick();
    // Writes the entry into the word and goes back to grid mode; false when the
    // entry cannot be written (the word is left as it was, the error reported).
    bool btnSetClick();
    // Applies a pending entry, then closes with OK unless that failed.
    void btnOKClick();
    void grdValueGetCellFormat(TSortGrid* Sender, int Col, int Row, TGridDrawState State, TFormatOptions& Format);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void ShowValue();
    void SetGridMode(bool On);
    // Sets the entry box's limits and value for the field (L:R); false when
    // the field cannot be edited in the present type.
    bool PrepareEntry(int L, int R);

    TMIXWord FEditedWord;
    TValueType FValueType = vtWord;
    bool FGridMode = true;

    QRadioButton* rbWord;
    QRadioButton* rbIndex;
    QRadioButton* rbFloat;
    QLabel* lblValue;
    TSortGrid* grdValue;
    TNumEdit* edtValue;
    QPushButton* btnGet;
    QPushButton* btnSet;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// The one way the views edit a word: a value editor owned by Owner, loaded with a copy
// of Word and set to Type, shown modally. The edited word when the person pressed OK,
// nothing when they cancelled. The editor is gone when this returns.
std::optional<TMIXWord> EditWord(QWidget* Owner, const TMIXWord& Word, TValueType Type);

// Shows a message, or an error's message, in the program's standard error box (one OK button).
void ShowErrorBox(const QString& Message);
void ShowErrorBox(const std::exception& Error);
