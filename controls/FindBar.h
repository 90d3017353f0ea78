#pragma once
#include <QFrame>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

class QAbstractScrollArea;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A bar that finds, and in a text the person may change also replaces, text
// in a plain or rich text control: a Find field, a Replace field shown only
// for replacing, Match case and Whole word, and the buttons. Enter finds the
// next match (Shift+Enter the previous one), Enter in the Replace field
// replaces the match and finds the next; Escape closes the bar and gives the
// text its focus back. Searches go round the end of the text once; the bar
// says when they did and when nothing matched.
class TFindBar : public QFrame {
    Q_OBJECT
public:
    // Target is a QPlainTextEdit or a QTextEdit; not owned.
    explicit TFindBar(QAbstractScrollArea* Target, QWidget* Parent = nullptr);

    // Shows the bar with the Find field focused and selected, or with both
    // fields for replacing. A selection within one line becomes the text to find.
    void ShowFind();
    void ShowReplace();
    bool Replacing() const;
    // Searches from the selection for the next or the previous match and
    // selects it; false, after saying so, when there is none. Without a text
    // to find, the bar opens instead.
    bool FindNext();
    bool FindPrevious();
    // Shows the bar and selects the first place, from the top of the text,
    // where Word stands as a whole word; false when it stands nowhere.
    bool FindWord(const QString& Word);
    // Replaces the selection when it is a match, then selects the next match.
    void Replace();
    // Replaces every match in one undoable step; the number replaced.
    int ReplaceAll();
    // Closes the bar and puts the focus back into the text.
    void Close();

    QString FindText() const;
    void SetFindText(const QString& Text);
    QTextDocument::FindFlags Flags() const;
    // What the bar said last: "Not found", "1 replaced", ...; empty when all
    // went as asked.
    QString Status() const;

    // Turns replacement text into what the target would take from the
    // keyboard (an editor that upper-cases what is typed); unset, unchanged.
    std::function<QString(const QString&)> OnTypedText;

    QLineEdit* edtFind;
    QLineEdit* edtReplace;
    QCheckBox* chkMatchCase;
    QCheckBox* chkWholeWord;
    QToolButton* btnNext;
    QToolButton* btnPrevious;
    QPushButton* btnReplace;
    QPushButton* btnReplaceAll;
    QToolButton* btnClose;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowBar(bool Replace);
    bool Find(bool Backward);
    // The match of the find text from From on, going round the end once.
    QTextCursor Search(const QTextCursor& From, bool Backward, bool& Wrapped) const;
    bool IsMatch(const QTextCursor& Cursor) const;
    QTextCursor TargetCursor() const;
    void SetTargetCursor(const QTextCursor& Cursor);
    QTextDocument* Document() const;
    bool ReadOnly() const;
    void Say(const QString& Text);

    QPointer<QAbstractScrollArea> FTarget;
    QLabel* lblReplace;
    QLabel* lblStatus;
};
