#include "framework/testing/ScriptedMessages.h"

#include <QApplication>
#include <gmock/gmock.h>

// Every test program gets a QApplication so widgets and the SQL drivers work;
// scripts/test sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // A dialog that no test expected fails that test and names its text,
    // instead of waiting for a click that never comes.
    ScriptedMessages noDialogs;
    return RUN_ALL_TESTS();
}
