// The program's two pointers, 32 x 32 monochrome: 1 the program's icon (a
// window holding a tree of windows), 2 the explore box's icon (a magnifier
// over a window). Drawn below top row first: '#' black, 'o' white, '.'
// transparent.
#include "resources/resources.h"

namespace {

constexpr int kSide = 32;
constexpr int kRowBytes = 4;
constexpr int kMaskBytes = kSide * kRowBytes;

struct PointerImage {
    BYTE bytes[CB_POINTERRESOURCE];
};

// The resource's layout: hot spot (x, y from the lower left), the AND mask
// and the XOR mask, each bottom row first, leftmost pel in the high bit.
constexpr PointerImage MakePointer(const char* const (&rows)[kSide], USHORT hotX, USHORT hotY) {
    PointerImage p{};
    p.bytes[0] = BYTE(hotX & 0xFF);
    p.bytes[1] = BYTE(hotX >> 8);
    p.bytes[2] = BYTE(hotY & 0xFF);
    p.bytes[3] = BYTE(hotY >> 8);
    for (int r = 0; r < kSide; ++r) {
        const char* row = rows[kSide - 1 - r];
        if (row[kSide] != '\0')
            throw "a row of a pointer is 32 pels wide";
        for (int c = 0; c < kSide; ++c) {
            BYTE bit = BYTE(0x80 >> (c % 8));
            int at = r * kRowBytes + c / 8;
            char px = row[c];
            if (px == '.')
                p.bytes[4 + at] |= bit; // AND 1 XOR 0: transparent
            else if (px == 'o')
                p.bytes[4 + kMaskBytes + at] |= bit; // AND 0 XOR 1: white
        }
    }
    return p;
}

constexpr const char* programIconArt[kSide] = {
    "................................", "..############################..",
    "..#oooooooooooooooooooooooooo#..", "..#o########################o#..",
    "..#o#oo#oooooooooooooo#o##o#o#..", "..#o########################o#..",
    "..#oooooooooooooooooooooooooo#..", "..#o########################o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o#o######ooooooooooooooo#o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o#ooo#ooo######ooooooooo#o#..",
    "..#o#ooo#oooooooooooooooooo#o#..", "..#o#ooo####o#######ooooooo#o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o#ooo#ooo######ooooooooo#o#..",
    "..#o#ooo#oooooooooooooooooo#o#..", "..#o#ooo####o########oooooo#o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o#o######ooooooooooooooo#o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o#ooo####o#####ooooooooo#o#..",
    "..#o#oooooooooooooooooooooo#o#..", "..#o########################o#..",
    "..#oooooooooooooooooooooooooo#..", "..#o####o####o####o####o####o#..",
    "..#o#oo#o#oo#o#oo#o#oo#o#oo#o#..", "..#o####o####o####o####o####o#..",
    "..#oooooooooooooooooooooooooo#..", "..############################..",
    "................................", "................................",
};

constexpr const char* exploreIconArt[kSide] = {
    "................................", ".#####################..........",
    ".#ooooooooooooooooooo#..........", ".#o#################o#..........",
    ".#o#ooooooooooooooo#o#..........", ".#o#################o#..........",
    ".#ooooooooooooooooooo#..........", ".#oooooo#######oooooo#..........",
    ".#oooo###ooooo###oooo#..........", ".#ooo##ooooooooo##ooo#..........",
    ".#oo##ooooooooooo##oo#..........", ".#oo#ooooooooooooo#oo#..........",
    ".#o##ooooooooooooo##o#..........", ".#o#ooooooooooooooo#o#..........",
    ".#o#ooooooooooooooo#o#..........", ".#o#ooooooooooooooo#o#..........",
    ".#o##ooooooooooooo##o#..........", ".#oo#ooooooooooooo#oo#..........",
    ".#oo##ooooooooooo##oo#..........", ".#ooo##ooooooooo###oo#..........",
    ".#oooo###ooooo######o#..........", ".#######################........",
    "...................######.......", "....................######......",
    ".....................######.....", "......................######....",
    ".......................######...", "........................######..",
    ".........................#####..", "..........................###...",
    "................................", "................................",
};

constexpr PointerImage programIcon = MakePointer(programIconArt, 16, 16);
constexpr PointerImage exploreIcon = MakePointer(exploreIconArt, 16, 16);

} // namespace

const BYTE* const programIconPointer = programIcon.bytes;
const BYTE* const exploreIconPointer = exploreIcon.bytes;
