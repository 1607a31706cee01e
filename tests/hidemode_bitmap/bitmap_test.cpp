// The DeroDize picture window: .BMP files of every depth and type shown
// stretched to the screen behind other windows, compared with ImageMagick's
// sampling of the same file; the reader's refusals and their alarms.
#include "bmpfiles.h"
#include "pmtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace pmtest;

constexpr int kScreenW = 1024, kScreenH = 768;

void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// A picture of cx by cy pels with `bits` per pel in the 12-byte-header
// format; its colours change from pel to pel so that any misplaced row,
// column or palette entry shows.
std::string MakeBmp(const char* type, int cx, int cy, int bits) {
    const int entries = bits <= 8 ? 1 << bits : 0;
    const size_t row = ((size_t(cx) * bits + 31) / 32) * 4;
    const size_t off = 26 + size_t(entries) * 3;
    std::string s(off + row * cy, '\0');
    s[0] = type[0];
    s[1] = type[1];
    Put32(s, 2, uint32_t(s.size()));
    Put32(s, 10, uint32_t(off));
    Put32(s, 14, 12);
    Put16(s, 18, cx);
    Put16(s, 20, cy);
    Put16(s, 22, 1);
    Put16(s, 24, bits);
    for (int i = 0; i < entries; ++i) { // blue, green, red
        s[26 + i * 3] = char(i * 53 + 17);
        s[27 + i * 3] = char(i * 97 + 5);
        s[28 + i * 3] = char(255 - i * 29);
    }
    for (int y = 0; y < cy; ++y) {
        uint8_t* r = reinterpret_cast<uint8_t*>(&s[off + row * y]);
        for (int x = 0; x < cx; ++x) {
            const unsigned v = unsigned(x * 7 + y * 13 + (x / 3) * (y / 2));
            switch (bits) {
            case 1: r[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
            case 4: r[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: r[x] = uint8_t(v); break;
            case 24:
                r[x * 3] = uint8_t(x * 5);
                r[x * 3 + 1] = uint8_t(y * 3);
                r[x * 3 + 2] = uint8_t(v * 11);
                break;
            }
        }
    }
    return s;
}

// A file with a header of the later format, `cbFix` bytes: `entries`
// colour entries (written in the header as cclrUsed when `used`), rows of
// a pattern, uncompressed, or the compressed `rle` bytes.
std::string MakeLater(uint32_t cbFix, int32_t cx, int32_t cy, uint16_t bits, uint32_t entries,
                      bool used = false, uint32_t compression = 0, const std::string& rle = "") {
    const size_t row = ((size_t(cx < 0 ? 0 : cx) * bits + 31) / 32) * 4;
    const size_t rows = size_t(cy < 0 ? -int64_t(cy) : cy);
    const size_t masks = compression == 3 && cbFix == 40 ? 12 : 0;
    const size_t off = 14 + cbFix + masks + entries * 4;
    std::string s(off + (compression == 1 || compression == 2 ? rle.size() : row * rows), '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, uint32_t(s.size()));
    Put32(s, 10, uint32_t(off));
    Put32(s, 14, cbFix);
    Put32(s, 18, uint32_t(cx));
    if (cbFix >= 12 + 4)
        Put32(s, 22, uint32_t(cy));
    Put16(s, 26, 1);
    Put16(s, 28, bits);
    if (cbFix >= 20)
        Put32(s, 30, compression);
    if (cbFix >= 24)
        Put32(s, 34, uint32_t(rle.size()));
    if (cbFix >= 36 && used)
        Put32(s, 46, entries);
    if (compression == 3) { // 5-6-5
        Put32(s, 54, 0xF800);
        Put32(s, 58, 0x07E0);
        Put32(s, 62, 0x001F);
    }
    for (uint32_t i = 0; i < entries; ++i) {
        s[off - entries * 4 + i * 4] = char(i * 53 + 17);
        s[off - entries * 4 + i * 4 + 1] = char(i * 97 + 5);
        s[off - entries * 4 + i * 4 + 2] = char(255 - i * 29);
    }
    if (compression == 1 || compression == 2)
        s.replace(off, rle.size(), rle);
    else
        for (size_t i = off; i < s.size(); ++i)
            s[i] = char(i * 7 + i / 5);
    return s;
}

struct Ppm {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

bool ReadPpm(const std::string& path, Ppm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> out.w >> out.h >> maxval) || magic != "P6" || maxval != 255)
        return false;
    in.get();
    out.rgb.resize(size_t(out.w) * out.h * 3);
    return bool(in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size())));
}

struct Rect {
    int x, y, cx, cy;
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + cx && py < y + cy; }
};

// How the screen compares with the reference outside `skip`: the share of
// pels equal to the reference pel at the same place, and the number of pels
// that equal none of the reference's pels within one pel (sampling a
// boundary half a pel apart may pick a neighbour, nothing further).
struct Match {
    double exact = 0;
    long far = -1;
    double insideSkipEqual = 0;
};

Match Compare(const Ppm& screen, const Ppm& ref, Rect skip) {
    Match m;
    if (screen.w != ref.w || screen.h != ref.h)
        return m;
    long equal = 0, total = 0, far = 0, skipEqual = 0, skipTotal = 0;
    for (int y = 0; y < ref.h; ++y)
        for (int x = 0; x < ref.w; ++x) {
            const uint32_t s = screen.At(x, y);
            if (skip.Holds(x, y)) {
                ++skipTotal;
                skipEqual += s == ref.At(x, y);
                continue;
            }
            ++total;
            if (s == ref.At(x, y)) {
                ++equal;
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < ref.w && ny < ref.h && ref.At(nx, ny) == s;
                }
            far += !near;
        }
    m.exact = total ? double(equal) / total : 0;
    m.far = far;
    m.insideSkipEqual = skipTotal ? double(skipEqual) / skipTotal : 0;
    return m;
}

class BitmapWindow : public PmXTest {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        return WriteFile(name, bytes);
    }
    // Runs the peer; its first line.
    std::string Peer(Process& p, const std::string& mode, const std::string& path) {
        Process::Options o;
        o.captureOutput = true;
        std::string line;
        if (!p.Start({TestBinPath("bitmap_peer"), mode, path}, o) || !p.ReadLine(line, 20s))
            return "";
        return line;
    }
    size_t Alarms() const {
        size_t n = 0;
        for (const std::string& l : BeepLog())
            n += l.rfind("alarm", 0) == 0;
        return n;
    }
    bool Screen(Ppm& out) {
        const std::string xwd = TempDir() + "/screen.xwd", ppm = TempDir() + "/screen.ppm";
        return RunCommand({"xwd", "-root", "-silent", "-out", xwd}) == 0 &&
               RunCommand({"sh", "-c", "xwdtopnm '" + xwd + "' 2>/dev/null > '" + ppm + "'"}) ==
                   0 &&
               ReadPpm(ppm, out);
    }
};

struct ShowCase {
    const char* type;
    int bits;
    int cx, cy;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.type << " " << c.bits << " bits " << c.cx << "x" << c.cy;
}

class BitmapShown : public BitmapWindow, public ::testing::WithParamInterface<ShowCase> {};

// The picture fills exactly the screen, sampled like ImageMagick's -sample
// of the same file: at least 97% of the pels equal, every other one a
// neighbour's colour of the reference; an X client mapped before it stays
// above it.
TEST_P(BitmapShown, FillsTheScreenBehindOtherWindows) {
    const ShowCase c = GetParam();
    const std::string bytes = MakeBmp(c.type, c.cx, c.cy, c.bits);
    const std::string path = Write("pic.bmp", bytes);
    // ImageMagick reads only the "BM" type: the same bits under it.
    const std::string asBm = Write("ref.bmp", MakeBmp("BM", c.cx, c.cy, c.bits));
    const std::string ref = TempDir() + "/ref.ppm";
    ASSERT_EQ(RunCommand({"convert", asBm, "-sample",
                          std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "!", "-depth",
                          "8", "ppm:" + ref}),
              0);
    Ppm reference;
    ASSERT_TRUE(ReadPpm(ref, reference));

    Process logo;
    ASSERT_TRUE(
        logo.Start({"xlogo", "-geometry", "160x120+40+40", "-bg", "white", "-fg", "black"}));
    ASSERT_TRUE(WaitFor([] { return RunCommand({"xwininfo", "-name", "xlogo"}) == 0; }, 10s));
    const Rect logoRect{30, 30, 185, 145};

    Process peer;
    ASSERT_EQ(Peer(peer, "show", "  " + path + "  "), "window 1");
    Ppm screen;
    Match m;
    EXPECT_TRUE(WaitFor(
        [&] {
            if (!Screen(screen))
                return false;
            m = Compare(screen, reference, logoRect);
            return m.far == 0 && m.exact >= 0.97;
        },
        15s, 50ms))
        << "exact " << m.exact << ", far " << m.far;
    // The logo's window is not covered by the picture.
    EXPECT_LT(m.insideSkipEqual, 0.5);
    EXPECT_EQ(Alarms(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapShown,
                         ::testing::Values(ShowCase{"BM", 1, 37, 23}, ShowCase{"IC", 4, 61, 45},
                                           ShowCase{"PT", 8, 100, 70}, ShowCase{"BM", 24, 333, 222},
                                           ShowCase{"BM", 24, 1500, 1000}),
                         [](const auto& p) {
                             return std::string(p.param.type) + std::to_string(p.param.bits) +
                                    "bit" + std::to_string(p.param.cx);
                         });

// Files as other programs write them, in the later format: the picture
// fills the screen as ImageMagick samples the same file.
struct FormShowCase {
    const char* name;
    int cx, cy;
    std::vector<std::string> convert; // options, then the output format
    const char* handMade;
};

void PrintTo(const FormShowCase& c, std::ostream* os) {
    *os << c.name;
}

class FormShown : public BitmapWindow, public ::testing::WithParamInterface<FormShowCase> {};

TEST_P(FormShown, FillsTheScreenAsImageMagickSamplesIt) {
    const FormShowCase& c = GetParam();
    const std::string source = TempDir() + "/source.png";
    const std::string size = std::to_string(c.cx) + "x" + std::to_string(c.cy);
    ASSERT_EQ(RunCommand({"convert", "-size", size, "gradient:#ff2000-#0030ff", "-fill", "#20c040",
                          "-draw", "rectangle 5,5 200,120", "-fill", "#ffffff", "-draw",
                          "circle 300,200 340,260", "-alpha", "off", source}),
              0);
    bmptest::Made made;
    ASSERT_TRUE(bmptest::Make(TempDir(), source, c.name, c.convert, c.handMade, &made));
    const std::string ref = TempDir() + "/ref.ppm";
    ASSERT_EQ(RunCommand({"convert", made.reference, "-sample",
                          std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "!", "-depth",
                          "8", "ppm:" + ref}),
              0);
    Ppm reference;
    ASSERT_TRUE(ReadPpm(ref, reference));
    Process peer;
    ASSERT_EQ(Peer(peer, "show", made.file), "window 1");
    Ppm screen;
    Match m;
    EXPECT_TRUE(WaitFor(
        [&] {
            if (!Screen(screen))
                return false;
            m = Compare(screen, reference, Rect{0, 0, 0, 0});
            return m.far == 0 && m.exact >= 0.97;
        },
        20s, 50ms))
        << "exact " << m.exact << ", far " << m.far;
    EXPECT_EQ(Alarms(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormShown,
    ::testing::Values(
        FormShowCase{"bmp3_8bit",
                     333,
                     222,
                     {"-colors", "200", "-type", "Palette", "-compress", "None", "BMP3:"},
                     ""},
        FormShowCase{"bmp3_4bit",
                     301,
                     201,
                     {"-colors", "16", "-type", "Palette", "-compress", "None", "BMP3:"},
                     ""},
        FormShowCase{"bmp3_1bit", 257, 190, {"-monochrome", "BMP3:"}, ""},
        FormShowCase{"bmp3_rle8",
                     333,
                     222,
                     {"-colors", "40", "-type", "Palette", "-compress", "RLE", "BMP3:"},
                     ""},
        FormShowCase{"rle4",
                     333,
                     222,
                     {"-colors", "12", "-type", "Palette", "-compress", "None", "BMP3:"},
                     "rle4"},
        FormShowCase{"bmp2_24bit", 640, 480, {"-type", "TrueColor", "BMP2:"}, ""},
        FormShowCase{"bmp_v5_24bit", 800, 600, {"-type", "TrueColor", "BMP:"}, ""},
        FormShowCase{"bmp_565", 640, 400, {"-define", "bmp:subtype=RGB565", "BMP:"}, ""},
        FormShowCase{"top_down", 512, 384, {"-type", "TrueColor", "BMP3:"}, "topdown"},
        FormShowCase{"wallpaper_3840x2160", 3840, 2160, {"-type", "TrueColor", "BMP3:"}, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// A file the window cannot show: one alarm and no window.
TEST_F(BitmapWindow, AFileItCannotShowGivesOneAlarmAndNoWindow) {
    std::string wrongType = MakeBmp("BM", 8, 8, 8);
    wrongType[0] = 'X';
    std::string deep = MakeBmp("BM", 4, 4, 24);
    Put16(deep, 24, 32);
    const std::string paths[] = {TempDir() + "/missing.bmp", Write("type.bmp", wrongType),
                                 Write("deep.bmp", deep),
                                 Write("deep40.bmp", MakeLater(40, 4, 4, 32, 0))};
    for (const std::string& p : paths) {
        const size_t before = Alarms();
        Process peer;
        EXPECT_EQ(Peer(peer, "show", p), "none 0") << p;
        EXPECT_EQ(peer.Wait(10s), 0);
        EXPECT_EQ(Alarms(), before + 1) << p;
    }
}

// The reader's codes; hostile files are refused and leave no handle.
TEST_F(BitmapWindow, ReaderCodes) {
    const std::string good = MakeBmp("BM", 5, 3, 8);
    auto with16 = [&](size_t at, uint32_t v) {
        std::string s = good;
        Put16(s, at, v);
        return s;
    };
    std::string wideHeader = MakeBmp("BM", 4, 2, 24);
    Put32(wideHeader, 14, 40); // a header of 32-bit sizes
    Put32(wideHeader, 18, 0x80000000u);
    std::string tooWideRow = MakeBmp("BM", 1, 1, 24);
    Put16(tooWideRow, 18, 10924); // 32772 bytes a row
    std::string overflow = MakeBmp("BM", 1, 1, 8);
    Put16(overflow, 18, 65504); // 65504 * 8 + 31 passes 16 bits
    std::string overflow1 = MakeBmp("BM", 1, 1, 1);
    Put16(overflow1, 18, 65535); // would wrap to a row of 0 bytes
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    } cases[] = {
        {"good", good, 0},
        {"icon", MakeBmp("IC", 9, 9, 1), 0},
        {"pointer", MakeBmp("PT", 9, 9, 4), 0},
        {"wrong type", with16(0, 0x4141), 2},
        {"32 bits", with16(24, 32), 5},
        {"bits before the colour table", with16(10, 25), 2},
        {"bits past the buffer", with16(10, 825), 2},
        {"offset with high bits only",
         [&] {
             std::string s = good;
             Put32(s, 10, 0x10000u + 794);
             return s;
         }(),
         0},
        {"rows larger than a band", tooWideRow, 2},
        {"row size past 16 bits", overflow, 2},
        {"row size wrapping to 0", overflow1, 2},
        {"2 GB width", wideHeader, 2},
        {"no planes", with16(22, 0), 2},
        {"two planes", with16(22, 2), 2},
        {"no width", with16(18, 0), 2},
        {"no height", with16(20, 0), 2},
        {"16 bits", with16(24, 16), 2},
        {"short head", good.substr(0, 20), 2},
        {"short colour table", good.substr(0, 100), 2},
        {"short bits", good.substr(0, good.size() - 1), 2},
        {"empty", "", 2},
    };
    for (const Case& c : cases) {
        const std::string path = Write("case.bmp", c.bytes);
        Process peer;
        const std::string line = Peer(peer, "read", path);
        EXPECT_EQ(line.substr(0, 7), "code " + std::to_string(c.code) + " ")
            << c.name << ": " << line;
        EXPECT_EQ(peer.Output().find("handles"), std::string::npos) << c.name;
        EXPECT_EQ(peer.Wait(10s), 0) << c.name;
    }
    Process missing;
    EXPECT_EQ(Peer(missing, "read", TempDir() + "/none.bmp").substr(0, 7), "code 1 ");
}

// The reader's codes for files of the later format, hostile ones among them.
TEST_F(BitmapWindow, ReaderCodesOfTheLaterFormat) {
    const std::string good = MakeLater(40, 7, 5, 8, 256);
    auto with32 = [](std::string s, size_t at, uint32_t v) {
        Put32(s, at, v);
        return s;
    };
    const std::string rle8 = std::string("\x04\x01\x00\x00\x00\x03\x01\x02\x03\x00\x00\x01", 12);
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    } cases[] = {
        {"40 bytes, 8 bits", good, 0},
        {"40 bytes, 24 bits", MakeLater(40, 9, 4, 24, 0), 0},
        {"40 bytes, 1 bit", MakeLater(40, 9, 4, 1, 2), 0},
        {"108 bytes, 4 bits", MakeLater(108, 9, 4, 4, 16), 0},
        {"124 bytes, 24 bits", MakeLater(124, 9, 4, 24, 0), 0},
        {"64 bytes (2.x), 4 bits", MakeLater(64, 9, 4, 4, 16), 0},
        {"16 bytes (2.x), 1 bit", MakeLater(16, 9, 4, 1, 2), 0},
        {"rows top first", MakeLater(40, 9, -4, 24, 0), 0},
        {"a table shorter than the depth has", MakeLater(40, 9, 4, 8, 16, true), 0},
        {"a table longer than the depth has", MakeLater(40, 9, 4, 4, 17, true), 2},
        {"16 bits, 5-5-5", MakeLater(40, 9, 4, 16, 0), 0},
        {"16 bits, masks behind 40 bytes", MakeLater(40, 9, 4, 16, 0, false, 3), 0},
        {"16 bits, masks in 56 bytes", MakeLater(56, 9, 4, 16, 0, false, 3), 0},
        {"masks that overlap", with32(MakeLater(40, 9, 4, 16, 0, false, 3), 58, 0x1F80), 2},
        {"a mask with a gap", with32(MakeLater(40, 9, 4, 16, 0, false, 3), 62, 0x0015), 2},
        {"masks at 24 bits", with32(MakeLater(40, 9, 4, 24, 0), 30, 3), 2},
        {"32 bits", MakeLater(40, 9, 4, 32, 0), 5},
        {"124 bytes, 32 bits", MakeLater(124, 9, 4, 32, 0), 5},
        {"rows wider than a band", MakeLater(40, 11000, 3, 24, 0), 0},
        {"rows wider than a segment", MakeLater(40, 22000, 1, 24, 0), 2},
        {"a 3840-pel row", MakeLater(40, 3840, 2, 24, 0), 0},
        {"compressed 8 bits", MakeLater(40, 4, 2, 8, 4, true, 1, rle8), 0},
        {"compressed 4 bits", MakeLater(40, 8, 2, 4, 4, true, 2, rle8), 0},
        {"a run past the row",
         MakeLater(40, 3, 2, 8, 4, true, 1, std::string("\x05\x01\x00\x01", 4)), 2},
        {"a run past the picture",
         MakeLater(40, 4, 1, 8, 4, true, 1, std::string("\x00\x00\x01\x01\x00\x01", 6)), 2},
        {"a move past the picture",
         MakeLater(40, 4, 2, 8, 4, true, 1, std::string("\x00\x02\x00\x05\x00\x01", 6)), 2},
        {"an absolute run past the data",
         MakeLater(40, 8, 2, 8, 4, true, 1, std::string("\x00\x06\x01\x02", 4)), 2},
        {"no end mark", MakeLater(40, 4, 2, 8, 4, true, 1, std::string("\x04\x01\x00\x00", 4)), 2},
        {"compressed rows top first", MakeLater(40, 4, -2, 8, 4, true, 1, rle8), 2},
        {"compressed 24 bits", with32(MakeLater(40, 9, 4, 24, 0), 30, 1), 2},
        {"embedded JPEG", with32(good, 30, 4), 2},
        {"embedded PNG", with32(good, 30, 5), 2},
        {"bits past the end", with32(good, 10, uint32_t(good.size()) + 1), 2},
        {"bits inside the colour table", with32(good, 10, 14 + 40 + 1000), 2},
        {"bits inside the header", with32(good, 10, 30), 2},
        {"a 2 GB width", with32(good, 18, 0x7FFFFFFF), 2},
        {"a negative width", with32(good, 18, 0xFFFFFFF9), 2},
        {"a 2 GB height", with32(good, 22, 0x7FFFFFFF), 2},
        {"the most negative height", with32(good, 22, 0x80000000), 2},
        {"width times height past 32 bits", with32(with32(good, 18, 0x10000), 22, 0x10000), 2},
        {"more than 64 Mi pels", with32(with32(good, 18, 20000), 22, 20000), 2},
        {"no height", with32(good, 22, 0), 2},
        {"no planes", with32(good, 26, 0x00080000), 2},
        {"a header of 41 bytes", with32(good, 14, 41), 2},
        {"a header of 200 bytes", with32(good, 14, 200), 2},
        {"cut in the header", good.substr(0, 40), 2},
        {"cut in the colour table", good.substr(0, 300), 2},
        {"cut in the rows", good.substr(0, good.size() - 1), 2},
    };
    for (const Case& c : cases) {
        const std::string path = Write("case.bmp", c.bytes);
        Process peer;
        const std::string line = Peer(peer, "read", path);
        EXPECT_EQ(line.substr(0, 7), "code " + std::to_string(c.code) + " ")
            << c.name << ": " << line;
        EXPECT_EQ(peer.Output().find("handles"), std::string::npos) << c.name;
        EXPECT_EQ(peer.Wait(10s), 0) << c.name;
    }
}

// Blanks around the path are removed before it is opened, in place.
TEST_F(BitmapWindow, BlanksAroundThePathAreIgnored) {
    const std::string path = Write("b.bmp", MakeBmp("BM", 6, 4, 4));
    Process peer;
    EXPECT_EQ(Peer(peer, "read", "   " + path + "  "), "code 0 6x4 \"" + path + "\"");
}

// The preferences store the path in upper case, with back slashes: it
// still finds the file.
TEST_F(BitmapWindow, ThePathAsThePreferencesStoreItOpens) {
    const std::string path = Write("Pic.bmp", MakeBmp("BM", 3, 3, 1));
    std::string stored = "C:" + path;
    for (char& ch : stored)
        ch = ch == '/' ? '\\' : char(toupper(static_cast<unsigned char>(ch)));
    Process peer;
    EXPECT_EQ(Peer(peer, "read", stored).substr(0, 11), "code 0 3x3 ") << stored;
}

} // namespace
