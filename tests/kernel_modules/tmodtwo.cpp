// A second test module, built as lib<name>.so. Its constructor asks the
// module table while the module is being loaded.
#include "pm/pm.h"

namespace {
int ctorResult = -1;

struct AskOnLoad {
    AskOnLoad() {
        HMODULE h = 0;
        char name[] = "TMODTWO";
        ctorResult = DosGetModHandle(name, &h);
    }
} askOnLoad;
} // namespace

extern "C" int TWOPROC() {
    return 2;
}

extern "C" int CTORRESULT() {
    return ctorResult;
}
