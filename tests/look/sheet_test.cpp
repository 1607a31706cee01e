// The sheet program renders every element into a PNG.
#include "pmtest.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class LookSheet : public pmtest::PmTest {};

TEST_F(LookSheet, WritesAPngOfTheElements) {
    std::string out = TempDir() + "/sheet.png";
    pmtest::Process proc;
    ASSERT_TRUE(proc.Start({pmtest::TestBinPath("look_sheet"), out}));
    ASSERT_EQ(proc.Wait(60s), 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1400);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1000);
    cairo_surface_destroy(png);
    // An unwritable path is an error, not a success.
    pmtest::Process bad;
    ASSERT_TRUE(bad.Start({pmtest::TestBinPath("look_sheet"), TempDir() + "/no/such/dir/x.png"}));
    EXPECT_EQ(bad.Wait(60s), 1);
}

} // namespace
