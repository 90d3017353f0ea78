#pragma once
#include <QPlainTextDocumentLayout>

// The source editor's text layout. While a key is typed, the highlighter
// re-colours the typed line inside the same change, and the document then
// reports that line's whole length as removed and added again; the plain
// layout counts both and takes the change for one that reaches the next
// line, and repaints the whole view for every keystroke. While Typing, a
// change whose new text lies within one line, with no line added or
// removed, is reported as that line alone, so one keystroke repaints one
// line. Outside typing nothing changes: re-colouring the whole document
// must not turn into one line update per line.
class TMEditorLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit TMEditorLayout(QTextDocument* document);
    bool Typing = false;

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    int FBlockCount;
};
