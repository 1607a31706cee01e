// Shared pieces of the session and process tests: drive C is a directory
// of the test's temporary tree; facts about processes from /proc.
#pragma once

#include "pmtest.h"

#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ProcStat {
    char state = 0;
    pid_t ppid = 0, pgrp = 0, session = 0;
};

// False when the process does not exist (any more).
inline bool ReadStat(pid_t pid, ProcStat& st) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(text.substr(close + 1));
    rest >> st.state >> st.ppid >> st.pgrp >> st.session;
    return bool(rest);
}

// The process is gone or a zombie that is not ours to reap.
inline bool Ended(pid_t pid) {
    ProcStat st;
    return !ReadStat(pid, st) || st.state == 'Z';
}

// A child of this process ended and reaped: no child of ours has that id
// any more, running or a zombie. (Whether some process has it says
// nothing: on a busy machine the id soon goes to another one.)
inline bool Reaped(pid_t pid) {
    siginfo_t si{};
    return waitid(P_PID, id_t(pid), &si, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

inline std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> kids;
    std::string out;
    pmtest::RunCommand({"ps", "-o", "pid=", "--ppid", std::to_string(parent)}, &out);
    std::istringstream in(out);
    for (pid_t p; in >> p;)
        kids.push_back(p);
    return kids;
}

class SessionTest : public pmtest::PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        c_ = TempDir() + "/c";
        WriteFile("c/.keep", "");
        ASSERT_EQ(chdir(TempDir().c_str()), 0);
        setenv("PM_DRIVES", ("C=" + c_).c_str(), 1);
    }
    void TearDown() override {
        DosStopSession(STOP_SESSION_ALL, 0, 0);
        if (chdir("/") != 0) {
        }
        unsetenv("PM_DRIVES");
        PmTest::TearDown();
    }

    // A record for DosStartSession with the fields the program fills.
    STARTDATA Record(const char* name, const char* inputs, USHORT related = SSF_RELATED_CHILD,
                     const char* title = "") {
        STARTDATA sd{};
        sd.Length = sizeof sd;
        sd.Related = related;
        sd.FgBg = SSF_FGBG_FORE;
        sd.PgmTitle = title;
        sd.PgmName = name;
        sd.PgmInputs = reinterpret_cast<const BYTE*>(inputs);
        sd.InheritOpt = SSF_INHERTOPT_PARENT;
        return sd;
    }

    std::string c_;
};
