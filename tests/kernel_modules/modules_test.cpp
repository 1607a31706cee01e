// Modules: found by name along LIBPATH, entry points by name, errors with
// their codes and the failing name, reference counts.
#include "pm/pm.h"
#include "pmtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace pmtest;
namespace fs = std::filesystem;

namespace {

class ModulesTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        setenv("LIBPATH", PM_TEST_MODULE_DIR, 1);
    }
    void TearDown() override {
        for (HMODULE h : loaded_)
            DosFreeModule(h);
        unsetenv("LIBPATH");
        PmTest::TearDown();
    }
    // Loads and remembers the handle for TearDown.
    USHORT Load(const std::string& name, HMODULE* h, char* fail = nullptr, USHORT cb = 0) {
        std::string n = name;
        USHORT rc = DosLoadModule(fail, cb, n.data(), h);
        if (rc == NO_ERROR)
            loaded_.push_back(*h);
        return rc;
    }
    void Forget(HMODULE h) {
        auto it = std::find(loaded_.begin(), loaded_.end(), h);
        if (it != loaded_.end())
            loaded_.erase(it);
    }
    static USHORT Proc(HMODULE h, const std::string& name, PFN* fn) {
        std::string n = name;
        return DosGetProcAddr(h, n.data(), fn);
    }

  private:
    std::vector<HMODULE> loaded_;
};

} // namespace

TEST_F(ModulesTest, EntryPointsByName) {
    HMODULE h = 0;
    ASSERT_EQ(Load("TMODONE", &h), NO_ERROR);
    EXPECT_NE(h, 0);
    PFN fn = nullptr;
    ASSERT_EQ(Proc(h, "GETVALUE", &fn), NO_ERROR);
    EXPECT_EQ(fn(), 716);
    // Asked in another case, the name in capitals is found.
    PFN lower = nullptr;
    ASSERT_EQ(Proc(h, "getValue", &lower), NO_ERROR);
    EXPECT_EQ(lower, fn);
    // The name as given comes first.
    ASSERT_EQ(Proc(h, "mixedCase", &fn), NO_ERROR);
    EXPECT_EQ(fn(), 5);

    EXPECT_EQ(Proc(h, "NOSUCHPROC", &fn), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(Proc(h, "#1", &fn), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(Proc(h, "", &fn), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(DosGetProcAddr(h, nullptr, &fn), ERROR_PROC_NOT_FOUND);
    std::string name = "GETVALUE";
    EXPECT_EQ(DosGetProcAddr(h, name.data(), nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(ModulesTest, ModuleNamesIgnoreLetterCase) {
    HMODULE first = 0;
    ASSERT_EQ(Load("TMODONE", &first), NO_ERROR);
    for (const char* name : {"tmodone", "TmOdOnE", "TMODONE.DLL", "tmodone.dll"}) {
        HMODULE h = 0;
        ASSERT_EQ(Load(name, &h), NO_ERROR) << name;
        EXPECT_EQ(h, first) << name; // the same module
    }
    // lib<name>.so is a module of that name too.
    for (const char* name : {"TMODTWO", "tmodtwo", "TModTwo"}) {
        HMODULE h = 0;
        ASSERT_EQ(Load(name, &h), NO_ERROR) << name;
        PFN fn = nullptr;
        ASSERT_EQ(Proc(h, "TWOPROC", &fn), NO_ERROR);
        EXPECT_EQ(fn(), 2);
    }
}

TEST_F(ModulesTest, ConstructorsMayCallTheModuleFunctions) {
    // The constructor of libtmodtwo.so asked for its own handle while it was
    // being loaded: not there yet, and no deadlock.
    HMODULE h = 0;
    ASSERT_EQ(Load("TMODTWO", &h), NO_ERROR);
    PFN fn = nullptr;
    ASSERT_EQ(Proc(h, "CTORRESULT", &fn), NO_ERROR);
    EXPECT_EQ(fn(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModulesTest, MissingModuleNamesItself) {
    HMODULE h = 0x7777;
    char fail[32];
    std::memset(fail, 'Z', sizeof fail);
    EXPECT_EQ(Load("NOSUCHMOD", &h, fail, sizeof fail), ERROR_MOD_NOT_FOUND);
    EXPECT_STREQ(fail, "NOSUCHMOD");
    EXPECT_EQ(h, 0x7777);

    // Cut to the buffer, always terminated; 1 and 0 bytes are safe.
    std::memset(fail, 'Z', sizeof fail);
    EXPECT_EQ(Load("NOSUCHMOD", &h, fail, 5), ERROR_MOD_NOT_FOUND);
    EXPECT_STREQ(fail, "NOSU");
    EXPECT_EQ(fail[5], 'Z');
    std::memset(fail, 'Z', sizeof fail);
    EXPECT_EQ(Load("NOSUCHMOD", &h, fail, 1), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(fail[0], '\0');
    EXPECT_EQ(fail[1], 'Z');
    std::memset(fail, 'Z', sizeof fail);
    EXPECT_EQ(Load("NOSUCHMOD", &h, fail, 0), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(fail[0], 'Z');
    EXPECT_EQ(Load("NOSUCHMOD", &h, nullptr, 10), ERROR_MOD_NOT_FOUND);

    // Only along LIBPATH: with an empty directory there, nothing is found.
    setenv("LIBPATH", TempDir().c_str(), 1);
    EXPECT_EQ(Load("TMODONE", &h, fail, sizeof fail), ERROR_MOD_NOT_FOUND);
    EXPECT_STREQ(fail, "TMODONE");
}

TEST_F(ModulesTest, PathsAndFilesThatAreNoModules) {
    HMODULE h = 0;
    char fail[256];
    std::string path = std::string(PM_TEST_MODULE_DIR) + "/TMODONE.so";
    ASSERT_EQ(Load(path, &h, fail, sizeof fail), NO_ERROR);
    HMODULE byName = 0;
    ASSERT_EQ(Load("TMODONE", &byName), NO_ERROR);
    EXPECT_EQ(byName, h);

    std::string missing = TempDir() + "/NOPE.so";
    EXPECT_EQ(Load(missing, &h, fail, sizeof fail), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(fail, missing);

    // Not a loadable object: by path and by name.
    std::string text = WriteFile("mods/BADMOD.so", "this is not a module\n");
    EXPECT_EQ(Load(text, &h, fail, sizeof fail), ERROR_INVALID_MODULETYPE);
    setenv("LIBPATH", (TempDir() + "/mods").c_str(), 1);
    EXPECT_EQ(Load("badmod", &h, fail, sizeof fail), ERROR_INVALID_MODULETYPE);
    EXPECT_STREQ(fail, "badmod");
    // An executable is no module either.
    EXPECT_EQ(Load(TestBinPath("modprobe"), &h, fail, sizeof fail), ERROR_INVALID_MODULETYPE);

    // A module whose own library is missing names that library.
    setenv("LIBPATH", PM_TEST_MODULE_DIR, 1);
    EXPECT_EQ(Load("TMODDEP", &h, fail, sizeof fail), ERROR_MOD_NOT_FOUND);
    EXPECT_STREQ(fail, "libtmodgone.so");
}

TEST_F(ModulesTest, LibPathIsSearchedInOrder) {
    fs::create_directories(TempDir() + "/first");
    fs::copy_file(std::string(PM_TEST_MODULE_DIR) + "/TMODONE.so", TempDir() + "/first/tmodone.so");
    std::string libpath = TempDir() + "/nonexistent:" + TempDir() + "/first:" + PM_TEST_MODULE_DIR;
    setenv("LIBPATH", libpath.c_str(), 1);
    HMODULE h = 0;
    ASSERT_EQ(Load("TMODONE", &h), NO_ERROR);
    char name[512];
    ASSERT_EQ(DosGetModName(h, sizeof name, name), NO_ERROR);
    EXPECT_EQ(std::string(name), fs::canonical(TempDir() + "/first/tmodone.so").string());
    PFN fn = nullptr;
    ASSERT_EQ(Proc(h, "GETVALUE", &fn), NO_ERROR);
    EXPECT_EQ(fn(), 716);
}

TEST_F(ModulesTest, ReferenceCountsAndBadHandles) {
    HMODULE a = 0, b = 0;
    ASSERT_EQ(Load("TMODONE", &a), NO_ERROR);
    ASSERT_EQ(Load("TMODONE", &b), NO_ERROR);
    EXPECT_EQ(a, b);
    Forget(a);
    Forget(b);
    PFN fn = nullptr;
    EXPECT_EQ(DosFreeModule(a), NO_ERROR);
    EXPECT_EQ(Proc(a, "GETVALUE", &fn), NO_ERROR); // one reference left
    EXPECT_EQ(DosFreeModule(a), NO_ERROR);
    EXPECT_EQ(Proc(a, "GETVALUE", &fn), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Proc(0, "GETVALUE", &fn), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Proc(0xFFFF, "GETVALUE", &fn), ERROR_INVALID_HANDLE);

    // Loaded again, it works as before (a handle that is not the freed one).
    HMODULE c = 0;
    ASSERT_EQ(Load("TMODONE", &c), NO_ERROR);
    ASSERT_EQ(Proc(c, "GETVALUE", &fn), NO_ERROR);
    EXPECT_EQ(fn(), 716);
    EXPECT_NE(c, a);
}

TEST_F(ModulesTest, NamesAndHandlesOfLoadedModules) {
    HMODULE h = 0, found = 0;
    std::string name = "TMODONE", lower = "tmodone.dll";
    EXPECT_EQ(DosGetModHandle(name.data(), &found), ERROR_MOD_NOT_FOUND);
    ASSERT_EQ(Load("TMODONE", &h), NO_ERROR);
    ASSERT_EQ(DosGetModHandle(lower.data(), &found), NO_ERROR);
    EXPECT_EQ(found, h);

    std::string path = fs::canonical(std::string(PM_TEST_MODULE_DIR) + "/TMODONE.so").string();
    ASSERT_EQ(DosGetModHandle(path.data(), &found), NO_ERROR);
    EXPECT_EQ(found, h);
    std::vector<char> buf(path.size() + 1);
    ASSERT_EQ(DosGetModName(h, USHORT(buf.size()), buf.data()), NO_ERROR);
    EXPECT_EQ(std::string(buf.data()), path);
    EXPECT_EQ(DosGetModName(h, USHORT(path.size()), buf.data()), ERROR_BAD_LENGTH);
    EXPECT_EQ(DosGetModName(0, USHORT(buf.size()), buf.data()), ERROR_INVALID_HANDLE);

    // The module links the same pm and sees the same table.
    PFN fn = nullptr;
    ASSERT_EQ(Proc(h, "FINDSELF", &fn), NO_ERROR);
    EXPECT_EQ(fn(), h);
}

TEST_F(ModulesTest, DefaultLibPathIsBesideTheExecutable) {
    // modprobe lives in build/tests/bin; ../lib holds the test modules.
    unsetenv("LIBPATH");
    std::string out;
    ASSERT_EQ(RunCommand({TestBinPath("modprobe"), "tmodone"}, &out), 0) << out;
    EXPECT_EQ(out, "716\n");
    EXPECT_EQ(RunCommand({TestBinPath("modprobe"), "NOSUCHMOD"}, &out), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(out, "error 126 NOSUCHMOD\n");
}

TEST_F(ModulesTest, BadArguments) {
    HMODULE h = 0;
    char fail[8];
    std::string empty;
    EXPECT_EQ(DosLoadModule(fail, sizeof fail, nullptr, &h), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosLoadModule(fail, sizeof fail, empty.data(), &h), ERROR_INVALID_PARAMETER);
    std::string name = "TMODONE";
    EXPECT_EQ(DosLoadModule(fail, sizeof fail, name.data(), nullptr), ERROR_INVALID_PARAMETER);
}
