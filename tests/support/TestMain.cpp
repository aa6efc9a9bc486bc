// The main of every test binary: a QApplication on the offscreen platform, the source and program
// directories of its build, and message boxes and modal dialogs that fail the test unless a script
// expects them.

#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // ctest sets these; a binary started by hand takes the ones of its own build.
    ::setenv("KV_SOURCE_DIR", KV_BUILD_SOURCE_DIR, 0);
    ::setenv("KV_PROGRAM_DIR", KV_BUILD_PROGRAM_DIR, 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("KV480pc");
    ::testing::InitGoogleTest(&argc, argv);
    kvtest::failOnUnexpectedMessageBoxes();
    kvtest::failOnUnexpectedModalDialogs();
    const int result = RUN_ALL_TESTS();
    kv::setMessageBoxHandler({});
    kv::setModalHandler({});
    return result;
}
