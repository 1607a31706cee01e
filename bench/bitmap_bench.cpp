// Reading a 1920x1080 24-bit .BMP and stretching it to a 2560x1440 screen
// (the DeroDize picture), against ImageMagick's convert -resize of the same
// file (its output dropped), in one run: both times and their ratio.
#include "hidemode/bitmap.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool WritePicture(const std::string& path, int cx, int cy) {
    const size_t row = ((size_t(cx) * 24 + 31) / 32) * 4;
    std::vector<uint8_t> s(26 + row * cy);
    auto put16 = [&](size_t at, unsigned v) {
        s[at] = uint8_t(v);
        s[at + 1] = uint8_t(v >> 8);
    };
    s[0] = 'B';
    s[1] = 'M';
    put16(2, unsigned(s.size()));
    put16(4, unsigned(s.size() >> 16));
    put16(10, 26);
    put16(14, 12);
    put16(18, cx);
    put16(20, cy);
    put16(22, 1);
    put16(24, 24);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            uint8_t* p = &s[26 + row * y + x * 3];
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

} // namespace

int main() {
    const std::string path = "/tmp/bitmap_bench." + std::to_string(getpid()) + ".bmp";
    if (!WritePicture(path, 1920, 1080)) {
        std::fprintf(stderr, "bitmap_bench: cannot write %s\n", path.c_str());
        return 1;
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
        return 1;
    }
    t0 = std::chrono::steady_clock::now();
    const int status = std::system(("convert '" + path + "' -resize 2560x1440! null:").c_str());
    const double theirs = Seconds(std::chrono::steady_clock::now() - t0);
    unlink(path.c_str());
    if (status != 0) {
        std::fprintf(stderr, "bitmap_bench: convert failed\n");
        return 1;
    }
    std::printf("read and stretch 1920x1080x24 to 2560x1440: %.1f ms\n", ours * 1000);
    std::printf("convert -resize of the same file:            %.1f ms\n", theirs * 1000);
    std::printf("ratio convert / ours: %.1f\n", theirs / ours);
    return 0;
}
