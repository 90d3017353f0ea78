#pragma once
#include "model/MIXLineList.h"
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

class TLineFlusher;

// Makes a plain text control a line list: a device reads its medium from the
// control and writes to it directly, and the assembler reads the editor.
// An empty control holds no line; a line break after the last line does not
// make an empty record. Lines written here are not undoable (like output
// appearing on paper), and they clear the control's undo history.
//
// Lines written and lines read are applied to the control together: a
// moment later (FlushDelayMs, too short for a person to notice), before the
// control takes input, and on Flush() or FlushAll(); the list itself always
// answers with its true state. A printer writing thousands of lines in a
// run, with the run loop handling events after every step, then costs one
// layout and one repaint per batch instead of one per line. Code that reads
// the control's text directly right after a device worked calls FlushAll()
// (RefreshViews does) or Flush() first. When something else replaces the
// control's text meanwhile (a file is loaded into it), the lines read before
// stay read: the new text is what comes next.
class TTextLineList : public TMIXLineList {
public:
    explicit TTextLineList(QPlainTextEdit* edit); // not owned; may die first
    ~TTextLineList() override;

    int Count() const override;
    std::string Line(int i) const override;
    void Append(const std::string& line) override;
    void RemoveFirst() override;
    void Clear() override;
    void Assign(const std::vector<std::string>& lines) override;

    QPlainTextEdit* Edit() const { return FEdit; }
    // Brings the control up to date with the lines written and read so far.
    void Flush() const;
    // Flushes every line list of the program.
    static void FlushAll();
    static constexpr int FlushDelayMs = 20;

private:
    friend class TLineFlusher;
    int DocumentCount() const;
    void FlushAppends() const;
    void FlushRemovals() const;

    QPointer<QPlainTextEdit> FEdit;
    // Lines written but not yet in the control, each ending in a break.
    mutable QString FPending;
    mutable int FPendingCount = 0;
    // Lines read from the front that are still in the control.
    mutable int FRemoved = 0;
    // Set while this list edits the control, so its own edits are not taken
    // for someone else's.
    mutable bool FEditing = false;
    std::unique_ptr<TLineFlusher> FFlusher;
};
