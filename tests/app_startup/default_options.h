// A profile of the current format with the program's default options, so
// that the program starts without asking (PM_PROFILE of the test).
#pragma once

#include "pmtest.h"

#include <string>

inline bool WriteDefaultOptions() {
    std::string zeros;
    for (int i = 0; i < 40; ++i)
        zeros += " 00";
    return pmtest::RunCommand({pmtest::BinPath("pmprf"), "set", "DoradoVE", "FormatID", "06 00"}) ==
               0 &&
           pmtest::RunCommand(
               {pmtest::BinPath("pmprf"), "set", "DoradoVE", "ParlanOptions",
                "17 00 12 00 00 00 00 00" + zeros + " 0F 00 02 00 00 00 00 00 01 00"}) == 0;
}
