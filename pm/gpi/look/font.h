// Fonts for drawing: a fontconfig match loaded through cairo-ft, with the
// metrics the dialog manager and the controls lay out by.
#pragma once

#include "x11/lazycairo.h"

#include <memory>
#include <string>
#include <string_view>

namespace pm::look {

struct FontMetrics {
    int height = 0; // ascent + descent: one line of text
    int ascent = 0; // baseline below the top of the line
    int descent = 0;
    int externalLeading = 0;
    int avgCharWidth = 0; // the average width of the letters
    int maxCharWidth = 0;
};

struct FontRequest {
    std::string families;  // fontconfig family list, comma separated
    double pixelSize = 12; // em size in device pixels
    bool monospace = false;
    bool bold = false;
    bool antialias = true;
};

// The base of dialog units: a horizontal unit is a quarter of the average
// character width, a vertical unit an eighth of the character height.
struct DialogBase {
    int charWidth = 0;
    int charHeight = 0;

    int ToPixelsX(int units) const { return (units * charWidth) / 4; }
    int ToPixelsY(int units) const { return (units * charHeight) / 8; }
};

class Font {
  public:
    // The best match of the request; when fontconfig finds nothing, cairo's
    // own sans font, so a Font always draws.
    static Font Open(const FontRequest& request);
    // The process-wide proportional system font and the fixed-pitch font.
    static const Font& System();
    static const Font& Fixed();
    // Opens the system font on a thread of its own, once, for a process
    // that is about to paint: loading cairo and fontconfig and reading the
    // font configuration then overlap what the process does meanwhile
    // (System() waits for it). Joined when the process exits.
    static void PrepareSystem();

    const FontMetrics& Metrics() const;
    DialogBase DlgBase() const;
    // The family and file fontconfig chose.
    const std::string& Family() const;
    const std::string& File() const;
    double PixelSize() const;

    // Width in pixels of text (already plain UTF-8, no mnemonics).
    int Width(std::string_view utf8) const;
    // Makes this the font of cr.
    void Select(cairo_t* cr) const;
    // Draws utf8 with the top of its line at (x, top).
    void Show(cairo_t* cr, int x, int top, std::string_view utf8) const;

  private:
    struct State;
    std::shared_ptr<const State> state_;
};

} // namespace pm::look
