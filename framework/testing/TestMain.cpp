#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

// Every test program gets a QApplication so widgets and the SQL drivers work;
// scripts/test sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, data and cache folders of a test run live in a folder of its
    // own, so tests never touch the user's real files nor each other's when
    // ctest runs them in parallel.
    QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray base = home.path().toUtf8();
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_CACHE_HOME", base + "/cache");
        qputenv("XDG_DOCUMENTS_DIR", base + "/documents");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    // A message or dialog that no test expected fails that test and names
    // it, instead of waiting for a click that never comes.
    ScriptedMessages noMessages;
    ScriptedDialogs noDialogs;
    return RUN_ALL_TESTS();
}
