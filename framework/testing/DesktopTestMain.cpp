#include "framework/testing/Desktop.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <cstring>
#include <iostream>

// The main() of a desktop test program: its own X server and window manager
// at the size SUITE_DESKTOP_SIZE names, and Qt on them through the xcb
// platform, as a workstation runs the programs. Listing the tests needs no
// display.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    desktop::Display display;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        QString error;
        if (!display.start(desktop::requestedSize(), &error)) {
            std::cerr << "No desktop for the tests: " << error.toStdString() << std::endl;
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray base = home.path().toUtf8();
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_CACHE_HOME", base + "/cache");
        qputenv("XDG_DOCUMENTS_DIR", base + "/documents");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    display.stop();
    return result;
}
