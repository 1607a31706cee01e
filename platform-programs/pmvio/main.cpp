// pmvio: a text session in a window.
//   pmvio                 runs $SHELL (or /bin/sh)
//   pmvio PROGRAM ARGS    runs the program with its arguments
// The window's title is PM_SESSION_TITLE, else the program's name. The
// window closes when the program ends, and pmvio exits with its status.
#include "viowin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> cmd;
    int first = argc > 1 && strcmp(argv[1], "--") == 0 ? 2 : 1;
    for (int i = first; i < argc; ++i)
        cmd.emplace_back(argv[i]);
    if (cmd.empty()) {
        const char* shell = getenv("SHELL");
        cmd.emplace_back(shell && *shell ? shell : "/bin/sh");
    }
    std::string title;
    if (const char* t = getenv("PM_SESSION_TITLE"); t && *t)
        title = t;
    else
        title = cmd[0].substr(cmd[0].rfind('/') + 1);

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        fprintf(stderr, "pmvio: cannot open the display\n");
        return 1;
    }
    int status = RunVioSession(hab, cmd, title);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return status < 0 ? 1 : status;
}
