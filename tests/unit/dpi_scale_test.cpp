/*
 * Checks how sizes follow the screen's DPI, with 96 as the unscaled base. Plain lengths scale to
 * the nearest pixel, while the bitmap font and the pictures grow only by whole factors. The view
 * metrics combine both kinds.
 */
#include "common/dpi_scale.h"

#include <gtest/gtest.h>

#include "view/geometry.h"

namespace lumaret {
namespace {

TEST(DpiScale, FiguresScaleToTheNearestPixelAndStayAsTheyAreAt96Dpi) {
    struct Case {
        int pixels;
        int dpi;
        int scaled;
    };
    // Halves round away from zero: 75 at 144 DPI is 112.5 and gives 113, and -87 is -130.5 and
    // gives -131.
    const Case cases[] = {
        {75, 96, 75},   {260, 96, 260}, {0, 144, 0},     {1, 120, 1},   {2, 120, 3},   {1, 144, 2},
        {75, 144, 113}, {87, 144, 131}, {384, 144, 576}, {15, 192, 30}, {23, 240, 58}, {-87, 144, -131},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale_to_dpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
    }
}

TEST(DpiScale, TheFontIsDrawnAtTheNearestWholeScaleAndPicturesAtOneThatFits) {
    struct Case {
        int dpi;
        int glyphs;
        int pictures;
    };
    // At 240 DPI the ratio is 2.5: glyphs round up to 3 and pictures drop to 2. Neither goes below
    // 1, as 72 DPI shows.
    const Case cases[] = {
        {72, 1, 1},  {96, 1, 1},  {120, 1, 1}, {143, 1, 1}, {144, 2, 1},
        {192, 2, 2}, {216, 2, 2}, {239, 2, 2}, {240, 3, 2}, {288, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyph_scale(c.dpi), c.glyphs) << c.dpi;
        EXPECT_EQ(picture_scale(c.dpi), c.pictures) << c.dpi;
    }
}

TEST(DpiScale, ViewMetricsFollowTheBitmapAndTheDpi) {
    const FontMetrics at_96 = font_metrics(8, 16, 96);
    EXPECT_EQ(at_96.cell_width, 8);
    EXPECT_EQ(at_96.cell_height, 16);
    EXPECT_EQ(at_96.scale, 1);
    EXPECT_EQ(at_96.text_area_left, 2);
    EXPECT_EQ(at_96.caret_width, 1);

    const FontMetrics at_144 = font_metrics(8, 16, 144);
    EXPECT_EQ(at_144.cell_width, 16);
    EXPECT_EQ(at_144.cell_height, 32);
    // The margin scales by the DPI ratio, 2 * 1.5 = 3, although the cells are doubled.
    EXPECT_EQ(at_144.text_area_left, 3);
    EXPECT_EQ(at_144.caret_width, 2);

    // A user bitmap of 16 x 32 cells doubles the same way.
    const FontMetrics user_at_192 = font_metrics(16, 32, 192);
    EXPECT_EQ(user_at_192.cell_width, 32);
    EXPECT_EQ(user_at_192.cell_height, 64);
    EXPECT_EQ(user_at_192.scale, 2);
    EXPECT_EQ(user_at_192.text_area_left, 4);
}

}  // namespace
}  // namespace lumaret
