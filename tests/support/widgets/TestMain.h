#pragma once
// The main of a widget test binary: the program's own application object, titled as the program is,
// then every slot of the test class.
#include "app/Application.h"
#include <QTest>

#define VORTIK_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TApplication app(argc, argv);                                                                                  \
        app.SetTitle(QStringLiteral("Vortik"));                                                                        \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
