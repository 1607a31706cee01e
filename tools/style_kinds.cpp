// The tables of the style box.
#include "tools/style_kinds.h"

namespace {

#define HIDE                                                                                       \
    { nullptr, 0, ROLE_HIDDEN }
#define BIT(label, bit)                                                                            \
    { label, bit, ROLE_BIT }
#define HALIGN(label, value)                                                                       \
    { label, value, ROLE_HALIGN }
#define VALIGN(label, value)                                                                       \
    { label, value, ROLE_VALIGN }

const LowBox lowBoxes[KIND_COUNT][LOW_BOX_COUNT] = {
    // General: the frame styles.
    {BIT("FS_ACCELTABLE", 0x2), BIT("FS_BORDER", 0x100), BIT("FS_DBE_APPSTAT", 0x8000),
     BIT("FS_DLGBORDER", 0x80), BIT("FS_ICON", 0x1), BIT("FS_MOUSEALIGN", 0x400),
     BIT("FS_NOBYTEALIGN", 0x10), BIT("FS_NOMOVEWITHOWNER", 0x20), BIT("FS_SCREENALIGN", 0x200),
     BIT("FS_SHELLPOSITION", 0x4), BIT("FS_SIZEBORDER", 0x800), BIT("FS_SYSMODAL", 0x40),
     BIT("FS_TASKLIST", 0x8), HIDE},
    // Multi-line edit.
    {BIT("MLS_BORDER", 0x2), HIDE, HIDE, HIDE, BIT("MLS_WORDWRAP", 0x1), HIDE,
     BIT("MLS_READONLY", 0x10), BIT("MLS_IGNORETAB", 0x20), HIDE, BIT("MLS_VSCROLL", 0x4), HIDE,
     HIDE, BIT("MLS_HSCROLL", 0x8), HIDE},
    // Menu.
    {BIT("MS_TITLEBUTTON", 0x2), HIDE, HIDE, HIDE, BIT("MS_ACTIONBAR", 0x1), HIDE, HIDE, HIDE, HIDE,
     BIT("MS_VERTICALFLIP", 0x4), HIDE, HIDE, BIT("MS_ROOT (0x8)", 0x8), HIDE},
    // Scroll bar.
    {BIT("SBS_THUMBSIZE", 0x2), HIDE, HIDE, HIDE, HIDE, HIDE, HIDE, HIDE, HIDE,
     BIT("SBS_AUTOTRACK", 0x4), HIDE, HIDE, HIDE, HIDE},
    // Button.
    {HIDE, BIT("BS_HELP", 0x100), BIT("BS_NOBORDER", 0x1000), HIDE, HIDE, BIT("BS_DEFAULT", 0x400),
     HIDE, HIDE, BIT("BS_SYSCOMMAND", 0x200), HIDE, BIT("BS_NOPOINTERFOCUS", 0x800), HIDE, HIDE,
     BIT("BS_NOCURSORSELECT", 0x2000)},
    // Entry field.
    {HALIGN("ES_RIGHT", 0x2), BIT("ES_PICTUREMASK", 0x100), HIDE, BIT("ES_UNREADABLE", 0x80),
     HALIGN("ES_CENTER", 0x1), BIT("ES_DBCS", 0x2000), BIT("ES_AUTOTAB", 0x10),
     BIT("ES_READONLY", 0x20), BIT("ES_SBCS", 0x1000), BIT("ES_AUTOSCROLL", 0x4),
     HALIGN("ES_LEFT", 0x0), BIT("ES_COMMAND", 0x40), BIT("ES_MARGIN", 0x8), HIDE},
    // Static.
    {HALIGN("DT_LEFT", 0x0), HALIGN("DT_CENTER", 0x100), BIT("DT_ERASERECT", 0x8000),
     BIT("DT_EXTERNALLEADING", 0x80), HIDE, VALIGN("DT_VCENTER", 0x400),
     BIT("DT_WORDBREAK", 0x4000), VALIGN("DT_TOP", 0x0), HALIGN("DT_RIGHT", 0x200),
     BIT("DT_HALFTONE", 0x1000), VALIGN("DT_BOTTOM", 0x800), HIDE, BIT("DT_MNEMONIC", 0x2000),
     HIDE},
};

const ULONG generalBits[] = {0x20000000, 0x10000000, 0x40000000, 0x00010000,
                             0x00800000, 0x01000000, 0x00040000, 0x08000000,
                             0x04000000, 0x02000000, 0x00020000, 0x80000000};

PCSZ staticTypes[] = {"SS_TEXT",          "SS_GROUPBOX",     "SS_ICON",      "SS_BITMAP",
                      "SS_FGNDRECT",      "SS_HALFTONERECT", "SS_BKGNDRECT", "SS_FGNDFRAME",
                      "SS_HALFTONEFRAME", "SS_BKGNDFRAME",   "SS_SYSICON"};
PCSZ buttonTypes[] = {"BS_PUSHBUTTON",      "BS_CHECKBOX", "BS_AUTOCHECKBOX", "BS_RADIOBUTTON",
                      "BS_AUTORADIOBUTTON", "BS_3STATE",   "BS_AUTO3STATE",   "BS_USERBUTTON"};
PCSZ scrollBarTypes[] = {"SBS_HORZ", "SBS_VERT"};

} // namespace

USHORT KindFromDlgCode(ULONG code) {
    if (code == 0)
        return KIND_GENERAL;
    if (code & DLGC_MLE)
        return KIND_MLE;
    if (code & DLGC_MENU)
        return KIND_MENU;
    if (code & DLGC_SCROLLBAR)
        return KIND_SCROLLBAR;
    if (code & DLGC_BUTTON)
        return KIND_BUTTON;
    if (code & DLGC_ENTRYFIELD)
        return KIND_ENTRYFIELD;
    if (code & DLGC_STATIC)
        return KIND_STATIC;
    return KIND_GENERAL;
}

PCSZ KindName(USHORT kind) {
    static PCSZ names[KIND_COUNT] = {
        nullptr,          "Multi-line-edit Control", "Menu Control",  "Scrollbar Control",
        "Button Control", "Entryfield Control",      "Static Control"};
    return kind < KIND_COUNT ? names[kind] : nullptr;
}

const LowBox* LowBoxOf(USHORT kind, USHORT box) {
    if (kind >= KIND_COUNT || box < FIRST_LOW_BOX || box > LAST_LOW_BOX)
        return nullptr;
    return &lowBoxes[kind][box - FIRST_LOW_BOX];
}

ULONG GeneralBitOf(USHORT box) {
    if (box < FIRST_GENERAL_BOX || box > LAST_GENERAL_BOX)
        return 0;
    return generalBits[box - FIRST_GENERAL_BOX];
}

USHORT TypeButtonCount(USHORT kind) {
    switch (kind) {
    case KIND_STATIC: return 11;
    case KIND_BUTTON: return 8;
    case KIND_SCROLLBAR: return 2;
    default: return 0;
    }
}

PCSZ TypeButtonLabel(USHORT kind, USHORT i) {
    if (i >= TypeButtonCount(kind))
        return "";
    switch (kind) {
    case KIND_STATIC: return staticTypes[i];
    case KIND_BUTTON: return buttonTypes[i];
    default: return scrollBarTypes[i];
    }
}

ULONG TypeMask(USHORT kind) {
    return kind == KIND_SCROLLBAR ? 0x1 : TypeButtonCount(kind) ? 0x7F : 0;
}

ULONG TypeValueOf(USHORT kind, USHORT button) {
    return kind == KIND_STATIC ? ULONG(button - 35) : ULONG(button - 36);
}

USHORT TypeButtonOf(USHORT kind, ULONG value) {
    if (!TypeButtonCount(kind) || value > 11)
        return 0;
    if (kind == KIND_STATIC)
        return value == 0 ? 0 : USHORT(35 + value);
    return USHORT(36 + value);
}
