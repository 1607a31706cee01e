// libvterm does the emulation; this side keeps the changed cells and the
// cursor, and reads the cells back as colours and characters.
#include "terminal.h"

#include <algorithm>
#include <vterm.h>

namespace {

constexpr uint32_t kForeground = 0xC0C0C0;
constexpr uint32_t kBackground = 0x000000;

uint32_t Pack(const VTermColor& c) {
    return (uint32_t(c.rgb.red) << 16) | (uint32_t(c.rgb.green) << 8) | c.rgb.blue;
}

} // namespace

struct Terminal::Callbacks {
    static int damage(VTermRect r, void* user) {
        static_cast<Terminal*>(user)->Damage(r.start_row, r.end_row, r.start_col, r.end_col);
        return 1;
    }
    static int movecursor(VTermPos pos, VTermPos old, int visible, void* user) {
        auto* t = static_cast<Terminal*>(user);
        t->Damage(old.row, old.row + 1, old.col, old.col + 1);
        t->Damage(pos.row, pos.row + 1, pos.col, pos.col + 1);
        t->cursorRow_ = pos.row;
        t->cursorCol_ = pos.col;
        t->cursorVisible_ = visible != 0;
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* t = static_cast<Terminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            t->cursorVisible_ = val->boolean != 0;
            t->Damage(t->cursorRow_, t->cursorRow_ + 1, t->cursorCol_, t->cursorCol_ + 1);
        }
        // The title stays the session's: programs of the desktop find the
        // window by it.
        return 1;
    }
    static int bell(void* user) {
        static_cast<Terminal*>(user)->bell_ = true;
        return 1;
    }
    static void output(const char* s, size_t len, void* user) {
        static_cast<Terminal*>(user)->writer_(s, len);
    }
};

Terminal::Terminal(int rows, int cols, Writer writer)
    : writer_(std::move(writer)), rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &Callbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {
        &Callbacks::damage,
        nullptr,
        &Callbacks::movecursor,
        &Callbacks::settermprop,
        &Callbacks::bell,
        nullptr,
        nullptr,
        nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    VTermState* state = vterm_obtain_state(vt_);
    VTermColor fg, bg;
    vterm_color_rgb(&fg, kForeground >> 16, (kForeground >> 8) & 0xFF, kForeground & 0xFF);
    vterm_color_rgb(&bg, kBackground >> 16, (kBackground >> 8) & 0xFF, kBackground & 0xFF);
    vterm_state_set_default_colors(state, &fg, &bg);
    vterm_state_set_bold_highbright(state, 1);
    vterm_screen_reset(screen_, 1);
}

Terminal::~Terminal() {
    vterm_free(vt_);
}

void Terminal::Damage(int row0, int row1, int col0, int col1) {
    row0 = std::clamp(row0, 0, rows_);
    row1 = std::clamp(row1, 0, rows_);
    col0 = std::clamp(col0, 0, cols_);
    col1 = std::clamp(col1, 0, cols_);
    if (row0 >= row1 || col0 >= col1)
        return;
    if (!damaged_) {
        damage_ = Span{row0, row1, col0, col1};
        damaged_ = true;
        return;
    }
    damage_.row0 = std::min(damage_.row0, row0);
    damage_.row1 = std::max(damage_.row1, row1);
    damage_.col0 = std::min(damage_.col0, col0);
    damage_.col1 = std::max(damage_.col1, col1);
}

void Terminal::Feed(const std::string& bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void Terminal::Resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_)
        return;
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
    Damage(0, rows_, 0, cols_);
}

void Terminal::Reset() {
    vterm_screen_reset(screen_, 1);
    Damage(0, rows_, 0, cols_);
}

bool Terminal::TakeDamage(Span& span) {
    if (!damaged_)
        return false;
    span = damage_;
    damaged_ = false;
    return true;
}

bool Terminal::TakeBell() {
    bool b = bell_;
    bell_ = false;
    return b;
}

uint32_t Terminal::DefaultBackground() const {
    return kBackground;
}

Terminal::Cell Terminal::CellAt(int row, int col) const {
    Cell out;
    out.fg = kForeground;
    out.bg = kBackground;
    VTermScreenCell c;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &c))
        return out;
    // The right half of a wide character holds the mark -1.
    const bool half = c.chars[0] == uint32_t(-1);
    out.ch = half ? 0 : c.chars[0];
    out.width = half ? 0 : c.width;
    VTermColor fg = c.fg, bg = c.bg;
    vterm_screen_convert_color_to_rgb(screen_, &fg);
    vterm_screen_convert_color_to_rgb(screen_, &bg);
    out.fg = Pack(fg);
    out.bg = Pack(bg);
    if (c.attrs.reverse)
        std::swap(out.fg, out.bg);
    out.bold = c.attrs.bold;
    out.underline = c.attrs.underline != 0;
    return out;
}

void Terminal::KeyChar(char32_t ch, int mods) {
    vterm_keyboard_unichar(vt_, uint32_t(ch), VTermModifier(mods));
}

void Terminal::KeyNamed(Key key, int mods, int function) {
    VTermKey k = VTERM_KEY_NONE;
    switch (key) {
    case Key::Up: k = VTERM_KEY_UP; break;
    case Key::Down: k = VTERM_KEY_DOWN; break;
    case Key::Left: k = VTERM_KEY_LEFT; break;
    case Key::Right: k = VTERM_KEY_RIGHT; break;
    case Key::Home: k = VTERM_KEY_HOME; break;
    case Key::End: k = VTERM_KEY_END; break;
    case Key::PageUp: k = VTERM_KEY_PAGEUP; break;
    case Key::PageDown: k = VTERM_KEY_PAGEDOWN; break;
    case Key::Insert: k = VTERM_KEY_INS; break;
    case Key::Delete: k = VTERM_KEY_DEL; break;
    case Key::Function: k = VTermKey(VTERM_KEY_FUNCTION(function)); break;
    }
    vterm_keyboard_key(vt_, k, VTermModifier(mods));
}
