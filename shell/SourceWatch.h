#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QPlainTextEdit;

// Tells whether the editor still holds the text last assembled, so that the
// listing shows the program the person sees. The text is compared only after
// it changed, and then once, when asked: a keystroke costs nothing.
class TSourceWatch : public QObject {
    Q_OBJECT
public:
    explicit TSourceWatch(QPlainTextEdit* Editor, QObject* Owner = nullptr);

    // The editor's present text is the program the listing now shows.
    void Assembled();
    // The listing shows no program.
    void Forget();
    // The text differs from the one assembled; false while there is none.
    bool Stale() const;

private:
    QPointer<QPlainTextEdit> FEditor;
    QString FAssembled;
    bool FHasProgram = false;
    mutable bool FChanged = false;
    mutable bool FStale = false;
};
