#pragma once
#include <QFrame>
#include <QPointer>
#include <functional>

class QRubberBand;

// Where a control sits in its parent's box layout, as the splitter sees it:
// at the top, bottom, left or right of the splitter; alClient when it takes
// the layout's stretch; alNone when it shares no box layout with it.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A thin bar between an edge control (its target) and the rest of a window.
// The target is the splitter's neighbour in the parent's box layout, before
// it (top or left) or after it (bottom or right), without stretch. Dragging
// the bar with the left mouse button shows a line that follows the mouse;
// on release the target gets the size of the line's position (its fixed
// height or width), clamped to MinTargetSize and a non-zero MaxTargetSize.
class TWinSplit : public QFrame {
    Q_OBJECT
public:
    explicit TWinSplit(QWidget* parent = nullptr);

    QWidget* TargetControl() const { return FTarget; }
    // A target at the top, bottom, left or right; anything else (none, the
    // splitter itself, a control that fills or is not beside the splitter)
    // leaves the splitter without a target.
    void SetTargetControl(QWidget* target);
    int MinTargetSize() const { return FMinTargetSize; }
    void SetMinTargetSize(int v);
    // 0 means no limit.
    int MaxTargetSize() const { return FMaxTargetSize; }
    void SetMaxTargetSize(int v);
    // The bar's thickness across the moving axis.
    int Thickness() const { return FThickness; }
    void SetThickness(int v);

    std::function<void(QObject* Sender)> OnBeginSplit;
    std::function<void(QObject* Sender)> OnMoveSplit; // before the line moves
    std::function<void(QObject* Sender)> OnEndSplit;  // after the target was resized

    TAlign Align() const { return FAlign; }
    // Vertical: the target is at the left or right; horizontal: top or bottom.
    bool Vertical() const { return FAlign == alLeft || FAlign == alRight; }
    bool Splitting() const { return FSplitting; }
    // The line's distance from the bar along the moving axis.
    int SplitOffset() const { return FSplitOffset; }
    // The drag line, shown over the parent while a drag is in progress.
    QRubberBand* SplitLine() const { return FLine; }

    QSize sizeHint() const override;

    // The alignment of control as seen from splitter (see TAlign).
    static TAlign AlignOf(const QWidget* control, const QWidget* splitter);

protected:
    virtual void BeginSplit();
    virtual void MoveSplit(int X, int Y);
    virtual void EndSplit();
    // The target's size for the present offset; Clamped tells whether the
    // limits had to be applied.
    virtual int NewTargetSize(bool& Clamped) const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ApplyTarget(QWidget* target);
    void PlaceLine();
    void StopDrag();

    QPointer<QWidget> FTarget;
    QMetaObject::Connection FTargetWatch;
    TAlign FAlign = alNone;
    int FMinTargetSize = 0;
    int FMaxTargetSize = 0;
    int FThickness = 3;
    bool FSplitting = false;
    int FSplitOffset = 0;
    QRubberBand* FLine = nullptr;
};
