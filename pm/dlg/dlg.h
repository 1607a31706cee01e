// Inside the dialog manager: what it remembers of each dialog of this
// process, and how it looks at the controls of a dialog.
#pragma once

#include "pm/pmdlg.h"

#include <functional>
#include <string>
#include <vector>

namespace pm::dlg {

// In QWS_FLAGS of a dialog: WinDismissDlg was called.
inline constexpr USHORT kFlagDismissed = 0x0010;

// A dialog of this process beside its frame words.
struct DialogInfo {
    HWND defaultButton = 0; // the template's default push button
    int modalDepth = 0;     // WinProcessDlg loops running on it
    bool dismissed = false;
    USHORT result = 0;
};

// Records a dialog when it is made and forgets it when it goes.
void Remember(HWND dlg, const DialogInfo& info);
void Forget(HWND dlg);
// A copy of the record; false for windows that are no dialog of ours.
bool Recall(HWND dlg, DialogInfo& out);
// Changes the record under the lock; false when there is none.
bool Update(HWND dlg, const std::function<void(DialogInfo&)>& change);

// The frame class procedure a dialog falls back on.
MRESULT FrameDefault(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// The dialog's controls in z-order (top first), which is the tab order;
// the frame controls are not among them.
std::vector<HWND> ItemsOf(HWND dlg);
// The direct child of dlg that hwnd is or lies in, or 0.
HWND ItemOf(HWND dlg, HWND hwnd);

// What a control is to the dialog manager: its WM_QUERYDLGCODE answer. A
// preregistered control that does not answer yet is judged by its class
// and style, and then the manager acts for it (clicks, mnemonics).
struct Control {
    USHORT code = 0;
    bool answered = false; // the control itself answered WM_QUERYDLGCODE
    std::string cls;
    ULONG style = 0;
};
Control Describe(HWND hwnd);
bool IsPushButton(const Control& c);
bool CanFocus(HWND hwnd); // visible and enabled

// Clicks a button as the user would: push buttons send their command,
// other buttons change their state and tell their owner.
void Click(HWND dlg, HWND button, const Control& c);
// Whether a control's mnemonic is this character.
bool MatchesMnemonic(HWND hwnd, const Control& c, USHORT chr);

// Moves the focus to a control as the dialog's keys do: the default
// emphasis follows push buttons, entry fields reached by Tab select all.
void FocusItem(HWND dlg, HWND item, bool byTab);
// Gives the default emphasis to the push button with the focus, or back
// to the template's default button.
void UpdateDefaultEmphasis(HWND dlg, HWND focus);

// Paints the dialog's face and border; false when the frame paints it
// (minimized).
bool PaintDialog(HWND dlg);

// The keys of WinDefDlgProc; true when the key was the dialog's.
bool DialogKey(HWND dlg, MPARAM mp1, MPARAM mp2);

// Makes a dialog from a template; the frame's controls come from module
// hmod with id idRes (FCF_MENU).
HWND CreateDialog(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATE* t, PVOID params,
                  HMODULE hmod, USHORT idRes);

} // namespace pm::dlg
