#include "gpi/look/text.h"

#include "gpi/look/paint.h"
#include "kernel/codepage.h"

#include <cctype>
#include <vector>

namespace pm::look {
namespace {

// Walks a text character by character in either encoding.
class Chars {
  public:
    explicit Chars(std::string_view s) : s_(s), utf8_(codepage::IsUtf8(s)) {}
    size_t Length(size_t i) const { return codepage::CharLength(s_, i, utf8_); }
    void Append(std::string& out, size_t i, size_t n) const {
        if (utf8_)
            out.append(s_.substr(i, n));
        else
            out += codepage::FromLatin1(s_.substr(i, 1));
    }

  private:
    std::string_view s_;
    bool utf8_;
};

// A character of a line as drawn: where it came from and how wide it is.
struct Cell {
    size_t end; // input offset just past it (and past its mark)
    std::string utf8;
    int width;
    bool mnemonic;
    bool blank;
};

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

std::string ToUtf8(std::string_view text) {
    return codepage::ToUtf8(text);
}

TextLine LayoutLine(const Font& font, std::string_view text, int maxWidth, unsigned flags) {
    Chars chars(text);
    bool mnemonics = flags & kDtMnemonic;
    std::vector<Cell> cells;
    size_t i = 0;
    bool marked = false;
    while (i < text.size() && !IsBreak(text[i])) {
        if (mnemonics && text[i] == '~') {
            if (i + 1 < text.size() && text[i + 1] == '~') {
                cells.push_back(Cell{i + 2, "~", font.Width("~"), false, false});
                i += 2;
            } else {
                marked = true;
                ++i;
            }
            continue;
        }
        size_t n = chars.Length(i);
        Cell c{i + n, {}, 0, marked, text[i] == ' ' || text[i] == '\t'};
        if (text[i] == '\t')
            c.utf8 = " ";
        else
            chars.Append(c.utf8, i, n);
        c.width = font.Width(c.utf8);
        marked = false;
        cells.push_back(std::move(c));
        i += n;
    }
    size_t lineEnd = i; // where the line break (or the end) is

    // The cells drawn: all of them, or the words that fit.
    size_t take = cells.size();
    if ((flags & kDtWordBreak) && !cells.empty()) {
        int w = 0;
        size_t lastWordEnd = 0; // cells up to the end of the last whole word
        bool inWord = false;
        for (size_t k = 0; k < cells.size(); ++k) {
            if (cells[k].blank) {
                if (inWord)
                    lastWordEnd = k;
                inWord = false;
            } else {
                inWord = true;
            }
            if (w + cells[k].width > maxWidth && !cells[k].blank) {
                take = lastWordEnd > 0 ? lastWordEnd : std::max<size_t>(k, 1);
                break;
            }
            w += cells[k].width;
        }
    }
    TextLine line;
    // Trailing blanks are not drawn, but they are taken with the line.
    size_t drawn = take;
    while (drawn > 0 && cells[drawn - 1].blank && take < cells.size())
        --drawn;
    size_t end = take == 0 ? 0 : cells[take - 1].end;
    if (take < cells.size()) {
        while (take < cells.size() && cells[take].blank)
            end = cells[take++].end;
    }
    if (take == cells.size()) {
        end = lineEnd;
        if (end < text.size() && IsBreak(text[end])) {
            char first = text[end++];
            if (end < text.size() && IsBreak(text[end]) && text[end] != first)
                ++end;
        }
    }
    line.count = end;
    for (size_t k = 0; k < drawn; ++k) {
        if (cells[k].mnemonic && line.mnemonicX < 0) {
            line.mnemonicX = line.width;
            line.mnemonicWidth = cells[k].width;
        }
        line.utf8 += cells[k].utf8;
        line.width += cells[k].width;
    }
    return line;
}

int TextWidth(const Font& font, std::string_view text, unsigned flags) {
    return LayoutLine(font, text, 0, flags & kDtMnemonic).width;
}

namespace {

void DrawLine(cairo_t* cr, const Font& font, const TextLine& line, int x, int top, unsigned flags,
              Rgb color) {
    SetColor(cr, color);
    font.Show(cr, x, top, line.utf8);
    const FontMetrics& m = font.Metrics();
    int under = top + m.ascent + std::max(1, m.descent / 2);
    if (flags & kDtUnderscore)
        HLine(cr, x, under, line.width, color);
    else if (line.mnemonicX >= 0)
        HLine(cr, x + line.mnemonicX, under, line.mnemonicWidth, color);
    if (flags & kDtStrikeout)
        HLine(cr, x, top + m.ascent - m.ascent / 3, line.width, color);
}

int AlignX(const Rect& r, int width, unsigned flags) {
    if (flags & kDtCenter)
        return r.x + (r.cx - width) / 2;
    if (flags & kDtRight)
        return r.Right() - width;
    return r.x;
}

int AlignY(const Rect& r, int height, unsigned flags) {
    if (flags & kDtVCenter)
        return r.y + (r.cy - height) / 2;
    if (flags & kDtBottom)
        return r.Bottom() - height;
    return r.y;
}

} // namespace

int DrawText(cairo_t* cr, const Font& font, std::string_view text, const Rect& r, unsigned flags,
             const TextColors& colors) {
    TextLine line = LayoutLine(font, text, r.cx, flags);
    if (flags & kDtQueryExtent)
        return int(line.count);
    if (flags & kDtEraseRect)
        FillRect(cr, r, colors.background);
    ClipScope clip(cr, r);
    int x = AlignX(r, line.width, flags);
    int y = AlignY(r, font.Metrics().height, flags);
    DrawLine(cr, font, line, x, y, flags,
             (flags & kDtHalftone) ? colors.halftone : colors.foreground);
    return int(line.count);
}

TextBlock MeasureTextBlock(const Font& font, std::string_view text, int maxWidth, unsigned flags) {
    TextBlock b;
    size_t pos = 0;
    while (pos < text.size()) {
        TextLine line = LayoutLine(font, text.substr(pos), maxWidth, flags);
        if (line.count == 0)
            break;
        pos += line.count;
        ++b.lines;
        b.width = std::max(b.width, line.width);
    }
    b.count = pos;
    b.height = b.lines * font.Metrics().height;
    return b;
}

int DrawTextBlock(cairo_t* cr, const Font& font, std::string_view text, const Rect& r,
                  unsigned flags, const TextColors& colors) {
    if (flags & kDtEraseRect)
        FillRect(cr, r, colors.background);
    int lineHeight = font.Metrics().height;
    TextBlock all = MeasureTextBlock(font, text, r.cx, flags);
    int maxLines = lineHeight > 0 ? std::max(1, r.cy / lineHeight) : 1;
    int lines = std::min(all.lines, maxLines);
    int y = AlignY(r, lines * lineHeight, flags);
    ClipScope clip(cr, r);
    Rgb color = (flags & kDtHalftone) ? colors.halftone : colors.foreground;
    size_t pos = 0;
    for (int n = 0; n < lines && pos < text.size(); ++n) {
        TextLine line = LayoutLine(font, text.substr(pos), r.cx, flags);
        if (line.count == 0)
            break;
        DrawLine(cr, font, line, AlignX(r, line.width, flags), y, flags, color);
        pos += line.count;
        y += lineHeight;
    }
    return int(pos);
}

std::string StripMnemonic(std::string_view text) {
    std::string out;
    size_t pos = 0;
    Chars chars(text);
    while (pos < text.size()) {
        if (text[pos] == '~') {
            if (pos + 1 < text.size() && text[pos + 1] == '~') {
                out += '~';
                pos += 2;
            } else {
                ++pos;
            }
            continue;
        }
        size_t n = chars.Length(pos);
        chars.Append(out, pos, n);
        pos += n;
    }
    return out;
}

char MnemonicKey(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~')
            continue;
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace pm::look
