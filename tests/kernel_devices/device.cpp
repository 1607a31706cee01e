// Test helper: serves the counter device under the name argv[1] until its
// standard input ends. Prints "ready" (or "start RC") and "closed PID" for
// every open that ends.
#include "counter_device.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::atomic<ULONG> counter{0};
    pm::DeviceServer server;
    AddCounterFunctions(server, counter);
    server.OnClose([](pid_t pid) {
        std::printf("closed %d\n", static_cast<int>(pid));
        std::fflush(stdout);
    });
    USHORT rc = server.Start(argv[1]);
    if (rc != NO_ERROR) {
        std::printf("start %u\n", rc);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    server.Stop();
    return 0;
}
