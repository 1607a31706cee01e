// The combo box: an entry field row on top, a button with a down arrow at
// its right for the drop-down kinds, and for the simple kind the list
// below the field. The field and the list are windows of their own; this
// lays them out and draws what lies around them.
#pragma once

#include "gpi/look/font.h"
#include "gpi/look/geometry.h"
#include "gpi/look/metrics.h"
#include "gpi/look/palette.h"
#include "x11/lazycairo.h"

namespace pm::look {

enum class ComboKind { Simple, DropDown, DropDownList };

struct ComboLayout {
    Rect field;
    Rect button; // empty for the simple kind
    Rect list;   // the simple kind's list; empty for the others
};

// The height of the field row: one line of text in a field's border.
int ComboFieldHeight(const Font& font);
ComboLayout LayoutComboBox(const Rect& r, ComboKind kind, const Font& font, const Metrics& m);
void DrawComboBox(cairo_t* cr, const Rect& r, ComboKind kind, bool buttonPressed, bool disabled,
                  const Palette& p, const Font& font, const Metrics& m);

} // namespace pm::look
