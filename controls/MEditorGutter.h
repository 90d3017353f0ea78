#pragma once
#include <QWidget>

class TMEditor;

// The strip left of the source editor's text with the line numbers and the
// marks of the last assembly. The editor paints it and answers its tooltips;
// the strip only hands its events over.
class TMEditorGutter : public QWidget {
    Q_OBJECT
public:
    explicit TMEditorGutter(TMEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    TMEditor* FEditor;
};
