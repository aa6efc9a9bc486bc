#pragma once
// A test with a fresh program directory (also the current directory) and, on demand, the real main
// window of kv480pc built in it.

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "tests/support/TempDirTest.h"

#include <memory>

namespace hosttest {

class HostTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        hostInfo.dataNotSaved = 0;
        hostInfo.errorFlag = 0;
    }

    void TearDown() override
    {
        window.reset();
        TempDirTest::TearDown();
    }

    TMainWindow &makeWindow()
    {
        window = std::make_unique<TMainWindow>();
        return *window;
    }

    std::unique_ptr<TMainWindow> window;
};

} // namespace hosttest
