// One picture of every button and static kind in a host window, written to
// the build directory for a person to look at.
#include "ctltest.h"
#include "resources.h"

#include <cairo.h>

using namespace ctltest;

namespace {

MRESULT SheetOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
        auto* ub = static_cast<USERBUTTON*>(PVOIDFROMMP(mp2));
        RECTL r{};
        WinQueryWindowRect(ub->hwnd, &r);
        WinFillRect(ub->hps, &r, CLR_CYAN);
        RECTL inner{r.xLeft + 4, r.yBottom + 4, r.xRight - 4, r.yTop - 4};
        WinFillRect(ub->hps, &inner, CLR_DARKBLUE);
        return MRFROMSHORT(TRUE);
    }
    return InputProc(hwnd, msg, mp1, mp2);
}

} // namespace

class Sheet : public CtlTest {};

TEST_F(Sheet, EveryKindInOnePicture) {
    ASSERT_TRUE(WinRegisterClass(hab, "SheetOwner", SheetOwnerProc, 0, 8));
    HWND sheet = WinCreateWindow(HWND_DESKTOP, "SheetOwner", "", WS_VISIBLE, 40, 40, 660, 440, 0,
                                 HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(sheet, 0u);
    struct Item {
        PCSZ cls;
        const char* text;
        ULONG style;
        int x, y, cx, cy;
        USHORT check = 0;
        bool hilite = false;
    };
    const int top = 400;
    const Item items[] = {
        // Buttons, first column.
        {WC_BUTTON, "~Push", BS_PUSHBUTTON, 10, top - 10, 100, 28},
        {WC_BUTTON, "~Default", BS_PUSHBUTTON | BS_DEFAULT, 10, top - 50, 100, 28},
        {WC_BUTTON, "Pressed", BS_PUSHBUTTON, 10, top - 90, 100, 28, 0, true},
        {WC_BUTTON, "Disabled", BS_PUSHBUTTON | WS_DISABLED, 10, top - 130, 100, 28},
        {WC_BUTTON, "No border", BS_PUSHBUTTON | BS_NOBORDER, 10, top - 170, 100, 28},
        {WC_BUTTON, "Focused", BS_PUSHBUTTON, 10, top - 210, 100, 28},
        {WC_BUTTON, "User", BS_USERBUTTON, 10, top - 250, 100, 28},
        // Check buttons, second column.
        {WC_BUTTON, "~Check box", BS_CHECKBOX, 130, top - 10, 150, 24},
        {WC_BUTTON, "Auto checked", BS_AUTOCHECKBOX, 130, top - 40, 150, 24, 1},
        {WC_BUTTON, "3-state half", BS_3STATE, 130, top - 70, 150, 24, 2},
        {WC_BUTTON, "Auto 3-state on", BS_AUTO3STATE, 130, top - 100, 150, 24, 1},
        {WC_BUTTON, "~Radio", BS_RADIOBUTTON | WS_GROUP, 130, top - 130, 150, 24},
        {WC_BUTTON, "Auto radio on", BS_AUTORADIOBUTTON, 130, top - 160, 150, 24, 1},
        {WC_BUTTON, "Pressed check", BS_AUTOCHECKBOX | WS_GROUP, 130, top - 190, 150, 24, 0, true},
        {WC_BUTTON, "Disabled check", BS_AUTOCHECKBOX | WS_DISABLED, 130, top - 220, 150, 24, 1},
        // Statics, third and fourth columns.
        {WC_STATIC, "Left top", SS_TEXT | DT_LEFT | DT_TOP, 300, top - 30, 150, 40},
        {WC_STATIC, "Centre middle", SS_TEXT | DT_CENTER | DT_VCENTER, 300, top - 75, 150, 40},
        {WC_STATIC, "Right bottom", SS_TEXT | DT_RIGHT | DT_BOTTOM, 300, top - 120, 150, 40},
        {WC_STATIC, "Word break makes lines of a long text", SS_TEXT | DT_WORDBREAK, 300, top - 175,
         150, 50},
        {WC_STATIC, "~Mnemonic, halftone", SS_TEXT | DT_MNEMONIC | DT_HALFTONE, 300, top - 235, 150,
         20},
        {WC_STATIC, "~Group box", SS_GROUPBOX, 300, top - 270, 150, 90},
        {WC_STATIC, "#21", SS_ICON, 470, top - 40, 40, 40},
        {WC_STATIC, "#14", SS_SYSICON, 520, top - 40, 40, 40},
        {WC_STATIC, "#13", SS_SYSICON, 570, top - 40, 40, 40},
        {WC_STATIC, "#30", SS_BITMAP, 470, top - 90, 40, 40},
        {WC_STATIC, "#31", SS_BITMAP, 520, top - 90, 40, 40},
        {WC_STATIC, "", SS_FGNDRECT, 470, top - 140, 40, 40},
        {WC_STATIC, "", SS_HALFTONERECT, 520, top - 140, 40, 40},
        {WC_STATIC, "", SS_BKGNDRECT, 570, top - 140, 40, 40},
        {WC_STATIC, "", SS_FGNDFRAME, 470, top - 190, 40, 40},
        {WC_STATIC, "", SS_HALFTONEFRAME, 520, top - 190, 40, 40},
        {WC_STATIC, "", SS_BKGNDFRAME, 570, top - 190, 40, 40},
    };
    HWND focused = 0;
    for (const Item& it : items) {
        HWND w = WinCreateWindow(sheet, it.cls, it.text, WS_VISIBLE | it.style, SHORT(it.x),
                                 SHORT(it.y - it.cy), SHORT(it.cx), SHORT(it.cy), sheet,
                                 HWND_BOTTOM, 1, nullptr, nullptr);
        ASSERT_NE(w, 0u) << it.text;
        if (it.check)
            WinSendMsg(w, BM_SETCHECK, MPFROMSHORT(it.check), nullptr);
        if (it.hilite)
            WinSendMsg(w, BM_SETHILITE, MPFROMSHORT(TRUE), nullptr);
        if (std::string(it.text) == "Focused")
            focused = w;
    }
    // Inside the group box.
    WinCreateWindow(sheet, WC_BUTTON, "In the group", WS_VISIBLE | BS_AUTORADIOBUTTON, 310,
                    top - 330, 130, 24, sheet, HWND_TOP, 1, nullptr, nullptr);
    // The sheet's own face, behind everything.
    ASSERT_NE(WinCreateWindow(sheet, WC_STATIC, "", WS_VISIBLE | SS_BKGNDRECT, 0, 0, 660, 440,
                              sheet, HWND_BOTTOM, 1, nullptr, nullptr),
              0u);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, focused));
    // Painted when two pictures in a row are the same and the push button
    // shows its face.
    Shot last;
    ASSERT_TRUE(PumpUntil([&] {
        Shot now = Shot::Of(sheet);
        bool same = now.Ok() && last.Ok() && now.Count(0) == last.Count(0) &&
                    now.Other(0xFFFFFFFF).cx == last.Other(0xFFFFFFFF).cx &&
                    now.At(60, 54) == SysColour(SYSCLR_BUTTONMIDDLE);
        last = std::move(now);
        return same;
    }));
    ASSERT_TRUE(Settle());
    Shot shot = Shot::Of(sheet);
    ASSERT_TRUE(shot.WritePng(CTL_BUTTONS_SHEET));
    cairo_surface_t* png = cairo_image_surface_create_from_png(CTL_BUTTONS_SHEET);
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 660);
    EXPECT_EQ(cairo_image_surface_get_height(png), 440);
    cairo_surface_destroy(png);
}
