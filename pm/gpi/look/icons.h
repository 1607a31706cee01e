// The message-box icons, 32 by 32 pixels, drawn.
#pragma once

#include "gpi/look/geometry.h"
#include "x11/lazycairo.h"

namespace pm::look {

enum class MessageIcon { Information, Question, Warning, Error };

inline constexpr int kMessageIconSize = 32;

// Draws the icon with its top left corner at `at`.
void DrawMessageIcon(cairo_t* cr, Point at, MessageIcon icon);

} // namespace pm::look
