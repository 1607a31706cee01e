// .BMP files for the tests: written by ImageMagick in its formats, and the
// forms it does not write (rows top first, 4-bit compressed rows, 16-bit
// pels without masks) made by hand from them. Each comes with the file
// ImageMagick reads for the reference pels.
#pragma once

#include "pmtest.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bmptest {

inline uint32_t Get32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
           uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
inline void Set32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline bool Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The same rows, top row first, under a negative height.
inline std::string TopDown(const std::string& bmp) {
    const uint32_t off = Get32(bmp, 10), cx = Get32(bmp, 18), cy = Get32(bmp, 22);
    const uint32_t bits = uint32_t(uint8_t(bmp[28])) | uint32_t(uint8_t(bmp[29])) << 8;
    const size_t row = ((size_t(cx) * bits + 31) / 32) * 4;
    std::string out = bmp;
    for (uint32_t r = 0; r < cy; ++r)
        out.replace(off + r * row, row, bmp, off + (cy - 1 - r) * row, row);
    Set32(out, 22, uint32_t(-int32_t(cy)));
    return out;
}

// An uncompressed 4-bit file with a 40-byte header, its rows compressed:
// runs of equal pairs, absolute runs, a move over blank pels, ends of rows
// and the end mark.
inline std::string Rle4(const std::string& bmp) {
    const uint32_t off = Get32(bmp, 10), cx = Get32(bmp, 18), cy = Get32(bmp, 22);
    const size_t row = ((size_t(cx) * 4 + 31) / 32) * 4;
    auto pel = [&](uint32_t x, uint32_t y) {
        const uint8_t b = uint8_t(bmp[off + y * row + x / 2]);
        return (x & 1) ? b & 0x0F : b >> 4;
    };
    std::string bits;
    for (uint32_t y = 0; y < cy; ++y) {
        uint32_t x = 0;
        while (x < cx) {
            // A pair repeated, as long as it lasts.
            uint32_t n = 1;
            while (x + n < cx && n < 255 && pel(x + n, y) == pel(x + (n & 1), y))
                ++n;
            if (n >= 4 || cx - x < 3) {
                bits += char(n);
                bits += char((pel(x, y) << 4) | (n > 1 ? pel(x + 1, y) : 0));
                x += n;
                continue;
            }
            n = std::min<uint32_t>(cx - x, 7 + (y % 5));
            bits += char(0);
            bits += char(n);
            for (uint32_t k = 0; k < n; k += 2)
                bits += char((pel(x + k, y) << 4) | (k + 1 < n ? pel(x + k + 1, y) : 0));
            if (((n + 1) / 2) % 2)
                bits += char(0);
            x += n;
        }
        bits += std::string("\0\0", 2);
    }
    bits += std::string("\0\1", 2);
    std::string out = bmp.substr(0, off) + bits;
    Set32(out, 2, uint32_t(out.size()));
    Set32(out, 30, 2); // 4-bit compressed rows
    Set32(out, 34, uint32_t(bits.size()));
    return out;
}

struct Made {
    std::string file;      // what the reader reads
    std::string reference; // what ImageMagick reads for the same pels
};

// Writes `name` in `dir` from the picture `source` as `how` says: a
// convert output format with options, or one of the hand-made forms.
inline bool Make(const std::string& dir, const std::string& source, const std::string& name,
                 const std::vector<std::string>& convertArgs, const std::string& handMade,
                 Made* made) {
    const std::string written = dir + "/" + name + ".im.bmp";
    // The last argument is the output format ("BMP3:"), joined to the path.
    if (convertArgs.empty())
        return false;
    std::vector<std::string> cmd = {"convert", source};
    cmd.insert(cmd.end(), convertArgs.begin(), convertArgs.end() - 1);
    cmd.push_back(convertArgs.back() + written);
    if (pmtest::RunCommand(cmd) != 0)
        return false;
    made->reference = written;
    made->file = written;
    if (handMade.empty())
        return true;
    std::string bytes = Slurp(written);
    if (handMade == "topdown")
        bytes = TopDown(bytes);
    else if (handMade == "rle4")
        bytes = Rle4(bytes);
    else if (handMade == "555") // the masks stay, unread: 16 bits without them are 5-5-5
        Set32(bytes, 30, 0);
    else
        return false;
    made->file = dir + "/" + name + ".bmp";
    return Spit(made->file, bytes);
}

} // namespace bmptest
