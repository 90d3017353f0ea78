/*
 * Lets the user resize a neighbouring widget in a box layout by dragging a bar. The mouse handlers
 * lead from BeginSplit through MoveSplit to EndSplit, and FSplitOffset carries the drag between
 * them: both the line's place and the target's new size are worked out from it. The target itself
 * is left alone until the release. ApplyTarget keeps the target, its alignment, the cursor and the
 * size policy in step, and StopDrag ends a drag for a release, a change of target or the target's
 * destruction.
 */
#include "controls/WinSplit.h"
#include <QBoxLayout>
#include <QMouseEvent>
#include <QRubberBand>

TWinSplit::TWinSplit(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(3, 100);
}

QSize TWinSplit::sizeHint() const
{
    return FAlign == alTop || FAlign == alBottom ? QSize(100, FThickness) : QSize(FThickness, 100);
}

void TWinSplit::SetThickness(int v)
{
    FThickness = std::max(1, v);
    updateGeometry();
}

TAlign TWinSplit::AlignOf(const QWidget* control, const QWidget* splitter)
{
    if (!control || !splitter || control == splitter || control->parentWidget() != splitter->parentWidget())
        return alNone;
    auto* box = qobject_cast<QBoxLayout*>(splitter->parentWidget() ? splitter->parentWidget()->layout() : nullptr);
    if (!box)
        return alNone;
    const int c = box->indexOf(const_cast<QWidget*>(control));
    const int s = box->indexOf(const_cast<QWidget*>(splitter));
    if (c < 0 || s < 0)
        return alNone;
    // Stretch decides before position does: a stretching control is alClient on whichever side it
    // lies.
    if (box->stretch(c) > 0)
        return alClient;
    // Layout order is not screen order: in a RightToLeft box, a control at index 0 lies to the
    // right of a splitter at index 1.
    const bool before = c < s;
    switch (box->direction()) {
    case QBoxLayout::TopToBottom: return before ? alTop : alBottom;
    case QBoxLayout::BottomToTop: return before ? alBottom : alTop;
    case QBoxLayout::LeftToRight: return before ? alLeft : alRight;
    case QBoxLayout::RightToLeft: return before ? alRight : alLeft;
    }
    return alNone;
}

void TWinSplit::SetTargetControl(QWidget* target)
{
    // The offset was measured for the old target and must not be applied to the new one.
    if (FSplitting && target != FTarget)
        StopDrag();
    ApplyTarget(target);
}

void TWinSplit::ApplyTarget(QWidget* target)
{
    const TAlign align = AlignOf(target, this);
    // Dropped first so that repeated calls, such as the one in BeginSplit, leave a single watch.
    disconnect(FTargetWatch);
    if (align == alNone || align == alClient) {
        FTarget = nullptr;
        FAlign = alNone;
        unsetCursor();
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        updateGeometry();
        return;
    }
    FTarget = target;
    FAlign = align;
    // Vertical() reads FAlign, so this must follow the assignment above.
    if (Vertical()) {
        setCursor(Qt::SizeHorCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setCursor(Qt::SizeVerCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    updateGeometry();
    // Frees the mouse and hides the line if the target dies in mid-drag.
    FTargetWatch = connect(target, &QObject::destroyed, this, [this] {
        if (FSplitting)
            StopDrag();
        FTarget = nullptr;
        ApplyTarget(nullptr);
    });
}

// A minimum above a non-zero maximum is cut to it, so to raise both limits set the maximum first:
// with a maximum of 100, asking for 150 gives 100.
void TWinSplit::SetMinTargetSize(int v)
{
    v = std::max(0, v);
    FMinTargetSize = FMaxTargetSize != 0 && v > FMaxTargetSize ? FMaxTargetSize : v;
}

void TWinSplit::SetMaxTargetSize(int v)
{
    v = std::max(0, v);
    FMaxTargetSize = v != 0 && v < FMinTargetSize ? FMinTargetSize : v;
}

int TWinSplit::NewTargetSize(bool& Clamped) const
{
    Clamped = false;
    if (!FTarget)
        return 0;
    int size = 0;
    // A target after the bar shrinks as the offset grows: with a width of 200 and an offset of 30,
    // a left target gets 230 and a right one 170.
    switch (FAlign) {
    case alTop: size = FTarget->height() + FSplitOffset; break;
    case alBottom: size = FTarget->height() - FSplitOffset; break;
    case alLeft: size = FTarget->width() + FSplitOffset; break;
    case alRight: size = FTarget->width() - FSplitOffset; break;
    default: return 0;
    }
    if (size < FMinTargetSize) {
        size = FMinTargetSize;
        Clamped = true;
    }
    if (FMaxTargetSize != 0 && size > FMaxTargetSize) {
        size = FMaxTargetSize;
        Clamped = true;
    }
    return size;
}

void TWinSplit::PlaceLine()
{
    if (Vertical())
        FLine->setGeometry(x() + FSplitOffset, y(), width(), height());
    else
        FLine->setGeometry(x(), y() + FSplitOffset, width(), height());
}

void TWinSplit::BeginSplit()
{
    // The target's place may have changed since it was set.
    ApplyTarget(FTarget);
    if (!parentWidget() || !FTarget)
        return;
    if (OnBeginSplit)
        OnBeginSplit(this);
    FSplitting = true;
    grabMouse();
    FSplitOffset = 0;
    // Created once and reused by later drags; the parent widget owns it.
    if (!FLine)
        FLine = new QRubberBand(QRubberBand::Line, parentWidget());
    PlaceLine();
    FLine->show();
    FLine->raise();
}

void TWinSplit::MoveSplit(int X, int Y)
{
    if (OnMoveSplit)
        OnMoveSplit(this);
    const int previous = FSplitOffset;
    // The bar stays put during the drag, so the mouse position within it is the offset.
    FSplitOffset = Vertical() ? X : Y;
    bool clamped = false;
    NewTargetSize(clamped);
    // Past a limit the line stays at the last offset that fitted.
    if (clamped)
        FSplitOffset = previous;
    PlaceLine();
}

void TWinSplit::EndSplit()
{
    bool clamped = false;
    // Must come before StopDrag, which sets the offset back to 0.
    const int size = NewTargetSize(clamped);
    StopDrag();
    if (FTarget) {
        if (Vertical())
            FTarget->setFixedWidth(size);
        else
            FTarget->setFixedHeight(size);
    }
    if (OnEndSplit)
        OnEndSplit(this);
}

// Neither resizes the target nor calls OnEndSplit; EndSplit does both.
void TWinSplit::StopDrag()
{
    FSplitting = false;
    FSplitOffset = 0;
    if (FLine)
        FLine->hide();
    releaseMouse();
}

void TWinSplit::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    if (!FSplitting && e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton &&
        e->modifiers() == Qt::NoModifier)
        BeginSplit();
    // Accepted, so that the moves and the release come here, not to the parent.
    e->accept();
}

void TWinSplit::mouseMoveEvent(QMouseEvent* e)
{
    QFrame::mouseMoveEvent(e);
    if (FSplitting) {
        MoveSplit(qRound(e->position().x()), qRound(e->position().y()));
        e->accept();
    }
}

void TWinSplit::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    if (FSplitting) {
        EndSplit();
        e->accept();
    }
}
