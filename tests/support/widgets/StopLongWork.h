#pragma once
#include "tests/support/widgets/ModalAnswerer.h"
#include <QString>

// A person who stops long work at its progress dialog: while this lives the
// dialog comes at the first step (TLongWork::ShowAfter is 0), and the first
// one shown is cancelled; Label is what it said.
class TStopLongWork {
public:
    TStopLongWork();
    ~TStopLongWork();
    TStopLongWork(const TStopLongWork&) = delete;
    TStopLongWork& operator=(const TStopLongWork&) = delete;

    // The progress dialogs shown.
    int Count() const { return FAnswerer.Count(); }
    QString Label;

private:
    int FShowAfter;
    TModalAnswerer FAnswerer{TModalAnswerer::Dialogs};
};
