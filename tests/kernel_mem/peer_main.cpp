// A second process for the segment, semaphore and beep tests. It reads one
// command a line from stdin and answers one line on stdout:
//   sync                      map what was given      -> ok
//   addr SEL                  MAKEP(SEL, 0)           -> addr 0x...
//   read SEL OFF              the text there          -> text TEXT
//   write SEL OFF TEXT        copies TEXT and its NUL -> ok
//   size SEL                  DosSizeSeg              -> rc N SIZE
//   alloc SIZE FLAGS          DosAllocSeg             -> rc N SEL
//   give SEL PID              DosGiveSeg              -> rc N SEL
//   get SEL                   DosGetSeg               -> rc N
//   free SEL                  DosFreeSeg              -> rc N
//   semwait SEL OFF MS        DosSemWait              -> rc N
//   semclear SEL OFF          DosSemClear             -> rc N
//   beep FREQ MS COUNT        DosBeep COUNT times     -> rc N
//   exit                      ends with status 0
#include "kernel/segments.h"
#include "pm/pm.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void* At(unsigned sel, unsigned off) {
    return MAKEP(sel, off);
}

void Answer(const std::string& s) {
    std::cout << s << std::endl;
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        unsigned sel = 0, off = 0;
        if (cmd == "sync") {
            pm::SyncGivenSegments();
            Answer("ok");
        } else if (cmd == "addr") {
            in >> std::hex >> sel;
            char buf[64];
            std::snprintf(buf, sizeof buf, "addr %p", At(sel, 0));
            Answer(buf);
        } else if (cmd == "read") {
            in >> std::hex >> sel >> off;
            Answer(std::string("text ") + static_cast<const char*>(At(sel, off)));
        } else if (cmd == "write") {
            std::string text;
            in >> std::hex >> sel >> off >> text;
            std::memcpy(At(sel, off), text.c_str(), text.size() + 1);
            Answer("ok");
        } else if (cmd == "size") {
            in >> std::hex >> sel;
            ULONG size = 0;
            USHORT rc = DosSizeSeg(static_cast<SEL>(sel), &size);
            Answer("rc " + std::to_string(rc) + " " + std::to_string(size));
        } else if (cmd == "alloc") {
            unsigned size = 0, flags = 0;
            in >> size >> flags;
            SEL s = 0;
            USHORT rc = DosAllocSeg(static_cast<USHORT>(size), &s, static_cast<USHORT>(flags));
            char buf[32];
            std::snprintf(buf, sizeof buf, "rc %u %x", rc, s);
            Answer(buf);
        } else if (cmd == "give") {
            unsigned long pid = 0;
            in >> std::hex >> sel >> std::dec >> pid;
            SEL to = 0;
            USHORT rc = DosGiveSeg(static_cast<SEL>(sel), static_cast<PID>(pid), &to);
            char buf[32];
            std::snprintf(buf, sizeof buf, "rc %u %x", rc, to);
            Answer(buf);
        } else if (cmd == "get") {
            in >> std::hex >> sel;
            Answer("rc " + std::to_string(DosGetSeg(static_cast<SEL>(sel))));
        } else if (cmd == "free") {
            in >> std::hex >> sel;
            Answer("rc " + std::to_string(DosFreeSeg(static_cast<SEL>(sel))));
        } else if (cmd == "semwait") {
            long ms = 0;
            in >> std::hex >> sel >> off >> std::dec >> ms;
            Answer("rc " + std::to_string(DosSemWait(At(sel, off), static_cast<LONG>(ms))));
        } else if (cmd == "semclear") {
            in >> std::hex >> sel >> off;
            Answer("rc " + std::to_string(DosSemClear(At(sel, off))));
        } else if (cmd == "beep") {
            unsigned freq = 0, ms = 0, count = 0;
            in >> freq >> ms >> count;
            USHORT rc = NO_ERROR;
            for (unsigned i = 0; i < count && rc == NO_ERROR; ++i)
                rc = DosBeep(static_cast<USHORT>(freq), static_cast<USHORT>(ms));
            Answer("rc " + std::to_string(rc));
        } else if (cmd == "exit") {
            return 0;
        } else {
            Answer("unknown " + cmd);
        }
    }
    return 0;
}
