// Painting a button as the kind its style word names now: push buttons,
// check boxes, radio buttons and 3-state boxes with the look library, user
// buttons by their owner (WM_CONTROL BN_PAINT).
#include "controls/button.h"
#include "controls/control.h"
#include "gpi/look/buttons.h"
#include "gpi/look/paint.h"
#include "gpi/look/text.h"
#include "gpi/ps.h"

namespace pm::controls::button {

namespace {

USHORT UserState(ULONG style, const State& s) {
    USHORT fs = 0;
    if (s.hilite)
        fs |= BDS_HILITED;
    if (style & WS_DISABLED)
        fs |= BDS_DISABLED;
    if (style & BS_DEFAULT)
        fs |= BDS_DEFAULT;
    return fs;
}

// The owner paints a user button into the button's presentation space;
// what it leaves alone shows the colour behind the button.
void PaintUser(HWND hwnd, ULONG style, const State& s, const look::Palette& p) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    if (cairo_t* cr = gpi::ContextOf(hps)) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        look::FillRect(cr, look::Rect{0, 0, int(r.xRight), int(r.yTop)},
                       ControlBackground(hwnd, p));
        cairo_restore(cr);
    }
    USERBUTTON ub{hwnd, hps, UserState(style, s), s.paintedState};
    {
        if (State* st = Find(hwnd))
            st->paintedState = ub.fsState;
    }
    NotifyOwner(hwnd, BN_PAINT, MPFROMP(&ub));
    WinEndPaint(hps);
}

look::CheckKind CheckKindOf(ULONG kind) {
    if (IsRadio(kind))
        return look::CheckKind::Radio;
    if (kind == BS_3STATE || kind == BS_AUTO3STATE)
        return look::CheckKind::ThreeState;
    return look::CheckKind::CheckBox;
}

} // namespace

void Paint(HWND hwnd) {
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG kind = KindOf(style);
    State s = Query(hwnd);
    look::Palette p = SystemPalette();
    if (kind == BS_USERBUTTON) {
        PaintUser(hwnd, style, s, p);
        return;
    }
    char text[512];
    WinQueryWindowText(hwnd, sizeof text, text);
    bool focused = WinQueryFocus(HWND_DESKTOP, FALSE) == hwnd;
    bool disabled = (style & WS_DISABLED) != 0;
    const look::Font& font = look::Font::System();
    PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::Rect all{0, 0, cx, cy};
        if (IsRadio(kind) || IsCheck(kind)) {
            look::CheckState cs{s.check, s.hilite, focused, disabled};
            look::DrawCheckButton(cr, all, CheckKindOf(kind), text, cs, ControlBackground(hwnd, p),
                                  p, font, look::SystemMetrics(font));
            return;
        }
        // Push buttons, and the kinds without a meaning of their own.
        if (style & BS_NOBORDER) {
            look::FillRect(cr, all, p.buttonMiddle);
            look::Rgb fg = disabled ? p.disabledText : p.windowText;
            look::DrawText(cr, font, text, all.Offset(s.hilite ? 1 : 0, s.hilite ? 1 : 0),
                           look::kDtCenter | look::kDtVCenter | look::kDtMnemonic,
                           look::TextColors{fg, p.buttonMiddle, fg});
            return;
        }
        look::ButtonState bs{s.hilite, focused, disabled, (style & BS_DEFAULT) != 0};
        look::DrawPushButton(cr, all, text, bs, p, font);
    });
}

} // namespace pm::controls::button
