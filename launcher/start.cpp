// Starting a program or a command file in a new session.
#include "launcher/launcher.h"

#include <cstring>
#include <new>

namespace {

BOOL EndsWith(PCSZ text, PCSZ tail) {
    size_t n = strlen(text), t = strlen(tail);
    return n >= t && strcmp(text + n - t, tail) == 0;
}

} // namespace

USHORT StartProgram(PSZ result, PCSZ name, PCSZ parameters, PCSZ title, USHORT length,
                    PUSHORT extensionAdded, PPID processId) {
    USHORT added = 0;
    USHORT code = 0;
    if (!parameters)
        parameters = "";
    if (name && *name) {
        code = SearchProgram(result, name, "PATH", length, "CMD", &added);
        if (code != 0 && added)
            code = SearchProgram(result, name, "PATH", length, "EXE", &added);
        if (code == 0)
            name = result;
    } else {
        name = "";
    }
    if (extensionAdded)
        *extensionAdded = added;

    PSZ commandLine = nullptr;
    if (code == 0 && EndsWith(name, ".CMD")) {
        size_t n = strlen(name), p = strlen(parameters);
        commandLine = new (std::nothrow) CHAR[n + p + 5];
        if (!commandLine) {
            code = 8;
        } else {
            memcpy(commandLine, "/C ", 3);
            memcpy(commandLine + 3, name, n);
            commandLine[3 + n] = ' ';
            memcpy(commandLine + 4 + n, parameters, p + 1);
            parameters = commandLine;
            name = "CMD.EXE";
        }
    }
    PID pid = 0;
    if (code == 0) {
        STARTDATA start{};
        start.Length = sizeof start;
        start.Related = processId ? SSF_RELATED_CHILD : SSF_RELATED_INDEPENDENT;
        start.FgBg = SSF_FGBG_FORE;
        start.TraceOpt = SSF_TRACEOPT_NONE;
        start.PgmTitle = (PSZ)(title ? title : "");
        start.PgmName = name;
        start.PgmInputs = (PBYTE)parameters;
        start.TermQ = nullptr;
        start.Environment = nullptr; // this program's own environment
        start.InheritOpt = SSF_INHERTOPT_PARENT;
        start.SessionType = SSF_TYPE_DEFAULT;
        USHORT session = 0;
        code = DosStartSession(&start, &session, &pid);
    }
    delete[] commandLine;
    if (processId)
        *processId = code == 0 ? pid : 0;
    return code;
}
