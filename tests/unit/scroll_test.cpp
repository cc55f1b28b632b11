#include "view/scroll.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::block_text;
using testing::EditorFixture;
using testing::RecordingWindow;

// The test double stands in for the system's scroll bars, so it must clamp
// as they do or every scrolling test downstream would check the wrong thing.
struct BarCase {
    int max;
    int page;
    int requested;
    int stored_pos;
    int stored_page;
    bool shown;
};

const BarCase bar_cases[] = {
    {99, 23, 200, 77, 23, true},                             // the last page ends at the last position
    {99, 23, -5, 0, 23, true},   {99, 0, 200, 99, 0, true},  // a page of 0 clamps as a page of 1
    {9, 10, 5, 0, 10, false},                                // the page covers the range: hidden, at 0
    {9, 30, 5, 0, 10, false},                                // a page beyond the range is cut to it
    {-1, 80, 5, 0, 1, false},                                // an empty range becomes 0 .. 0
};

TEST(RecordingScrollBar, ClampsAsTheSystemsBarsDo) {
    for (const BarCase& c : bar_cases) {
        SCOPED_TRACE("max " + std::to_string(c.max) + " page " + std::to_string(c.page));
        RecordingWindow window;
        window.write_scroll_pos(ScrollAxis::vertical, 40);
        window.set_scroll_range(ScrollAxis::vertical, c.max, c.page);
        window.write_scroll_pos(ScrollAxis::vertical, c.requested);
        ScrollBarState state;
        ASSERT_TRUE(window.read_scroll_bar(ScrollAxis::vertical, state));
        EXPECT_EQ(state.pos, c.stored_pos);
        EXPECT_EQ(state.page, c.stored_page);
        EXPECT_EQ(window.has_scroll_bar(ScrollAxis::vertical), c.shown);
    }
}

// The bar of a 10-line document still holds a page of 10 while hidden; the
// core must not look at it.
TEST(ScrollGetters, AHiddenBarReadsPositionZeroAndPageOne) {
    EditorFixture fixture;
    testing::make_document(fixture, block_text(10, 10));
    ScrollBarState state;
    fixture.fake.window.read_scroll_bar(ScrollAxis::vertical, state);
    ASSERT_EQ(state.page, 10);
    EXPECT_EQ(get_vscroll_pos(fixture.editor), 0);
    EXPECT_EQ(get_vscroll_page(fixture.editor), 1);
    EXPECT_EQ(get_hscroll_pos(fixture.editor), 0);
    EXPECT_EQ(get_hscroll_page(fixture.editor), 1);
}

// 100 lines of 200 columns: pages of 23 lines and 77 columns, the last pages
// starting at line 77 and column 125.
class ScrollNotifications : public ::testing::Test {
protected:
    ScrollNotifications() { testing::make_document(fixture, block_text(100, 200)); }
    Editor& editor() { return fixture.editor; }
    RecordingWindow& window() { return fixture.fake.window; }

    EditorFixture fixture;
};

struct NotificationCase {
    ScrollAxis axis;
    int start;
    ScrollRequest request;
    int expected;
};

constexpr int track = 12;

const NotificationCase notification_cases[] = {
    {ScrollAxis::vertical, 40, ScrollRequest::line_up, 39},
    {ScrollAxis::vertical, 40, ScrollRequest::line_down, 41},
    {ScrollAxis::vertical, 40, ScrollRequest::page_up, 17},
    {ScrollAxis::vertical, 40, ScrollRequest::page_down, 63},
    {ScrollAxis::vertical, 70, ScrollRequest::page_down, 77},
    {ScrollAxis::vertical, 40, ScrollRequest::thumb_track, track},
    {ScrollAxis::vertical, 40, ScrollRequest::thumb_position, track},
    {ScrollAxis::vertical, 40, ScrollRequest::top, 0},
    {ScrollAxis::vertical, 40, ScrollRequest::bottom, 77},
    {ScrollAxis::vertical, 40, ScrollRequest::end_scroll, 40},
    {ScrollAxis::vertical, 0, ScrollRequest::line_up, 0},
    {ScrollAxis::horizontal, 50, ScrollRequest::line_up, 49},
    {ScrollAxis::horizontal, 50, ScrollRequest::line_down, 51},
    {ScrollAxis::horizontal, 50, ScrollRequest::page_up, 0},
    {ScrollAxis::horizontal, 50, ScrollRequest::page_down, 125},
    {ScrollAxis::horizontal, 50, ScrollRequest::thumb_track, track},
    {ScrollAxis::horizontal, 50, ScrollRequest::top, 0},
    {ScrollAxis::horizontal, 50, ScrollRequest::bottom, 125},
    {ScrollAxis::horizontal, 50, ScrollRequest::end_scroll, 50},
};

TEST_F(ScrollNotifications, MoveThePositionAndThePixelsByWholeCells) {
    for (const NotificationCase& c : notification_cases) {
        const bool vertical = c.axis == ScrollAxis::vertical;
        SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + " request " +
                     std::to_string(static_cast<int>(c.request)) + " from " + std::to_string(c.start));
        vertical ? set_vscroll_pos(editor(), c.start) : set_hscroll_pos(editor(), c.start);
        window().set_track_pos(c.axis, track);
        window().scrolled.clear();

        vertical ? on_vertical_scroll(editor(), c.request) : on_horizontal_scroll(editor(), c.request);

        EXPECT_EQ(vertical ? get_vscroll_pos(editor()) : get_hscroll_pos(editor()), c.expected);
        const int moved = c.start - c.expected;
        if (moved == 0) {
            EXPECT_TRUE(window().scrolled.empty());
        } else {
            const std::pair<int, int> pixels = vertical ? std::pair{0, moved * 16} : std::pair{moved * 8, 0};
            EXPECT_EQ(window().scrolled, (std::vector<std::pair<int, int>>{pixels}));
        }
        set_vscroll_pos(editor(), 0);
        set_hscroll_pos(editor(), 0);
    }
}

}  // namespace
}  // namespace lumaret
