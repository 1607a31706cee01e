// The screen of a text session: libvterm's emulation, what changed since
// the window last looked, and the keys turned into the bytes a program on
// an xterm-like terminal expects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct VTerm;
struct VTermScreen;

class Terminal {
  public:
    // Bytes the terminal sends to the program (keys and its answers).
    using Writer = std::function<void(const char*, size_t)>;
    Terminal(int rows, int cols, Writer writer);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // Output of the program.
    void Feed(const std::string& bytes);
    void Resize(int rows, int cols);
    // Back to the state after the start: modes, colours, an empty screen.
    void Reset();

    // The cells changed since the last call: rows [row0, row1) and columns
    // [col0, col1); false when nothing changed.
    struct Span {
        int row0, row1, col0, col1;
    };
    bool TakeDamage(Span& span);
    // True once after the program rang the bell.
    bool TakeBell();

    struct Cell {
        char32_t ch = 0;         // 0 for an empty cell
        int width = 1;           // 2 for the first cell of a wide character, 0 for its second
        uint32_t fg = 0, bg = 0; // 0x00RRGGBB, reverse video already applied
        bool bold = false, underline = false;
    };
    Cell CellAt(int row, int col) const;
    bool CursorVisible() const { return cursorVisible_; }
    int CursorRow() const { return cursorRow_; }
    int CursorCol() const { return cursorCol_; }
    uint32_t DefaultBackground() const;

    // Keys: a character, or one of the named keys, with the VTERM_MOD_ bits.
    void KeyChar(char32_t ch, int mods);
    enum class Key { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Function };
    void KeyNamed(Key key, int mods, int function = 0);
    // Bytes to the program as they are.
    void Send(const char* bytes, size_t len) { writer_(bytes, len); }

  private:
    struct Callbacks;
    void Damage(int row0, int row1, int col0, int col1);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    Writer writer_;
    int rows_, cols_;
    bool damaged_ = false;
    Span damage_{};
    bool bell_ = false;
    bool cursorVisible_ = true;
    int cursorRow_ = 0, cursorCol_ = 0;
};
