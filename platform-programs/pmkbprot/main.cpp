// pmkbprot: the keyboard-protect device "\DEV\KBPROT$", category 0x91.
//   0x64 query: the data packet (a 16-bit word) gets the state, 0 ready,
//        1 while the keyboard is held.
//   0x4B load password: parameter packet = a length byte n (0..7) and n
//        scan codes.
//   0x4A clear password.
//   0x46 engage: the keyboard of the display is held until the password's
//        scan codes are typed in a row; the packet's password when it has
//        one, else the loaded one. Refused without a password.
// The password stays in this process's memory only. The device ends with
// SIGTERM, SIGINT or the end of standard input when started with --stdin.
// With --trace it prints the number of every function called ("call 0x64"),
// never a packet's contents.
#include "guard.h"
#include "pm/devserver.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace {

constexpr USHORT kCategory = 0x91;
constexpr USHORT kQuery = 0x64, kLoad = 0x4B, kClear = 0x4A, kEngage = 0x46;
constexpr USHORT kStateReady = 0, kStateEngaged = 1;
constexpr size_t kMaxCodes = 7;
constexpr USHORT kParmBytes = 1 + kMaxCodes;

std::mutex passwordMutex;
std::vector<uint8_t> loaded;

// The scan codes of a parameter packet; false when its length byte is bad.
bool CodesOf(const pm::DeviceRequest& r, std::vector<uint8_t>& out) {
    size_t n = r.parm.empty() ? 0 : r.parm[0];
    if (n > kMaxCodes)
        return false;
    out.assign(r.parm.begin() + 1, r.parm.begin() + 1 + long(n));
    return true;
}

bool tracing = false;
std::mutex traceMutex;

void Trace(USHORT function) {
    if (!tracing)
        return;
    std::lock_guard<std::mutex> g(traceMutex);
    printf("call 0x%02X\n", function);
    fflush(stdout);
}

void PutState(pm::DeviceRequest& r, USHORT state) {
    memcpy(r.data.data(), &state, sizeof state);
}

void Wait(bool fromStdin) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    if (fromStdin) {
        std::thread([] {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            kill(getpid(), SIGTERM);
        }).detach();
    }
    int sig = 0;
    sigwait(&set, &sig);
}

} // namespace

int main(int argc, char** argv) {
    bool fromStdin = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--stdin") == 0)
            fromStdin = true;
        else if (strcmp(argv[i], "--trace") == 0)
            tracing = true;
    }
    // Signals are taken by sigwait only.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    KeyboardGuard guard;
    if (!guard.Open()) {
        fprintf(stderr, "pmkbprot: cannot open the display\n");
        return 1;
    }
    pm::DeviceServer server;
    server.AddFunction(kCategory, kQuery, 2, 2, [&](pm::DeviceRequest& r) {
        Trace(kQuery);
        PutState(r, guard.Engaged() ? kStateEngaged : kStateReady);
        return USHORT(NO_ERROR);
    });
    server.AddFunction(kCategory, kLoad, kParmBytes, 2, [&](pm::DeviceRequest& r) {
        Trace(kLoad);
        std::vector<uint8_t> codes;
        if (!CodesOf(r, codes))
            return USHORT(ERROR_INVALID_PARAMETER);
        std::lock_guard<std::mutex> g(passwordMutex);
        loaded = codes;
        return USHORT(NO_ERROR);
    });
    server.AddFunction(kCategory, kClear, kParmBytes, 2, [&](pm::DeviceRequest&) {
        Trace(kClear);
        std::lock_guard<std::mutex> g(passwordMutex);
        loaded.clear();
        return USHORT(NO_ERROR);
    });
    server.AddFunction(kCategory, kEngage, kParmBytes, 2, [&](pm::DeviceRequest& r) {
        Trace(kEngage);
        std::vector<uint8_t> codes;
        if (!CodesOf(r, codes))
            return USHORT(ERROR_INVALID_PARAMETER);
        if (codes.empty()) {
            std::lock_guard<std::mutex> g(passwordMutex);
            codes = loaded;
        }
        if (codes.empty())
            return USHORT(ERROR_INVALID_FUNCTION); // nothing to demand
        if (!guard.Engage(codes))
            return USHORT(ERROR_ACCESS_DENIED); // another client holds the keyboard
        PutState(r, kStateEngaged);
        return USHORT(NO_ERROR);
    });
    USHORT rc = server.Start("KBPROT$");
    if (rc != NO_ERROR) {
        fprintf(stderr, "pmkbprot: cannot serve KBPROT$ (error %u)\n", rc);
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    Wait(fromStdin);
    server.Stop();
    return 0;
}
