#pragma once
#include "tests/support/widgets/Ide.h"
#include "tests/support/widgets/TempSettings.h"
#include <memory>

class TfrmMain;

// One IDE for each test function, on settings of its own: a test class
// derives from this beside QObject and calls StartIde in init() and StopIde
// in cleanup().
class TIdeTest {
protected:
    void StartIde()
    {
        FSettings = std::make_unique<TTempSettings>();
        I = std::make_unique<TIde>();
        M = I->Main.get();
    }
    void StopIde()
    {
        I.reset();
        FSettings.reset();
        M = nullptr;
    }

    std::unique_ptr<TTempSettings> FSettings;
    std::unique_ptr<TIde> I;
    TfrmMain* M = nullptr;
};
