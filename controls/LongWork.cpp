/*
 * Lets a long loop report its progress: Progress returns at once until enough time has passed,
 * then builds the dialog, moves its bar, lets waiting events run at intervals and hands back
 * whether to go on.
 */
#include "controls/LongWork.h"
#include <QCoreApplication>
#include <algorithm>
#include <QProgressDialog>

int TLongWork::ShowAfter = 1000;

namespace {

// Often enough to repaint and answer a click, rarely enough to cost nothing.
constexpr qint64 EventsEveryMs = 50;
constexpr int Steps = 1000;

} // namespace

TLongWork::TLongWork(QWidget* Parent, const QString& Label, qint64 Total)
    : FParent(Parent), FLabel(Label), FTotal(std::max<qint64>(Total, 1))
{
    FClock.start();
}

TLongWork::~TLongWork() { delete FDialog; }

bool TLongWork::Progress(qint64 Done)
{
    if (FCancelled)
        return false;
    const qint64 now = FClock.elapsed();
    if (!FDialog) {
        if (now < ShowAfter)
            return true;
        FDialog = new QProgressDialog(FLabel, QStringLiteral("Cancel"), 0, Steps, FParent);
        FDialog->setWindowTitle(QCoreApplication::applicationName());
        FDialog->setWindowModality(Qt::ApplicationModal);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->setMinimumDuration(0);
        FDialog->show();
        // Makes the interval test below pass on the step that shows the dialog, even at time 0: 0
        // - (-50) >= 50.
        FLastEvents = -EventsEveryMs;
    }
    // Done may overshoot on the last step, so it is clamped; 300 of 1200 gives 250.
    FDialog->setValue(static_cast<int>(std::clamp<qint64>(Done, 0, FTotal) * Steps / FTotal));
    if (now - FLastEvents >= EventsEveryMs) {
        FLastEvents = now;
        QCoreApplication::processEvents();
    }
    FCancelled = FDialog && FDialog->wasCanceled();
    return !FCancelled;
}
