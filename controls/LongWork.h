#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Progress for long work done on the GUI thread (opening a large source,
// assembling it, loading a large device file). Work that ends within about a
// second shows nothing and pays nothing. Longer work gets a modal dialog with
// the label, a bar and a Cancel button, and the events are processed between
// its steps, so the windows repaint instead of freezing and the user can stop
// it. Nothing else can be used while the dialog is up.
class TLongWork {
public:
    TLongWork(QWidget* Parent, const QString& Label, qint64 Total);
    ~TLongWork();
    TLongWork(const TLongWork&) = delete;
    TLongWork& operator=(const TLongWork&) = delete;

    // Done of Total is done; false once the user has cancelled.
    bool Progress(qint64 Done);
    bool Cancelled() const { return FCancelled; }

    // How long work runs before the dialog appears, in milliseconds (tests
    // set 0, so that it appears at the first step).
    static int ShowAfter;

private:
    QWidget* FParent;
    QString FLabel;
    qint64 FTotal;
    QElapsedTimer FClock;
    qint64 FLastEvents = 0;
    QPointer<QProgressDialog> FDialog;
    bool FCancelled = false;
};
