// Dialogs from templates: the frame, its controls in dialog units, the
// dialog procedure, WM_INITDLG and the first focus; dialog units.
#include "controls/frame.h"
#include "dlg/dlg.h"

#include "gpi/look/font.h"
#include "kernel/apiscope.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/resource.h"

namespace pm::dlg {

namespace {

look::DialogBase Base() {
    return look::Font::System().DlgBase();
}

} // namespace

HWND CreateDialog(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* t, PVOID params,
                  HMODULE hmod, USHORT idRes) {
    if (!t || t->cItems == 0 || !t->adlgti) {
        win::SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!parent)
        parent = HWND_DESKTOP;
    const look::DialogBase base = Base();
    const DLGTITEM& d = t->adlgti[0];
    const ULONG fcf = d.flCreateFlags;
    FRAMECDATA fc{USHORT(sizeof(FRAMECDATA)), fcf, hmod, idRes};
    // Made hidden: shown after WM_INITDLG.
    const ULONG style = (d.flStyle & ~WS_VISIBLE) | controls::FrameStyleOf(fcf);
    HWND dlg = WinCreateWindow(parent, d.pszClass ? d.pszClass : WC_FRAME, d.pszText, style,
                               SHORT(base.ToPixelsX(d.x)), SHORT(base.ToPixelsY(d.y)),
                               SHORT(base.ToPixelsX(d.cx)), SHORT(base.ToPixelsY(d.cy)), owner,
                               HWND_TOP, d.id, &fc, nullptr);
    if (!dlg)
        return 0;
    pm::win::SetDialogKind(dlg, false);
    Remember(dlg, DialogInfo{});
    WinSubclassWindow(dlg, proc ? proc : WinDefDlgProc);
    HWND defaultButton = 0;
    for (USHORT i = 1; i < t->cItems; ++i) {
        const DLGTITEM& c = t->adlgti[i];
        HWND h = WinCreateWindow(dlg, c.pszClass, c.pszText, c.flStyle, SHORT(base.ToPixelsX(c.x)),
                                 SHORT(base.ToPixelsY(c.y)), SHORT(base.ToPixelsX(c.cx)),
                                 SHORT(base.ToPixelsY(c.cy)), dlg, HWND_BOTTOM, c.id, c.pCtlData,
                                 nullptr);
        if (!h) {
            ULONG err = WinGetLastError(0);
            WinDestroyWindow(dlg);
            Forget(dlg);
            win::SetError(err ? err : ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (!defaultButton) {
            Control k = Describe(h);
            if (IsPushButton(k) && (k.code & DLGC_DEFAULT))
                defaultButton = h;
        }
    }
    Update(dlg, [defaultButton](DialogInfo& i) { i.defaultButton = defaultButton; });
    HWND first = WinEnumDlgItem(dlg, 0, EDI_FIRSTTABITEM, FALSE);
    bool focusSet = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), params) != nullptr;
    if (!WinIsWindow(0, dlg))
        return 0; // the dialog procedure destroyed it
    if (!focusSet && first) {
        first = WinEnumDlgItem(dlg, 0, EDI_FIRSTTABITEM, FALSE);
        if (first)
            FocusItem(dlg, first, true);
    }
    if (d.flStyle & WS_VISIBLE)
        WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    return dlg;
}

} // namespace pm::dlg

using namespace pm::dlg;

HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams) try {
    pm::ApiScope scope;
    USHORT id = pdlgt && pdlgt->cItems && pdlgt->adlgti ? pdlgt->adlgti[0].id : 0;
    return CreateDialog(hwndParent, hwndOwner, pfnDlgProc, pdlgt, pCreateParams, 0, id);
}
PM_API_CATCH(0)

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                PVOID pCreateParams) try {
    pm::ApiScope scope;
    const PMRESOURCE* r = pm::win::FindResource(hmod, RT_DIALOG, idDlg);
    if (!r || !r->data) {
        pm::win::SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CreateDialog(hwndParent, hwndOwner, pfnDlgProc, static_cast<const DLGTEMPLATE*>(r->data),
                        pCreateParams, hmod, idDlg);
}
PM_API_CATCH(0)

BOOL WinMapDlgPoints(HWND, PPOINTL prgwptl, USHORT cwpt, BOOL fCalcWindowCoords) try {
    pm::ApiScope scope;
    if (!prgwptl && cwpt)
        return FALSE;
    const pm::look::DialogBase base = pm::look::Font::System().DlgBase();
    if (base.charWidth <= 0 || base.charHeight <= 0)
        return FALSE;
    for (USHORT i = 0; i < cwpt; ++i) {
        POINTL& p = prgwptl[i];
        if (fCalcWindowCoords) {
            p.x = base.ToPixelsX(int(p.x));
            p.y = base.ToPixelsY(int(p.y));
        } else {
            p.x = p.x * 4 / base.charWidth;
            p.y = p.y * 8 / base.charHeight;
        }
    }
    return TRUE;
}
PM_API_CATCH(FALSE)
