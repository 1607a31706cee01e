// Test helper: opens a device with DosOpen(argv[1], open mode argv[2] in
// hex), prints "open RC", then for each line on standard input "add N"
// prints the counter after adding N. Holds the device until input ends.
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    HFILE h = 0;
    USHORT action = 0;
    USHORT mode = static_cast<USHORT>(std::strtoul(argv[2], nullptr, 16));
    USHORT rc = DosOpen(argv[1], &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, mode, 0);
    std::printf("open %u\n", rc);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("add ", 0) == 0) {
            USHORT step = static_cast<USHORT>(std::stoi(line.substr(4)));
            ULONG counter = 0;
            USHORT r = DosDevIOCtl(&counter, &step, 1, 0x80, h);
            std::printf("%u %lu\n", r, static_cast<unsigned long>(counter));
            std::fflush(stdout);
        }
    }
    if (rc == NO_ERROR)
        DosClose(h);
    return 0;
}
