// The one reader of the .BMP format, pel by pel at the picture's own size:
// files in every form ImageMagick writes, and the forms made by hand from
// them, decode to exactly the pels ImageMagick reads from them.
#include "bmpfiles.h"
#include "gpi/bmpformat.h"
#include "pmtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace pmtest;

struct FormCase {
    const char* name;
    std::vector<std::string> convert; // options and output format
    const char* handMade;
    uint32_t cbFix, bits, compression; // what the file must be, so the case tests its form
};

const FormCase kForms[] = {
    {"bmp3_1bit", {"-monochrome", "BMP3:"}, "", 40, 1, 0},
    {"bmp3_4bit",
     {"-colors", "14", "-type", "Palette", "-compress", "None", "BMP3:"},
     "",
     40,
     4,
     0},
    {"bmp3_8bit",
     {"-colors", "200", "-type", "Palette", "-compress", "None", "BMP3:"},
     "",
     40,
     8,
     0},
    {"bmp3_8bit_rle",
     {"-colors", "200", "-type", "Palette", "-compress", "RLE", "BMP3:"},
     "",
     40,
     8,
     1},
    {"bmp3_few_colours_rle",
     {"-colors", "5", "-type", "Palette", "-compress", "RLE", "BMP3:"},
     "",
     40,
     8,
     1},
    {"bmp3_24bit", {"-type", "TrueColor", "BMP3:"}, "", 40, 24, 0},
    {"bmp2_24bit", {"-type", "TrueColor", "BMP2:"}, "", 12, 24, 0},
    {"bmp2_8bit", {"-colors", "77", "-type", "Palette", "BMP2:"}, "", 12, 8, 0},
    {"bmp_v5_24bit", {"-type", "TrueColor", "BMP:"}, "", 124, 24, 0},
    {"bmp_v5_8bit",
     {"-colors", "30", "-type", "Palette", "-compress", "None", "BMP:"},
     "",
     124,
     8,
     0},
    {"bmp_565", {"-alpha", "off", "-define", "bmp:subtype=RGB565", "BMP:"}, "", 124, 16, 3},
    {"bmp_555", {"-alpha", "off", "-define", "bmp:subtype=RGB555", "BMP:"}, "", 124, 16, 3},
    {"bmp_555_without_masks",
     {"-alpha", "off", "-define", "bmp:subtype=RGB555", "BMP:"},
     "555",
     124,
     16,
     0},
    {"top_down_24bit", {"-type", "TrueColor", "BMP3:"}, "topdown", 40, 24, 0},
    {"top_down_8bit",
     {"-colors", "60", "-type", "Palette", "-compress", "None", "BMP3:"},
     "topdown",
     40,
     8,
     0},
    {"rle4",
     {"-colors", "9", "-type", "Palette", "-depth", "4", "-compress", "None", "BMP3:"},
     "rle4",
     40,
     4,
     2},
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpFormat : public PmTest, public ::testing::WithParamInterface<FormCase> {
  protected:
    // A picture whose colours change from pel to pel, with flat areas
    // (long runs) as well.
    std::string Source(int cx, int cy) {
        const std::string path = TempDir() + "/source.png";
        const std::string size = std::to_string(cx) + "x" + std::to_string(cy);
        EXPECT_EQ(RunCommand({"convert", "-size", size, "gradient:#ff2000-#0030ff", "-swirl", "170",
                              "-fill", "#20c040", "-draw", "rectangle 5,5 40,20", "-fill",
                              "#ffffff", "-draw", "circle 60,40 70,52", path}),
                  0);
        return path;
    }
    // ImageMagick's pels of `path`, top row first.
    bool Reference(const std::string& path, uint32_t cx, uint32_t cy, std::vector<uint32_t>* out) {
        const std::string ppm = TempDir() + "/ref.ppm";
        if (RunCommand({"convert", path, "-depth", "8", "ppm:" + ppm}) != 0)
            return false;
        std::istringstream in(bmptest::Slurp(ppm));
        std::string magic;
        uint32_t w = 0, h = 0, max = 0;
        if (!(in >> magic >> w >> h >> max) || magic != "P6" || w != cx || h != cy || max != 255)
            return false;
        in.get();
        out->resize(size_t(w) * h);
        for (uint32_t& p : *out) {
            unsigned char rgb[3];
            if (!in.read(reinterpret_cast<char*>(rgb), 3))
                return false;
            p = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        }
        return true;
    }
};

TEST_P(BmpFormat, DecodesToThePelsImageMagickReads) {
    const FormCase& c = GetParam();
    bmptest::Made made;
    ASSERT_TRUE(bmptest::Make(TempDir(), Source(93, 61), c.name, c.convert, c.handMade, &made));
    const std::string bytes = bmptest::Slurp(made.file);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bmptest::Get32(bytes, 14), c.cbFix);
    EXPECT_EQ(uint8_t(bytes[c.cbFix == 12 ? 24 : 28]), c.bits);
    if (c.cbFix != 12) {
        EXPECT_EQ(bmptest::Get32(bytes, 30), c.compression);
    }

    uint32_t cx = 0, cy = 0;
    std::vector<uint32_t> pels;
    ASSERT_EQ(pm::gpi::DecodeBitmapFile(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size(), &cx, &cy, &pels),
              0);
    ASSERT_EQ(cx, 93u);
    ASSERT_EQ(cy, 61u);
    std::vector<uint32_t> ref;
    ASSERT_TRUE(Reference(made.reference, cx, cy, &ref));
    size_t differ = 0, first = pels.size();
    for (size_t i = 0; i < pels.size(); ++i)
        if (pels[i] != ref[i] && differ++ == 0)
            first = i;
    EXPECT_EQ(differ, 0u) << "first at " << first % cx << "," << first / cx << ": " << std::hex
                          << (first < pels.size() ? pels[first] : 0) << " against "
                          << (first < pels.size() ? ref[first] : 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, BmpFormat, ::testing::ValuesIn(kForms),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
