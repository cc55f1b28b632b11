/*
 * Checks how ranges of document bytes map to the window's cells and pixels, and back. A test loads
 * a text, scrolls, then asks for the visible range, the position under a point or the rectangles
 * of a range, or has a range selected or scrolled to. Text comes before scrolling because the
 * scroll bars stop at limits set by the document's size. A range's end is exclusive, so one that
 * ends at byte 0 of a line covers nothing of that line.
 */
#include "automation/view_ranges.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/scroll.h"
#include "view/status_parts.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// The window shows 8 x 16 cells from 2 pixels in; with both scroll bars a
// text of 100 lines by 200 columns shows 24 rows (the last cut off) and 78
// columns.
class ViewRanges : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    Editor& editor() { return fixture.editor; }
    // Column and row count from the view's top left cell, not from the document's: cells(4, 0, 3)
    // runs from x 34 to 58 and y 0 to 16.
    static Rect cells(int col, int row, int width) {
        return {2 + col * 8, row * 16, 2 + (col + width) * 8, row * 16 + 16};
    }

    EditorFixture fixture;
};

TEST_F(ViewRanges, TheVisibleRangeIsTheLinesOnScreen) {
    load(testing::block_text(100, 200));
    set_vscroll_pos(editor(), 10);
    EXPECT_EQ(visible_range(editor()), (TextRange{{0, 10}, {0, 34}}));
    set_vscroll_pos(editor(), 1000);
    ASSERT_EQ(get_vscroll_pos(editor()), 77);
    EXPECT_EQ(visible_range(editor()), (TextRange{{0, 77}, {200, 99}}));

    load("ab\ncd");
    EXPECT_EQ(visible_range(editor()), (TextRange{{0, 0}, {2, 1}}));
}

TEST_F(ViewRanges, APointNamesThePositionAClickThereWould) {
    load("\tab\r\nhello\r\nend");
    struct Case {
        int x;
        int y;
        BytePos expected;
    };
    // A point goes to the nearer edge of its character. The tab is 32 pixels wide, so 10 pixels in
    // is before it and 17 is after it. Points right of the text, left of it or below the last line
    // are held to the line's end, its start and the last line.
    const Case cases[] = {
        {2 + 10, 5, {0, 0}}, {2 + 17, 5, {1, 0}},      {2 + 32 + 5, 5, {2, 0}},
        {600, 20, {5, 1}},   {2 + 9, 16 * 20, {1, 2}}, {-5, 20, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(position_at_point(editor(), c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    load(testing::block_text(100, 200));
    set_vscroll_pos(editor(), 10);
    set_hscroll_pos(editor(), 20);
    EXPECT_EQ(position_at_point(editor(), 2 + 3 * 8 + 1, 2 * 16 + 3), (BytePos{23, 12}));
}

TEST_F(ViewRanges, RectanglesCoverTheCellsOfEachLineWithItsBreakCell) {
    load("\tab\r\nhello\r\nend");
    struct Case {
        const char* what;
        TextRange range;
        std::vector<Rect> expected;
    };
    // After the tab's four cells, "ab" and the break cell make three. An empty range still gets
    // the cells of the character it stands at, or one cell where no character follows.
    const Case cases[] = {
        {"from after a tab into the next line", {{1, 0}, {2, 1}}, {cells(4, 0, 3), cells(0, 1, 2)}},
        {"a line and its terminator", {{0, 1}, {0, 2}}, {cells(0, 1, 6)}},
        {"the tab alone", {{0, 0}, {1, 0}}, {cells(0, 0, 4)}},
        {"the last line has no break cell", {{0, 2}, {3, 2}}, {cells(0, 2, 3)}},
        {"empty at a line's end: the cell after the text", {{5, 1}, {5, 1}}, {cells(5, 1, 1)}},
        {"empty at a tab: its cells", {{0, 0}, {0, 0}}, {cells(0, 0, 4)}},
        {"empty at the document's end", {{3, 2}, {3, 2}}, {cells(3, 2, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(range_rectangles(editor(), c.range), c.expected);
    }
}

TEST_F(ViewRanges, RectanglesKeepToWhatIsScrolledIntoView) {
    load(testing::block_text(100, 300));
    set_vscroll_pos(editor(), 10);
    // The bar stops at the last page: columns 225 to 302 show.
    set_hscroll_pos(editor(), 1000);
    ASSERT_EQ(get_hscroll_pos(editor()), 225);
    EXPECT_EQ(range_rectangles(editor(), {{300, 12}, {300, 12}}), (std::vector<Rect>{cells(75, 2, 1)}));
    EXPECT_EQ(range_rectangles(editor(), {{200, 8}, {230, 11}}), (std::vector<Rect>{cells(0, 0, 76), cells(0, 1, 5)}));
    EXPECT_EQ(range_rectangles(editor(), {{10, 12}, {20, 12}}), std::vector<Rect>{});
    EXPECT_EQ(range_rectangles(editor(), {{300, 9}, {300, 9}}), std::vector<Rect>{});
    EXPECT_EQ(range_rectangles(editor(), {{0, 33}, {0, 34}}).size(), 1u);
    EXPECT_EQ(range_rectangles(editor(), {{0, 34}, {1, 34}}), std::vector<Rect>{});
}

TEST_F(ViewRanges, SelectingARangeSelectsAsTheMouseWould) {
    load("ab\r\ncd\r\nef");
    ASSERT_TRUE(select_range(editor(), {{1, 0}, {0, 2}}));
    // The reference stays bound to the editor's selection, so the checks further down see later
    // changes through it.
    const Selection& s = editor().selection;
    EXPECT_EQ(s.anchor, (BytePos{1, 0}));
    EXPECT_EQ(s.caret, (BytePos{0, 2}));
    EXPECT_EQ(s.start, (BytePos{1, 0}));
    EXPECT_EQ(s.end, (BytePos{0, 2}));
    EXPECT_EQ(fixture.fake.window.status[status_line], "Ln 3");

    ASSERT_TRUE(select_range(editor(), {{2, 1}, {2, 1}}));
    EXPECT_EQ(s.caret, (BytePos{2, 1}));
    EXPECT_EQ(s.start, s.end);
    EXPECT_EQ(fixture.fake.window.status[status_line], "Ln 2");

    // While a macro is recorded the request is refused and the selection stays as it was.
    editor().flags.macro_recording = true;
    EXPECT_FALSE(select_range(editor(), {{0, 0}, {2, 2}}));
    EXPECT_EQ(s.caret, (BytePos{2, 1}));
}

TEST_F(ViewRanges, ScrollingBringsTheRangeToTheTopOrTheBottom) {
    load(testing::block_text(100, 200));
    scroll_range_into_view(editor(), {{0, 50}, {5, 52}}, true);
    EXPECT_EQ(get_vscroll_pos(editor()), 50);
    // 23 whole rows show, so line 52 is the bottom one from line 30 on.
    scroll_range_into_view(editor(), {{0, 50}, {5, 52}}, false);
    EXPECT_EQ(get_vscroll_pos(editor()), 30);
    scroll_range_into_view(editor(), {{0, 50}, {0, 53}}, false);
    EXPECT_EQ(get_vscroll_pos(editor()), 30);
    EXPECT_EQ(get_hscroll_pos(editor()), 0);

    // The bar stops at column 125, from where column 150 shows.
    scroll_range_into_view(editor(), {{150, 60}, {160, 60}}, true);
    EXPECT_EQ(get_hscroll_pos(editor()), 125);
    // The range is wider than the 78 columns in view, so its start wins and goes to the left edge.
    scroll_range_into_view(editor(), {{10, 60}, {170, 60}}, true);
    EXPECT_EQ(get_hscroll_pos(editor()), 10);
    // Columns 10 to 87 already show the start at 80, so the view stays, though the range's end is
    // out of sight.
    scroll_range_into_view(editor(), {{80, 60}, {170, 60}}, true);
    EXPECT_EQ(get_hscroll_pos(editor()), 10);
}

}  // namespace
}  // namespace lumaret
