// Dialogs from templates, the dialog manager, message boxes and the
// message and string tables of a module's resources.
#pragma once

#include "pm/pmctl.h"
#include "pm/pmwin.h"

PM_API_BEGIN

// Standard dialog item ids.
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

// One window of a dialog template. Positions and sizes are dialog units:
// a quarter of the system font's average character width across, an eighth
// of its height up. The dialog's own item (the first) is placed in its
// parent; the controls are placed in the dialog window, origin at its
// lower left corner.
typedef struct _DLGTITEM {
    PCSZ pszClass; // a class name, or WC_FRAME ... WC_MLE
    PCSZ pszText;  // may be null
    ULONG flStyle; // WS_*, and the class's own style bits
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    USHORT id;
    ULONG flCreateFlags; // the dialog's FCF_* frame controls
    PVOID pCtlData;      // control data, may be null
} DLGTITEM, *PDLGTITEM;

// A dialog template (resource type RT_DIALOG): the dialog window first,
// then its controls in z-order and tab order.
typedef struct _DLGTEMPLATE {
    USHORT cItems;
    const DLGTITEM* adlgti;
} DLGTEMPLATE, *PDLGTEMPLATE;

// The dialog procedure of a dialog without one of its own.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// A dialog from a template; it gets WM_INITDLG with pCreateParams in mp2
// before it is shown.
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DLGTEMPLATE* pdlgt,
                  PVOID pCreateParams);
// A modeless dialog from template idDlg of module hmod (0: the program).
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                PVOID pCreateParams);
// Runs a dialog modally: its owner is disabled, a message loop runs until
// WinDismissDlg; returns the dismiss value.
USHORT WinProcessDlg(HWND hwndDlg);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow; DID_ERROR when the
// template is missing.
USHORT WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg,
                 PVOID pCreateParams);
// Hides the dialog, enables its owner and ends WinProcessDlg with usResult.
BOOL WinDismissDlg(HWND hwndDlg, USHORT usResult);

MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
SHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer);
BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText);
// The item's text as a decimal number; FALSE when it is not one.
BOOL WinQueryDlgItemShort(HWND hwndDlg, USHORT idItem, PSHORT pResult, BOOL fSigned);
BOOL WinSetDlgItemShort(HWND hwndDlg, USHORT idItem, USHORT usValue, BOOL fSigned);

// WinEnumDlgItem.
#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7
HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, USHORT code, BOOL fLock);

// Converts points between dialog units and window pixels (fCalcWindowCoords:
// dialog units to pixels).
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, USHORT cwpt, BOOL fCalcWindowCoords);

// Message boxes.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008

#define MB_NOICON 0x0000
#define MB_CUANOTIFICATION 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_CUAWARNING 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_CUACRITICAL 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_CUAWARNING
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_CUACRITICAL
#define MB_ERROR MB_CRITICAL

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200

#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// Shows a message box and waits for the answer: an MBID_* value, MBID_ERROR
// when it cannot be shown. Lines break at "\r", "\n" and "\r\n", and long
// lines wrap.
USHORT WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                     USHORT idWindow, USHORT flStyle);

// A message table (resource type RT_MESSAGE) and a string table (RT_STRING)
// are arrays of these, in any order.
typedef struct _PMTEXTENTRY {
    USHORT id;
    PCSZ pszText;
} PMTEXTENTRY, *PPMTEXTENTRY;

// Copies text idMessage of the message table of module hmod (0: the
// program) into pchBuffer, truncated to cchBufferMax - 1 characters and
// ended by a zero; the length copied. A number without a text copies the
// empty text and returns 0.
SHORT WinLoadMessage(HAB hab, HMODULE hmod, USHORT idMessage, SHORT cchBufferMax, PSZ pchBuffer);
SHORT WinLoadString(HAB hab, HMODULE hmod, USHORT idString, SHORT cchBufferMax, PSZ pchBuffer);

PM_API_END
