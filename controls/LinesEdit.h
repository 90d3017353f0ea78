#pragma once
#include "bridge/LineStore.h"
#include <QAbstractScrollArea>
#include <QString>
#include <vector>

// An editable view of plain lines for texts of any length: it paints only
// the lines in sight, straight from a line store, so a tab of a million
// printer lines shows, scrolls and empties at once. The person edits it as a
// plain text control: caret and selection by keys and mouse, typing, Enter,
// Backspace and Delete, cut, copy, paste, select all and undo. Lines the
// store's owner writes or reads (a device) are no edit of the person's: they
// clear the undo history, as paper output cannot be typed back.
class TLinesEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TLinesEdit(TLineStore& Store, QWidget* Parent = nullptr); // the store outlives the view
    ~TLinesEdit() override;

    TLineStore& Store() const { return FStore; }
    // The text, lines joined by '\n'; replacing it clears the undo history.
    QString toPlainText() const;
    void setPlainText(const QString& Text);

    bool hasSelection() const { return FAnchor != FCaret; }
    QString selectedText() const;
    TLinePos Caret() const { return FCaret; }
    // Moves the caret, extending the selection from the anchor when Select is on.
    void SetCaret(TLinePos Pos, bool Select = false);
    bool isUndoAvailable() const { return !FUndo.empty(); }
    bool isReadOnly() const { return false; }

public slots:
    void selectAll();
    void cut();
    void copy();
    void paste();
    void undo();

signals:
    void copyAvailable(bool Yes);
    void undoAvailable(bool Yes);
    void selectionChanged();
    // The person changed the text: typed, cut, pasted or undid.
    void edited();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

private:
    struct TEdit {
        TLinePos From;
        std::string Removed;
        std::string Inserted;
    };

    void StoreChanged(TLineStore::TChange Change);
    // The person's edit: the selection replaced by Text, undoable.
    void Insert(const std::string& Text, bool Typed = false);
    void ClearUndo();
    void SelectionMoved(bool HadSelection);
    // The lines painted: the last empty line after the last break shows only while the caret is on it.
    int Rows() const;
    void UpdateScrollBars();
    void EnsureCaretVisible();
    TLinePos PosAt(const QPoint& Point) const;
    int LineHeight() const;
    int CharWidth() const;
    int PageLines() const;

    TLineStore& FStore;
    TLinePos FCaret, FAnchor;
    std::vector<TEdit> FUndo;
    // The last edit was typing that the next typed character may join.
    bool FTyping = false;
    bool FRangesQueued = false;
    bool FCaretShown = true;
    int FBlinkTimer = 0;

protected:
    void timerEvent(QTimerEvent* Event) override;
};
