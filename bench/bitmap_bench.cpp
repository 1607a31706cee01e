// Reading a 24-bit .BMP and stretching it to a 2560x1440 screen (the
// DeroDize picture), against ImageMagick's convert -resize of the same file
// (its output dropped), in one run: both times and their ratio, for a
// 1920x1080 file with the 12-byte header and a 3840x2160 one with the
// 40-byte header.
#include "hidemode/bitmap.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& s, size_t at, unsigned v) {
    s[at] = uint8_t(v);
    s[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// A picture of cx by cy pels at 24 bits, with the 12-byte header or the
// 40-byte one.
bool WritePicture(const std::string& path, int cx, int cy, bool later) {
    const size_t row = ((size_t(cx) * 24 + 31) / 32) * 4;
    const size_t off = later ? 54 : 26;
    std::vector<uint8_t> s(off + row * cy);
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, uint32_t(s.size()));
    Put32(s, 10, uint32_t(off));
    if (later) {
        Put32(s, 14, 40);
        Put32(s, 18, uint32_t(cx));
        Put32(s, 22, uint32_t(cy));
        Put16(s, 26, 1);
        Put16(s, 28, 24);
    } else {
        Put32(s, 14, 12);
        Put16(s, 18, unsigned(cx));
        Put16(s, 20, unsigned(cy));
        Put16(s, 22, 1);
        Put16(s, 24, 24);
    }
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            uint8_t* p = &s[off + row * y + x * 3];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    return std::fclose(f) == 0 && ok;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One file: both times printed; false when either side fails.
bool Measure(int cx, int cy, bool later) {
    const std::string path = "/tmp/bitmap_bench." + std::to_string(getpid()) + ".bmp";
    if (!WritePicture(path, cx, cy, later)) {
        std::fprintf(stderr, "bitmap_bench: cannot write %s\n", path.c_str());
        return false;
    }
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    RECTL screen = {0, 0, 2560, 1440};
    HDC hdc = 0;
    HPS hps = 0;
    HBITMAP hbm = 0;
    auto t0 = std::chrono::steady_clock::now();
    const USHORT rc = ReadBitmapFile(text.data(), 0, &hdc, &hps, &hbm);
    const bool scaled = rc == 0 && ScaleBitmapToRect(&screen, &hdc, &hps, &hbm);
    const double ours = Seconds(std::chrono::steady_clock::now() - t0);
    ReleaseBitmap(&hdc, &hps, &hbm);
    if (!scaled) {
        std::fprintf(stderr, "bitmap_bench: reading gave %u, stretching failed\n", rc);
        unlink(path.c_str());
        return false;
    }
    t0 = std::chrono::steady_clock::now();
    const int status = std::system(("convert '" + path + "' -resize 2560x1440! null:").c_str());
    const double theirs = Seconds(std::chrono::steady_clock::now() - t0);
    unlink(path.c_str());
    if (status != 0) {
        std::fprintf(stderr, "bitmap_bench: convert failed\n");
        return false;
    }
    std::printf("%dx%dx24, %d-byte header, to 2560x1440: read and stretch %.1f ms, "
                "convert -resize %.1f ms, ratio convert / ours %.1f\n",
                cx, cy, later ? 40 : 12, ours * 1000, theirs * 1000, theirs / ours);
    return true;
}

} // namespace

int main() {
    return Measure(1920, 1080, false) && Measure(3840, 2160, true) ? 0 : 1;
}
