// What the style box's boxes stand for in each kind of window: the low
// word's boxes 10 to 23, the type radio buttons 36 to 46 and the general
// styles of boxes 24 to 35.
#pragma once

#include "pm/pm.h"

enum WindowKind {
    KIND_GENERAL,
    KIND_MLE,
    KIND_MENU,
    KIND_SCROLLBAR,
    KIND_BUTTON,
    KIND_ENTRYFIELD,
    KIND_STATIC,
    KIND_COUNT
};

#define FIRST_LOW_BOX 10
#define LAST_LOW_BOX 23
#define FIRST_GENERAL_BOX 24
#define LAST_GENERAL_BOX 35
#define FIRST_TYPE_BUTTON 36
#define LAST_TYPE_BUTTON 46
#define LOW_BOX_COUNT (LAST_LOW_BOX - FIRST_LOW_BOX + 1)

// What one low-word box is in a kind.
enum LowRole {
    ROLE_HIDDEN,
    ROLE_BIT,    // toggles bit
    ROLE_HALIGN, // one of a horizontal alignment group: its value is bit
    ROLE_VALIGN, // one of a vertical alignment group (statics)
};

typedef struct _LOWBOX {
    PCSZ label;
    ULONG bit;
    USHORT role;
} LowBox;

// The kind of a window by its WM_QUERYDLGCODE answer.
USHORT KindFromDlgCode(ULONG code);
// "Multi-line-edit Control" and so on; null for general windows.
PCSZ KindName(USHORT kind);
// Box n (10 to 23) of a kind.
const LowBox* LowBoxOf(USHORT kind, USHORT box);
// The bit of general box n (24 to 35).
ULONG GeneralBitOf(USHORT box);
// The number of type radio buttons of a kind (0 when it has none), the
// label of the i-th and the mask of its type bits.
USHORT TypeButtonCount(USHORT kind);
PCSZ TypeButtonLabel(USHORT kind, USHORT i);
ULONG TypeMask(USHORT kind);
// The type value that radio button n stands for.
ULONG TypeValueOf(USHORT kind, USHORT button);
// The radio button of a type value, 0 when none.
USHORT TypeButtonOf(USHORT kind, ULONG value);
