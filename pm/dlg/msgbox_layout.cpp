// The message box's buttons by style and its layout: the text wraps at a
// readable width of at most two thirds of the screen, the height follows,
// the buttons stand centred in a row below.
#include "dlg/msgbox.h"

#include "gpi/look/font.h"
#include "gpi/look/text.h"

#include <algorithm>

namespace pm::dlg::msgbox {

namespace {

constexpr Button kOk{"OK", MBID_OK};
constexpr Button kCancel{"Cancel", MBID_CANCEL};
constexpr Button kRetry{"~Retry", MBID_RETRY};
constexpr Button kAbort{"~Abort", MBID_ABORT};
constexpr Button kIgnore{"~Ignore", MBID_IGNORE};
constexpr Button kYes{"~Yes", MBID_YES};
constexpr Button kNo{"~No", MBID_NO};
constexpr Button kEnter{"Enter", MBID_ENTER};
constexpr Button kHelp{"Help", MBID_HELP};

// Widest line in average characters before the text wraps.
constexpr int kReadableChars = 64;

} // namespace

std::vector<Button> ButtonsOf(USHORT flStyle) {
    std::vector<Button> b;
    switch (flStyle & 0x000F) {
    case MB_OKCANCEL: b = {kOk, kCancel}; break;
    case MB_RETRYCANCEL: b = {kRetry, kCancel}; break;
    case MB_ABORTRETRYIGNORE: b = {kAbort, kRetry, kIgnore}; break;
    case MB_YESNO: b = {kYes, kNo}; break;
    case MB_YESNOCANCEL: b = {kYes, kNo, kCancel}; break;
    case MB_CANCEL: b = {kCancel}; break;
    case MB_ENTER: b = {kEnter}; break;
    case MB_ENTERCANCEL: b = {kEnter, kCancel}; break;
    default: b = {kOk}; break;
    }
    if (flStyle & MB_HELP)
        b.push_back(kHelp);
    return b;
}

size_t DefaultIndexOf(USHORT flStyle, size_t count) {
    size_t i = (flStyle & MB_DEFBUTTON3) == MB_DEFBUTTON3 ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
    return count ? std::min(i, count - 1) : 0;
}

std::optional<look::MessageIcon> IconOf(USHORT flStyle) {
    switch (flStyle & 0x00F0) {
    case MB_ICONQUESTION: return look::MessageIcon::Question;
    case MB_ICONEXCLAMATION: return look::MessageIcon::Warning;
    case MB_ICONASTERISK: return look::MessageIcon::Information;
    case MB_ICONHAND: return look::MessageIcon::Error;
    default: return std::nullopt;
    }
}

Layout LayoutBox(const std::string& text, const std::string& caption,
                 const std::vector<Button>& buttons, bool hasIcon, int screenCx) {
    const look::Font& font = look::Font::System();
    const look::DialogBase base = font.DlgBase();
    const int border = int(WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME));
    const int borderCy = int(WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME));
    const int title = int(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    const int mx = base.ToPixelsX(6), my = base.ToPixelsY(5);
    const int iconCx = hasIcon ? look::kMessageIconSize : 0;
    const int iconGap = hasIcon ? mx : 0;

    // The text: as wide as its widest line, but no wider than reads well
    // nor than two thirds of the screen allow.
    const int maxBox = screenCx * 2 / 3;
    const int maxText =
        std::max(base.charWidth * 8, maxBox - 2 * border - 2 * mx - iconCx - iconGap);
    const int readable = std::min(maxText, base.charWidth * kReadableChars);
    look::TextBlock natural = look::MeasureTextBlock(font, text, 1 << 20, 0);
    int textCx = std::max(1, std::min(natural.width, readable));
    look::TextBlock wrapped = look::MeasureTextBlock(font, text, textCx, kTextFlags);
    textCx = std::max(textCx, wrapped.width);
    const int textCy = std::max(wrapped.height, font.Metrics().height);

    // The buttons: one width for all, wide enough for the longest text.
    int buttonCx = base.ToPixelsX(40);
    for (const Button& b : buttons)
        buttonCx = std::max(buttonCx,
                            look::TextWidth(font, b.text, look::kDtMnemonic) + base.ToPixelsX(12));
    const int buttonCy = base.ToPixelsY(14);
    const int buttonGap = base.ToPixelsX(6);
    const int row = int(buttons.size()) * buttonCx + int(buttons.size() - 1) * buttonGap;

    const int bodyCy = std::max(iconCx ? look::kMessageIconSize : 0, textCy);
    const int captionCx = look::TextWidth(font, caption) + 2 * title + base.charWidth * 4;
    int inner = std::max({iconCx + iconGap + textCx, row, captionCx - 2 * border});
    inner = std::min(inner, std::max(maxBox - 2 * border - 2 * mx, row));

    Layout l;
    l.cx = inner + 2 * mx + 2 * border;
    l.cy = borderCy + title + my + bodyCy + my + buttonCy + my + borderCy;
    l.body = look::Rect{border + mx, borderCy + title + my, inner, bodyCy};
    l.icon =
        hasIcon ? look::Rect{0, 0, look::kMessageIconSize, look::kMessageIconSize} : look::Rect{};
    // A single line of text stands level with the middle of the icon.
    int textY = hasIcon && textCy < look::kMessageIconSize ? (bodyCy - textCy) / 2 : 0;
    l.text =
        look::Rect{iconCx + iconGap, textY, std::min(textCx, inner - iconCx - iconGap), textCy};
    int x = border + (l.cx - 2 * border - row) / 2;
    const int y = l.cy - borderCy - my - buttonCy;
    for (size_t i = 0; i < buttons.size(); ++i) {
        l.buttons.push_back(look::Rect{x, y, buttonCx, buttonCy});
        x += buttonCx + buttonGap;
    }
    return l;
}

} // namespace pm::dlg::msgbox
