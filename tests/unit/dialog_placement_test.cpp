/*
 * Checks the arithmetic that places a dialog: centring it on its owner, then pushing it inside the
 * work area. Both steps work on rectangles of left, top, right and bottom alone, so no window is
 * needed.
 */
#include "dialogs/dialog_placement.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace lumaret {
namespace {

TEST(DialogPlacement, CentresOnTheOwnerTruncatingHalves) {
    EXPECT_EQ(centre_on_owner({100, 50, 901, 651}, {262, 127}), (Rect{369, 287, 631, 414}));
    // Sizes are halved, not sums of edges: -1000 + 301 / 2 - 50 is -900, whereas halving -1699
    // towards zero would give -899.
    EXPECT_EQ(centre_on_owner({-1000, -1000, -699, -699}, {100, 100}), (Rect{-900, -900, -800, -800}));
}

TEST(DialogPlacement, StaysInsideTheWorkArea) {
    const Rect work{0, 0, 1280, 760};
    struct Case {
        Rect window;
        Rect expected;
    };
    // The left and top edges win when the window does not fit, which keeps its top left corner
    // visible.
    const Case cases[] = {
        {{400, 300, 662, 427}, {400, 300, 662, 427}},      // already inside
        {{1200, 700, 1462, 827}, {1018, 633, 1280, 760}},  // off the right and bottom
        {{-50, -20, 212, 107}, {0, 0, 262, 127}},          // off the left and top
        {{300, -100, 830, 1200}, {300, 0, 830, 1300}},     // taller than the work area: top aligned
        {{-10, 10, 1500, 200}, {0, 10, 1510, 200}},        // wider: left aligned
    };
    for (const Case& c : cases) EXPECT_EQ(keep_inside_work_area(c.window, work), c.expected);
}

TEST(DialogPlacement, ASecondMonitorsWorkAreaIsUsedAsGiven) {
    const Rect second{1280, 0, 2560, 1000};
    const Rect owner{1500, 100, 2300, 700};
    const Rect placed = keep_inside_work_area(centre_on_owner(owner, {528, 423}), second);
    EXPECT_EQ(placed, (Rect{1636, 189, 2164, 612}));
}

}  // namespace
}  // namespace lumaret
