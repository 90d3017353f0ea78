#pragma once
// The Options dialog: the editor font, the start-up and run options and the cycles an HLT adds on its
// first page, the limits of what a run may take on the second ("More"). It edits values in memory only:
// its owner fills it from the live values, shows it and on OK takes them back.
#include "app/Options.h"
#include <QDialog>
#include <QFont>

class QCheckBox;
class QFontDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TNumEdit;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* Owner = nullptr);

    // The options the dialog shows, and those it edits taken back (the font aside: PanelFont).
    void SetOptions(const TOptions& Options);
    void TakeOptions(TOptions& Options) const;

    // The font the panel shows: what the owner puts in, and what OK gives back.
    QFont PanelFont() const;
    void SetPanelFont(const QFont& Font);

    // Writes the panel's font name into the panel, so it shows the name in the font itself.
    void FormShow();
    // Lets the person pick a fixed-pitch font, starting from the panel's; a cancelled pick changes nothing.
    void btnFontClick();

    QTabWidget* PageCtrl;
    QWidget* tabGeneral;
    QWidget* tabMore;
    QPushButton* btnFont;
    QLabel* pnlFont;
    QFrame* Bevel1;
    QCheckBox* chkReloadLastFile;
    QCheckBox* chkStayOnTop;
    QCheckBox* chkConfirmNonASM;
    QCheckBox* chkAutoResetDevices;
    QFrame* Bevel3;
    QLabel* lblHaltCycles;
    TNumEdit* edtHaltCycles;
    QCheckBox* chkIncludeHLTTime;
    QLabel* lblDeviceOutputLimit;
    TNumEdit* edtDeviceOutputLimit;
    QLabel* lblHistoryLimit;
    TNumEdit* edtHistoryLimit;
    QFrame* Bevel2;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QFontDialog* FontDlg;

    // The least client area, the one the dialog was designed at.
    static constexpr QSize DesignSize{196, 247};

public slots:
    // Escape and the close box answer Cancel (2), as the Cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void Finish(int ModalResult);
    void FitSize();
    void BuildGeneralPage();
    void BuildMorePage();
};
