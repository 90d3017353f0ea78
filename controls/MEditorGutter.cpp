/*
 * Hands size, paint and tooltip requests to the editor, which is also the parent widget, so the
 * strip keeps no state of its own beyond that pointer.
 */
#include "controls/MEditorGutter.h"
#include "controls/MEditor.h"
#include <QEvent>
#include <QHelpEvent>

TMEditorGutter::TMEditorGutter(TMEditor* editor) : QWidget(editor), FEditor(editor) { }

QSize TMEditorGutter::sizeHint() const { return QSize(FEditor->GutterWidth(), 0); }

void TMEditorGutter::paintEvent(QPaintEvent* e) { FEditor->PaintGutter(e); }

bool TMEditorGutter::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        FEditor->ShowMarkToolTip(static_cast<QHelpEvent*>(e), this);
        return true;
    }
    return QWidget::event(e);
}
