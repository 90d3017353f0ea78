/*
 * Drops a static delay to 0, queues one cancelling action, and restores the delay on destruction.
 */
#include "tests/support/widgets/StopLongWork.h"
#include "controls/LongWork.h"
#include <QProgressDialog>

TStopLongWork::TStopLongWork() : FShowAfter(TLongWork::ShowAfter)
{
    TLongWork::ShowAfter = 0;
    // Queued once: a second dialog gets the answerer's give-up answer.
    FAnswerer.Queue([this](QWidget* dialog) {
        auto* progress = static_cast<QProgressDialog*>(dialog);
        Label = progress->labelText();
        progress->cancel();
    });
}

TStopLongWork::~TStopLongWork() { TLongWork::ShowAfter = FShowAfter; }
