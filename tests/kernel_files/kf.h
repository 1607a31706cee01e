// Shared fixture of the file tests: drives C and D mapped to directories
// of the test's own temporary tree.
#pragma once

#include "pmtest.h"

#include "pm/pm.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

class DriveTest : public pmtest::PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        c_ = TempDir() + "/c";
        d_ = TempDir() + "/d";
        WriteFile("c/.keep", "");
        WriteFile("d/.keep", "");
        ASSERT_EQ(chdir(TempDir().c_str()), 0);
        setenv("PM_DRIVES", ("C=" + c_ + ",D=" + d_).c_str(), 1);
    }
    void TearDown() override {
        if (chdir("/") != 0) {
        }
        unsetenv("PM_DRIVES");
        PmTest::TearDown();
    }

    // Opens for reading and returns the whole content, or "rc=N".
    std::string ReadVia(const std::string& name) {
        HFILE h = 0;
        USHORT action = 0;
        USHORT rc = DosOpen(name.c_str(), &h, &action, 0, 0, FILE_OPEN,
                            OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, 0);
        if (rc != NO_ERROR)
            return "rc=" + std::to_string(rc);
        std::string out;
        char buf[256];
        USHORT got = 0;
        while (DosRead(h, buf, sizeof buf, &got) == NO_ERROR && got > 0)
            out.append(buf, got);
        DosClose(h);
        return out;
    }

    std::string c_, d_;
};
