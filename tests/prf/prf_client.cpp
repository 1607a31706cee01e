// A second process on the profile, for the profile tests.
//   prf_client write APP KEY TEXT      WinWriteProfileString; exit 0 or 1
//   prf_client read APP KEY            prints the text; exit 1 when missing
//   prf_client keys APP PREFIX N       writes keys PREFIX0..PREFIX<N-1>, the
//                                      value of each its number as text
//   prf_client churn                   rewrites the profile without end:
//                                      a 4-byte counter and large values
#include "pm/pm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

PSZ Str(std::string& s) {
    return s.data();
}

int Churn() {
    std::string app = "Churn", counterKey = "counter";
    uint32_t counter = 0;
    USHORT cb = sizeof counter;
    WinQueryProfileData(0, Str(app), Str(counterKey), &counter, &cb);
    std::vector<uint8_t> big(60000);
    for (uint32_t round = 0;; ++round) {
        ++counter;
        // Large values in a few keys make every write take a while, so that
        // a kill lands in the middle of one.
        std::string key = "big" + std::to_string(round % 4);
        size_t len = 30000 + (round * 7919u) % 30000u;
        std::memset(big.data(), int(counter & 0xFF), len);
        if (!WinWriteProfileData(0, Str(app), Str(counterKey), &counter, sizeof counter))
            return 1;
        if (!WinWriteProfileData(0, Str(app), Str(key), big.data(), USHORT(len)))
            return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 4 && a[0] == "write")
        return WinWriteProfileString(0, Str(a[1]), Str(a[2]), Str(a[3])) ? 0 : 1;
    if (a.size() == 3 && a[0] == "read") {
        char buf[512];
        std::string def = "<missing>";
        WinQueryProfileString(0, Str(a[1]), Str(a[2]), Str(def), buf, sizeof buf);
        std::printf("%s\n", buf);
        return def == buf ? 1 : 0;
    }
    if (a.size() == 4 && a[0] == "keys") {
        int n = std::stoi(a[3]);
        for (int i = 0; i < n; ++i) {
            std::string key = a[2] + std::to_string(i), value = std::to_string(i);
            if (!WinWriteProfileString(0, Str(a[1]), Str(key), Str(value)))
                return 1;
        }
        return 0;
    }
    if (a.size() == 1 && a[0] == "churn")
        return Churn();
    std::fprintf(stderr, "usage: prf_client write|read|keys|churn ...\n");
    return 2;
}
