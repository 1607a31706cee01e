// A module DORADOVE of its own for these tests: its icon-keeping entries
// note their calls, which STAYPUTCALLS hands out ("start;stop0;...").
#include <string>

namespace {
std::string calls;
}

extern "C" {

__attribute__((visibility("default"))) void STARTSTAYPUT(void) {
    calls += "start;";
}

__attribute__((visibility("default"))) void STOPSTAYPUT(unsigned short forHookRelease) {
    calls += "stop" + std::to_string(forHookRelease) + ";";
}

__attribute__((visibility("default"))) const char* STAYPUTCALLS(void) {
    return calls.c_str();
}
}
