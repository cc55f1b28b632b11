#include "view/layout.h"

#include <gtest/gtest.h>

#include "app/document_session.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::block_text;
using testing::EditorFixture;

// The recording window's text area holds 80 x 25 cells without bars; a bar
// is 17 pixels, so with the other bar shown 77 columns or 23 lines fit.
class Layout : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }
    ScrollBarState bar(ScrollAxis axis) {
        ScrollBarState state;
        window().read_scroll_bar(axis, state);
        return state;
    }

    EditorFixture fixture;
};

struct BarCase {
    const char* name;
    int lines;
    int width;  // of every line; the column extent is width + 2
    bool vertical;
    bool horizontal;
    int vertical_page;  // as the core reads it: 1 for a hidden bar
    int horizontal_page;
};

const BarCase bar_cases[] = {
    {"fits exactly", 25, 78, false, false, 1, 1},
    {"taller and wider", 100, 200, true, true, 23, 77},
    {"taller, and the vertical bar makes it wider", 26, 78, true, true, 23, 77},
    {"only taller", 26, 70, true, false, 25, 1},
    {"wider, and the horizontal bar makes it taller", 25, 100, true, true, 23, 77},
    {"only wider", 23, 100, false, true, 1, 80},
};

TEST_F(Layout, ShowsTheBarsTheTextNeedsWithTheirRangesAndPages) {
    for (const BarCase& c : bar_cases) {
        SCOPED_TRACE(c.name);
        load(block_text(c.lines, c.width));
        // Laying out again must find the same bars: the area is measured as if
        // the bars that are shown now were not.
        for (int round = 0; round < 2; ++round) {
            layout_main_window(editor());
            EXPECT_EQ(window().has_scroll_bar(ScrollAxis::vertical), c.vertical);
            EXPECT_EQ(window().has_scroll_bar(ScrollAxis::horizontal), c.horizontal);
            EXPECT_EQ(get_vscroll_page(editor()), c.vertical_page);
            EXPECT_EQ(get_hscroll_page(editor()), c.horizontal_page);
            EXPECT_EQ(bar(ScrollAxis::vertical).max, c.lines - 1);
            EXPECT_EQ(bar(ScrollAxis::horizontal).max, c.width + 1);
        }
        EXPECT_EQ(get_vscroll_pos(editor()), 0);
        EXPECT_EQ(get_hscroll_pos(editor()), 0);
    }
}

TEST_F(Layout, SetsTheStatusPartsAndPlacesTheEditWindowAboveTheStatusBar) {
    window().main_client = {1000, 600};
    layout_main_window(editor());
    const int w = 1000 - 17;
    EXPECT_EQ(window().status_parts, (std::vector<int>{w - 260, w - 190, w - 120, w - 50, w - 30, w}));
    EXPECT_EQ(window().edit_window, (Rect{0, 0, 1000, 600 - 22}));
    EXPECT_EQ(get_vscroll_page(editor()), 1);
}

// The recording bar's texts need 6 pixels a character and 6 more.
TEST_F(Layout, AStatusPartWidensOnlyWhileItsTextDoesNotFit) {
    window().main_client = {1000, 600};
    layout_main_window(editor());
    const int w = 1000 - 17;
    const std::vector<int> standard{w - 260, w - 190, w - 120, w - 50, w - 30, w};
    ASSERT_EQ(window().status_parts, standard);
    const int sets = window().status_part_sets;

    window().set_status_text(2, u"Col 1234567");  // 72 pixels: two more than the part has
    fit_status_parts(editor());
    EXPECT_EQ(window().status_parts, (std::vector<int>{w - 262, w - 192, w - 120, w - 50, w - 30, w}));
    window().set_status_text(2, u"Col 768000004");
    window().set_status_text(5, u"OVR");
    fit_status_parts(editor());
    EXPECT_EQ(window().status_parts, (std::vector<int>{w - 274, w - 204, w - 120, w - 50, w - 30, w}));

    window().set_status_text(2, u"Col 12");
    fit_status_parts(editor());
    EXPECT_EQ(window().status_parts, standard);
    // Texts that fit where the parts are leave the bar alone.
    const int sets_now = window().status_part_sets;
    window().set_status_text(1, u"Ln 7");
    fit_status_parts(editor());
    EXPECT_EQ(window().status_part_sets, sets_now);
    EXPECT_EQ(sets_now, sets + 3);
}

TEST_F(Layout, TheStatusPartsAndTheCellsFollowTheDpi) {
    window().main_client = {1000, 600};
    editor().font = font_metrics(8, 16, 144);
    load(block_text(100, 200));
    layout_main_window(editor());
    const int w = 1000 - 17;
    EXPECT_EQ(window().status_parts, (std::vector<int>{w - 390, w - 285, w - 180, w - 75, w - 45, w}));
    // 1000 - 3 - 17 pixels across and 578 - 17 down, in cells of 16 x 32.
    EXPECT_EQ(get_hscroll_page(editor()), 61);
    EXPECT_EQ(get_vscroll_page(editor()), 17);
}

TEST_F(Layout, DoesNothingWhileMinimised) {
    load(block_text(100, 200));
    const Rect placed = window().edit_window;
    window().minimised = true;
    window().main_client = {0, 0};
    window().status_parts.clear();
    layout_main_window(editor());
    EXPECT_TRUE(window().status_parts.empty());
    EXPECT_EQ(window().edit_window, placed);
    EXPECT_EQ(get_vscroll_page(editor()), 23);
}

// A taller window shows more lines at the bottom; the bar clamps the first
// visible line and the pixels move down by the lines it gave up.
TEST_F(Layout, ScrollsThePixelsWhenTheBarsClampThePositions) {
    load(block_text(100, 200));
    set_vscroll_pos(editor(), 99);
    set_hscroll_pos(editor(), 500);
    ASSERT_EQ(get_vscroll_pos(editor()), 100 - 23);
    ASSERT_EQ(get_hscroll_pos(editor()), 202 - 77);
    window().scrolled.clear();
    window().main_client = {8 * 100 + 2, 16 * 50 + 22};
    layout_main_window(editor());
    EXPECT_EQ(get_vscroll_pos(editor()), 100 - 48);
    EXPECT_EQ(get_hscroll_pos(editor()), 202 - 97);
    EXPECT_EQ(window().scrolled, (std::vector<std::pair<int, int>>{{20 * 8, 25 * 16}}));
}

TEST_F(Layout, ANewDocumentHidesTheBarsOfTheLastOne) {
    load(block_text(100, 200));
    ASSERT_TRUE(window().has_scroll_bar(ScrollAxis::vertical));
    new_document(editor(), false);
    EXPECT_FALSE(window().has_scroll_bar(ScrollAxis::vertical));
    EXPECT_FALSE(window().has_scroll_bar(ScrollAxis::horizontal));
}

// After a tab-size change every width is measured again; the selection goes,
// the caret and the anchor stay, and the whole view is repainted.
TEST_F(Layout, RecountMeasuresEveryLineClearsTheSelectionAndRepaintsAll) {
    load("\tab\r\n" + std::string(70, 'x') + "\r\n\t\t\tz");
    ASSERT_EQ(editor().document.column_extent(), 72);
    set_selection(editor(), {1, 0}, {3, 2});
    testing::put_caret(editor(), {3, 2});
    editor().selection.anchor = {1, 0};
    window().full_invalidations = 0;

    editor().settings.tab_size = 32;
    recount_line_widths(editor());
    EXPECT_EQ(editor().document.column_extent(), 3 * 32 + 1 + 2);
    EXPECT_TRUE(window().has_scroll_bar(ScrollAxis::horizontal));
    EXPECT_EQ(bar(ScrollAxis::horizontal).max, 3 * 32 + 2);
    EXPECT_FALSE(has_selection(editor()));
    EXPECT_EQ(caret_position(editor()), (TextPos{3, 2}));
    EXPECT_EQ(editor().selection.anchor, (BytePos{1, 0}));
    EXPECT_EQ(window().full_invalidations, 1);
}

}  // namespace
}  // namespace lumaret
