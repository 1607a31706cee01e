// Push buttons, check boxes, radio buttons, 3-state boxes and group boxes.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

#include <string_view>
#include <vector>

namespace pm::look {

struct ButtonState {
    bool pressed = false;
    bool focused = false;   // dotted emphasis around the text
    bool disabled = false;  // greyed text
    bool isDefault = false; // a heavier border
};

// Width of the outer border of a push button.
int PushButtonBorder(const ButtonState& s);
void DrawPushButton(cairo_t* cr, const Rect& r, std::string_view text, const ButtonState& s,
                    const Palette& p, const Font& font);

enum class CheckKind { CheckBox, Radio, ThreeState };

struct CheckState {
    int check = 0; // 0 off, 1 on, 2 indeterminate (3-state boxes)
    bool pressed = false;
    bool focused = false;
    bool disabled = false;
};

// The box (or circle) of a check button in r, and the rectangle of its
// text.
Rect CheckBoxRect(const Rect& r, const Metrics& m);
Rect CheckTextRect(const Rect& r, std::string_view text, const Font& font, const Metrics& m);
// background: the colour of the owner window behind the control.
void DrawCheckButton(cairo_t* cr, const Rect& r, CheckKind kind, std::string_view text,
                     const CheckState& s, Rgb background, const Palette& p, const Font& font,
                     const Metrics& m);

// A frame with its text in the top line.
// What of a group box is drawn: its frame lines and its label. The rest of
// it shows the controls it groups, which lie below it.
std::vector<Rect> GroupBoxShape(const Rect& r, std::string_view text, const Font& font);
void DrawGroupBox(cairo_t* cr, const Rect& r, std::string_view text, bool disabled, Rgb background,
                  const Palette& p, const Font& font);

} // namespace pm::look
