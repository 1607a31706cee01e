// The procedures of the preregistered classes ("#1" frame, "#3" button,
// "#4" menu, ...). Each control's source file registers its class at load
// time with a static PM_BUILTIN_CLASS; WinInitialize's class table takes
// them, and a class without a registered procedure keeps the default one.
#pragma once

#include "pm/pmwin.h"

namespace pm::controls {

struct Builtin {
    PFNWP proc = nullptr;
    USHORT cbWords = 8; // window words of the class (a frame's are its frame words)
    ULONG classStyle = 0;
};

// Registers the procedure of class number n ("#n"); false when one is
// registered already.
bool RegisterBuiltin(int number, const Builtin& builtin);

// The registered procedure of class number n, or null.
const Builtin* FindBuiltin(int number);

} // namespace pm::controls

#define PM_BUILTIN_CLASS_CAT2(a, b) a##b
#define PM_BUILTIN_CLASS_CAT(a, b) PM_BUILTIN_CLASS_CAT2(a, b)
// PM_BUILTIN_CLASS(4, MenuWndProc, 8, CS_SYNCPAINT) in the menu's file.
#define PM_BUILTIN_CLASS(number, proc, cbWords, classStyle)                                        \
    static const bool PM_BUILTIN_CLASS_CAT(pmBuiltinClass, __LINE__) =                             \
        ::pm::controls::RegisterBuiltin(number,                                                    \
                                        ::pm::controls::Builtin{proc, cbWords, classStyle})
