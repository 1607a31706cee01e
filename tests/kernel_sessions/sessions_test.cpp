// DosStartSession and DosStopSession against real processes: command files
// through the shell with literal parameters, programs started directly,
// process groups, environment and directory, stopping related sessions,
// errors of the start.
#include "sessions_fixture.h"

#include <filesystem>
#include <sys/wait.h>

using namespace pmtest;

namespace {

// The script writes its arguments (one per line, bracketed) and the title
// to out.txt next to itself, atomically.
const char* kArgsScript = "out=\"$(dirname \"$0\")/out.txt\"\n"
                          "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.tmp\"\n"
                          "printf 'title=%s\\n' \"$PM_SESSION_TITLE\" >> \"$out.tmp\"\n"
                          "mv \"$out.tmp\" \"$out\"\n";

} // namespace

TEST_F(SessionTest, CommandFileGetsItsParametersLiterally) {
    WriteFile("c/tmp/prog.cmd", kArgsScript);
    const char* inputs = "/C C:\\TMP\\PROG.CMD a;b $(touch PWNED) \"two words\" `touch X` >x |y";
    STARTDATA sd = Record("cmd.exe", inputs, SSF_RELATED_CHILD, "Run Title");
    USHORT id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
    EXPECT_NE(id, 0);
    ASSERT_GT(pid, 0u);
    std::string out = c_ + "/tmp/out.txt";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(ReadFile(out), "[a;b]\n[$(touch]\n[PWNED)]\n[two words]\n[`touch]\n[X`]\n[>x]\n[|y]\n"
                             "title=Run Title\n");
    for (const char* f : {"PWNED", "X", "x"}) {
        EXPECT_FALSE(std::filesystem::exists(TempDir() + "/" + f)) << f;
        EXPECT_FALSE(std::filesystem::exists(c_ + "/tmp/" + f)) << f;
    }
    // pm reaps its child: no zombie stays behind.
    EXPECT_TRUE(WaitFor([&] { return Reaped(static_cast<pid_t>(pid)); }));
}

TEST_F(SessionTest, CommandFileNamedDirectlyAndWithoutParameters) {
    WriteFile("c/tmp/prog.cmd", kArgsScript);
    STARTDATA sd = Record("C:\\TMP\\PROG.CMD", "one", SSF_RELATED_INDEPENDENT);
    USHORT id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
    std::string out = c_ + "/tmp/out.txt";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(ReadFile(out), "[one]\ntitle=\n");
    std::filesystem::remove(out);
    // The command line the program builds for a file without parameters ends in a blank.
    STARTDATA sd2 = Record("CMD.EXE", "/C C:\\TMP\\PROG.CMD ");
    ASSERT_EQ(DosStartSession(&sd2, &id, &pid), NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(ReadFile(out), "title=\n");
}

TEST_F(SessionTest, OwnProcessGroupEnvironmentAndDirectory) {
    WriteFile("c/tmp/env.cmd", "printf '%s|%s|%s|%s\\n' \"$FOO\" \"$PM_SESSION_TITLE\" \"$(pwd)\" "
                               "\"${HOME-unset}\" > \"$(dirname \"$0\")/env.tmp\"\n"
                               "mv \"$(dirname \"$0\")/env.tmp\" \"$(dirname \"$0\")/env.txt\"\n"
                               "exec sleep 30\n");
    std::filesystem::create_directories(c_ + "/Work");
    ASSERT_EQ(DosChDir("C:\\WORK", 0), NO_ERROR);
    static const char env[] = "FOO=bar baz\0PATH=/usr/bin:/bin\0";
    STARTDATA sd = Record("CMD.EXE", "/C \\TMP\\ENV.CMD", SSF_RELATED_CHILD, "T");
    sd.Environment = reinterpret_cast<const BYTE*>(env);
    USHORT id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
    std::string out = c_ + "/tmp/env.txt";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(ReadFile(out), "bar baz|T|" + c_ + "/Work|unset\n");

    ProcStat st;
    ASSERT_TRUE(ReadStat(static_cast<pid_t>(pid), st));
    EXPECT_EQ(st.ppid, getpid()); // a related session is our child
    EXPECT_EQ(st.pgrp, static_cast<pid_t>(pid));
    EXPECT_EQ(st.session, static_cast<pid_t>(pid));

    ASSERT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, id, 0), NO_ERROR);
    EXPECT_TRUE(Reaped(static_cast<pid_t>(pid)));
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, id, 0), ERROR_SMG_SESSION_NOT_FOUND);
}

TEST_F(SessionTest, StopAllEndsRelatedSessionsButNotIndependentOnes) {
    // One that ends on SIGTERM, one that ignores it and needs SIGKILL.
    WriteFile("c/stubborn.cmd", "trap '' TERM\nwhile :; do sleep 0.1; done\n");
    STARTDATA a = Record("sleep", "30");
    STARTDATA b = Record("CMD.EXE", "/C C:\\STUBBORN.CMD");
    STARTDATA ind = Record("sleep", "30", SSF_RELATED_INDEPENDENT);
    USHORT ida = 0, idb = 0, idi = 0;
    PID pa = 0, pb = 0, pi = 0;
    ASSERT_EQ(DosStartSession(&a, &ida, &pa), NO_ERROR);
    ASSERT_EQ(DosStartSession(&b, &idb, &pb), NO_ERROR);
    ASSERT_EQ(DosStartSession(&ind, &idi, &pi), NO_ERROR);
    ASSERT_GT(pi, 0u);
    ProcStat st;
    ASSERT_TRUE(WaitFor([&] { return ReadStat(static_cast<pid_t>(pi), st) && st.state != 'Z'; }));
    EXPECT_NE(st.ppid, getpid()); // independent: not our child
    EXPECT_EQ(st.session, static_cast<pid_t>(pi));
    // Let the stubborn script install its trap before it is asked to end.
    ASSERT_TRUE(WaitFor([&] { return !ChildrenOf(static_cast<pid_t>(pb)).empty(); }));

    ASSERT_EQ(DosStopSession(STOP_SESSION_ALL, 0, 0), NO_ERROR);
    EXPECT_TRUE(Reaped(static_cast<pid_t>(pa)));
    EXPECT_TRUE(Reaped(static_cast<pid_t>(pb)));
    EXPECT_FALSE(Ended(static_cast<pid_t>(pi)));
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, idi, 0), ERROR_SMG_SESSION_NOT_FOUND);
    EXPECT_FALSE(Ended(static_cast<pid_t>(pi)));
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, pi), NO_ERROR);
    EXPECT_TRUE(WaitFor([&] { return Ended(static_cast<pid_t>(pi)); }));
    EXPECT_EQ(DosStopSession(STOP_SESSION_ALL, 0, 0), NO_ERROR); // nothing left
}

TEST_F(SessionTest, ProgramsStartDirectlyWithTheirArguments) {
    WriteFile("c/bin/args",
              "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/a.tmp\"\n"
              "mv \"$(dirname \"$0\")/a.tmp\" \"$(dirname \"$0\")/args.txt\"\n",
              0755);
    std::string out = c_ + "/bin/args.txt";
    struct Case {
        const char* name;
        const char* inputs;
    } cases[] = {
        {"C:\\BIN\\ARGS", "one \"two three\""},
        {"ARGS", "one \"two three\""},                     // along PATH
        {"CMD.EXE", "/C C:\\BIN\\ARGS one \"two three\""}, // a program in place of a command file
        {"cmd", "/k \\bin\\args one \"two three\""},
    };
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", ("C:\\BIN:" + saved).c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        STARTDATA sd = Record(c.name, c.inputs, SSF_RELATED_INDEPENDENT);
        USHORT id = 0;
        PID pid = 0;
        ASSERT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(out); }));
        EXPECT_EQ(ReadFile(out), c_ + "/bin/args\none\ntwo three\n");
    }
    setenv("PATH", saved.c_str(), 1);
}

TEST_F(SessionTest, FailuresOfTheStartAreReported) {
    WriteFile("c/bin/garbage", std::string("\x01\x02\x03junk\n"), 0755);
    WriteFile("c/bin/badinterp", "#!/nonexistent/interpreter\n", 0755);
    WriteFile("c/bin/noexec", "#!/bin/sh\n", 0644);
    struct Case {
        const char* name;
        const char* inputs;
        USHORT rc;
    } cases[] = {
        {"C:\\BIN\\GARBAGE", "", ERROR_BAD_FORMAT},
        {"C:\\BIN\\BADINTERP", "", ERROR_FILE_NOT_FOUND},
        {"C:\\BIN\\NOEXEC", "", ERROR_ACCESS_DENIED},
        {"C:\\BIN\\MISSING", "", ERROR_FILE_NOT_FOUND},
        {"C:\\BIN", "", ERROR_ACCESS_DENIED},
        {"no-such-program-anywhere", "", ERROR_FILE_NOT_FOUND},
        {"Q:\\PROGRAM", "", ERROR_INVALID_DRIVE},
        {"CMD.EXE", "/C C:\\NOPE.CMD x", ERROR_FILE_NOT_FOUND},
        {"C:\\NOPE.CMD", "", ERROR_FILE_NOT_FOUND},
    };
    for (USHORT related : {SSF_RELATED_CHILD, SSF_RELATED_INDEPENDENT}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " related " << related);
            STARTDATA sd = Record(c.name, c.inputs, related);
            USHORT id = 0;
            PID pid = 0;
            EXPECT_EQ(DosStartSession(&sd, &id, &pid), c.rc);
        }
    }
}

TEST_F(SessionTest, BadRecordsGiveErrorCodes) {
    USHORT id = 0;
    PID pid = 0;
    EXPECT_EQ(DosStartSession(nullptr, &id, &pid), ERROR_INVALID_PARAMETER);
    struct Case {
        const char* what;
        void (*change)(STARTDATA&);
        USHORT rc;
    } cases[] = {
        {"length", [](STARTDATA& s) { s.Length = 7; }, ERROR_SMG_INVALID_DATA_LENGTH},
        {"related", [](STARTDATA& s) { s.Related = 2; }, ERROR_SMG_INVALID_RELATED_OPT},
        {"fgbg", [](STARTDATA& s) { s.FgBg = 5; }, ERROR_SMG_INVALID_START_MODE},
        {"inherit", [](STARTDATA& s) { s.InheritOpt = 2; }, ERROR_SMG_INVALID_INHERIT_OPT},
        {"trace", [](STARTDATA& s) { s.TraceOpt = 1; }, ERROR_INVALID_PARAMETER},
        {"type", [](STARTDATA& s) { s.SessionType = 9; }, ERROR_INVALID_PARAMETER},
        {"termq", [](STARTDATA& s) { s.TermQ = reinterpret_cast<const BYTE*>(s.PgmName); },
         ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        STARTDATA sd = Record("true", "");
        c.change(sd);
        EXPECT_EQ(DosStartSession(&sd, &id, &pid), c.rc);
    }
    // The older, shorter forms: fields behind the length are not looked at.
    for (USHORT len : {USHORT(STARTDATA_LENGTH_TERMQ), USHORT(STARTDATA_LENGTH_INHERITOPT),
                       USHORT(STARTDATA_LENGTH_FULL)}) {
        SCOPED_TRACE(len);
        STARTDATA sd = Record("true", "");
        sd.Length = len;
        sd.SessionType = len == STARTDATA_LENGTH_FULL ? 0 : 77;
        if (len == STARTDATA_LENGTH_TERMQ)
            sd.InheritOpt = 9;
        EXPECT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
    }
    EXPECT_EQ(DosStopSession(7, 0, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, 0, 0), ERROR_SMG_INVALID_SESSION_ID);
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, 4242, 0), ERROR_SMG_SESSION_NOT_FOUND);
}

class TerminalSessionTest : public PmXTest {};

TEST_F(TerminalSessionTest, EmptyProgramNameOpensATerminal) {
    STARTDATA sd{};
    sd.Length = sizeof sd;
    sd.Related = SSF_RELATED_CHILD;
    sd.PgmTitle = "Term Title 7";
    sd.PgmName = "";
    sd.InheritOpt = SSF_INHERTOPT_PARENT;
    USHORT id = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&sd, &id, &pid), NO_ERROR);
    // The exec may still be completing when the start returns: wait for it.
    std::string exe, env;
    auto started = [&] {
        std::error_code ec;
        exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        std::ifstream envFile("/proc/" + std::to_string(pid) + "/environ");
        env.assign(std::istreambuf_iterator<char>(envFile), std::istreambuf_iterator<char>());
        return env.find(std::string("PM_SESSION_TITLE=Term Title 7") + '\0') != std::string::npos;
    };
    EXPECT_TRUE(WaitFor(started));
    std::string base = std::filesystem::path(exe).filename();
    EXPECT_TRUE(base == "xterm" || base == "pmvio") << exe;
    if (base == "xterm") {
        EXPECT_TRUE(WaitFor(
            [] {
                std::string out;
                return RunCommand({"xdotool", "search", "--name", "Term Title 7"}, &out) == 0 &&
                       !out.empty();
            },
            20s, 50ms));
    }
    ASSERT_EQ(DosStopSession(STOP_SESSION_ALL, 0, 0), NO_ERROR);
    EXPECT_TRUE(Reaped(static_cast<pid_t>(pid)));
}
