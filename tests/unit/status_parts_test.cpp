#include "view/status_parts.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

// What the texts of a fresh window need: "Ln 1", "Col 1", "Ch 1", nothing, "INS".
constexpr StatusPartEdges short_texts = {0, 30, 36, 30, 0, 24};

TEST(StatusParts, FixedWidthsAtTheRightScaledToTheDisplay) {
    struct Case {
        int dpi;
        StatusPartEdges edges;
    };
    const Case cases[] = {
        {96, {1000 - 260, 1000 - 190, 1000 - 120, 1000 - 50, 1000 - 30, 1000}},
        {120, {1000 - 325, 1000 - 238, 1000 - 150, 1000 - 63, 1000 - 38, 1000}},
        {144, {1000 - 390, 1000 - 285, 1000 - 180, 1000 - 75, 1000 - 45, 1000}},
        {192, {1000 - 520, 1000 - 380, 1000 - 240, 1000 - 100, 1000 - 60, 1000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(status_part_edges(1000, c.dpi, short_texts), c.edges) << c.dpi;
    }
}

TEST(StatusParts, APartWhoseTextDoesNotFitWidensAndThePartsLeftOfItMove) {
    StatusPartEdges needed = short_texts;
    needed[2] = 95;  // "Col 768000004"
    EXPECT_EQ(status_part_edges(1000, 96, needed),
              (StatusPartEdges{1000 - 285, 1000 - 215, 1000 - 120, 1000 - 50, 1000 - 30, 1000}));

    // Exactly the part's width still fits; the mode part widens at 144 DPI too.
    needed = short_texts;
    needed[1] = 70;
    needed[5] = 50;
    EXPECT_EQ(status_part_edges(1000, 96, needed),
              (StatusPartEdges{1000 - 280, 1000 - 210, 1000 - 140, 1000 - 70, 1000 - 50, 1000}));
    EXPECT_EQ(status_part_edges(1000, 144, needed),
              (StatusPartEdges{1000 - 395, 1000 - 290, 1000 - 185, 1000 - 80, 1000 - 50, 1000}));
}

}  // namespace
}  // namespace lumaret
