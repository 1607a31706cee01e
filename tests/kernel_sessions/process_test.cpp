// DosKillProcess: a process, a process tree, unknown and forbidden ids.
#include "sessions_fixture.h"

#include <sys/wait.h>

using namespace pmtest;

TEST(KillProcess, EndsAProcess) {
    Process p;
    ASSERT_TRUE(p.Start({"sleep", "30"}));
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, static_cast<PID>(p.Pid())), NO_ERROR);
    EXPECT_EQ(p.Wait(), 128 + 9);
}

TEST(KillProcess, TreeEndsTheDescendantsToo) {
    for (USHORT scope : {DKP_PROCESSTREE, DKP_PROCESS}) {
        SCOPED_TRACE(scope);
        Process p;
        Process::Options o;
        o.captureOutput = true;
        ASSERT_TRUE(p.Start({"sh", "-c", "sleep 30 & sleep 30 & echo started; wait"}, o));
        std::string line;
        ASSERT_TRUE(p.ReadLine(line));
        std::vector<pid_t> kids;
        ASSERT_TRUE(WaitFor([&] { return (kids = ChildrenOf(p.Pid())).size() == 2; }));
        ASSERT_EQ(DosKillProcess(scope, static_cast<PID>(p.Pid())), NO_ERROR);
        EXPECT_EQ(p.Wait(), 128 + 9);
        for (pid_t k : kids) {
            if (scope == DKP_PROCESSTREE) {
                EXPECT_TRUE(WaitFor([&] { return Ended(k); })) << k;
            } else {
                EXPECT_FALSE(Ended(k)) << k;
                kill(k, SIGKILL);
            }
        }
    }
}

TEST(KillProcess, UnknownAndBadIds) {
    Process p;
    ASSERT_TRUE(p.Start({"true"}));
    pid_t gone = p.Pid();
    ASSERT_EQ(p.Wait(), 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<PID>(gone)), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, static_cast<PID>(gone)), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0xFFFFFFFFu), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(5, static_cast<PID>(getpid())), ERROR_INVALID_PARAMETER);
}

TEST(KillProcess, NotPermittedIsAccessDenied) {
    if (geteuid() != 0) {
        EXPECT_EQ(DosKillProcess(DKP_PROCESS, 1), ERROR_ACCESS_DENIED);
        return;
    }
    // As root: a child that gave up its rights tries to kill us.
    pid_t self = getpid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        _exit(DosKillProcess(DKP_PROCESS, static_cast<PID>(self)));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ERROR_ACCESS_DENIED);
}
