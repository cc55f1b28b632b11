/*
 * Checks where the main window is placed, from the saved settings and the screen's work area.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

TEST(WindowPlacement, MovesTheSavedRectangleIntoTheWorkAreaWithoutResizing) {
    const Rect work{0, 0, 1280, 760};
    struct Case {
        std::int32_t x, y, wide, high;
        WindowPlacement expected;
    };
    // The second case moves to 1280 - 640 = 640 and 760 - 480 = 280. For a window larger than the
    // work area that sum would be negative (1280 - 2000), so the left and top edges win and it
    // sits at 0, 0.
    const Case cases[] = {
        {100, 50, 640, 480, {100, 50, 640, 480}},
        {1000, 600, 640, 480, {640, 280, 640, 480}},  // off the right and bottom edges
        {-300, -20, 640, 480, {0, 0, 640, 480}},      // off the left and top edges
        {-10, -10, 2000, 900, {0, 0, 2000, 900}},     // larger than the work area
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.x = c.x;
        settings.y = c.y;
        settings.wide = c.wide;
        settings.high = c.high;
        const WindowPlacement p = place_main_window(settings, work);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

TEST(WindowPlacement, WithoutASavedRectangleTheSystemChoosesTheSize) {
    // With default settings the position is the work area's top left corner, and the size stays at
    // the unset marker.
    const WindowPlacement p = place_main_window(Settings{}, Rect{40, 30, 1280, 760});
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, unset_coordinate);
    EXPECT_EQ(p.height, unset_coordinate);
}

}  // namespace
}  // namespace lumaret
