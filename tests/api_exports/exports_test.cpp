// libpm exports its API and nothing of its insides: every symbol it defines
// for other modules is a C name of the API or the device server's class.
#include "pmtest.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using namespace pmtest;

TEST(Exports, TheLibraryExportsOnlyItsApi) {
    std::string out;
    ASSERT_EQ(RunCommand({"nm", "-D", "--defined-only", "--format=posix",
                          std::string(PM_LIB_DIR) + "/libpm.so"},
                         &out),
              0);
    std::istringstream lines(out);
    std::string name, kind;
    bool sawApi = false;
    while (lines >> name >> kind) {
        std::string rest;
        std::getline(lines, rest);
        if (kind == "A") // the linker's own marks of the version
            continue;
        bool api = name.rfind("Win", 0) == 0 || name.rfind("Dos", 0) == 0 ||
                   name.rfind("Gpi", 0) == 0 || name.rfind("Dev", 0) == 0 ||
                   name.rfind("Pm", 0) == 0;
        bool server = name.rfind("_ZN2pm12DeviceServer", 0) == 0 ||
                      name.rfind("_ZNK2pm12DeviceServer", 0) == 0;
        EXPECT_TRUE(api || server) << name;
        sawApi = sawApi || name == "WinCreateWindow";
    }
    EXPECT_TRUE(sawApi) << "the API is exported with C names";
}

} // namespace
