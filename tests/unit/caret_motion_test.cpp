/*
 * Drives move_caret and move_caret_to_byte on an editor with a fake platform and checks what a
 * move does to scrolling, status, caret drawing, selection and search origin. The tests load a
 * document, bring the state they depend on to known values, make the move, then read the editor or
 * the fake window, which records scrolls, repaints and timer starts. The expected numbers rest on
 * a page of 25 lines by 80 columns, 16-pixel lines and a tab size of 4. Window records are cleared
 * after the setup where a test counts them, so that only the move itself shows up.
 */
#include "view/caret_motion.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"
#include "view/caret.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::block_text;
using testing::EditorFixture;

// Both moves forget the search origin and notify. They differ in the anchor alone: collapse takes
// it along, so nothing stays selected, while extend leaves it where it was.
constexpr CaretMove collapse{.reset_anchor = true, .forget_search_origin = true, .notify = true};
constexpr CaretMove extend{.reset_anchor = false, .forget_search_origin = true, .notify = true};

class CaretMotion : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }

    // GoogleTest builds a new fixture object for each test, but the cases looped over inside one
    // test share it and must reset what they depend on.
    EditorFixture fixture;
};

struct VerticalCase {
    int top;
    int line;
    int expected_top;
};

// 100 short lines: only the vertical bar, 25 lines a page.
const VerticalCase vertical_cases[] = {
    {0, 24, 0},                                // the last visible line
    {0, 25, 1},                                // one below: exactly one line
    {60, 70, 60}, {60, 85, 61}, {60, 59, 59},  // one above
    {60, 10, 10},                              // far above: its line becomes the first
    {0, 500, 75},                              // clamped to the last line, which ends the last page
};

TEST_F(CaretMotion, KeepsTheCaretsLineInViewScrollingAsLittleAsPossible) {
    load(block_text(100, 10));
    for (const VerticalCase& c : vertical_cases) {
        SCOPED_TRACE("top " + std::to_string(c.top) + " to line " + std::to_string(c.line));
        // Written straight into the selection, so that the caret starts on the first visible line
        // without a move_caret that could scroll by itself.
        editor().selection.caret.line = c.top;
        set_vscroll_pos(editor(), c.top);
        window().scrolled.clear();
        move_caret(editor(), 3, c.line, collapse);
        EXPECT_EQ(get_vscroll_pos(editor()), c.expected_top);
        if (c.expected_top == c.top) {
            EXPECT_TRUE(window().scrolled.empty());
        } else {
            // One scroll must cover the whole distance, in pixels and signed by the way the
            // content moves: top 0 to 1 gives -16, top 60 to 10 gives 800.
            EXPECT_EQ(window().scrolled, (std::vector<std::pair<int, int>>{{0, (c.top - c.expected_top) * 16}}));
        }
    }
}

struct HorizontalCase {
    int left;
    int col;
    int line;
    int expected_left;
};

// Line 0 has a tab over columns 98 and 99, then 'y' at 100; line 1 starts
// with a tab. A caret inside a tab is kept in view at the tab's start.
const HorizontalCase horizontal_cases[] = {
    {0, 99, 0, 19},
    {0, 100, 0, 21},
    {20, 99, 0, 20},
    {3, 2, 1, 0},
};

// On a page of 80 columns, column 99 counts as the tab's start 98, so left becomes 98 - 79 = 19,
// while 'y' at 100 needs 21. With left at 20, column 98 is already in view and nothing moves.
TEST_F(CaretMotion, KeepsTheCaretsCharacterInViewAtItsStartColumn) {
    load(std::string(98, 'x') + "\ty\r\n\tq");
    ASSERT_EQ(get_hscroll_page(editor()), 80);
    for (const HorizontalCase& c : horizontal_cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + " to column " + std::to_string(c.col));
        set_hscroll_pos(editor(), c.left);
        move_caret(editor(), c.col, c.line, collapse);
        EXPECT_EQ(get_hscroll_pos(editor()), c.expected_left);
        // Only the scrolling uses the tab's start; the caret keeps the column it was given.
        EXPECT_EQ(caret_column(editor()), c.col);
    }
    // The caret is drawn at the tab's start too.
    EXPECT_EQ(get_caret_rect(editor()).left, 2);
}

TEST_F(CaretMotion, ANotifiedMoveRefreshesTheStatusShowsTheCaretAndRepaintsBothCarets) {
    load(block_text(100, 10));
    editor().flags.edit_has_focus = true;
    editor().flags.caret_visible = false;
    const Rect before = get_caret_rect(editor());
    window().invalidated.clear();
    window().caret_timer_starts = 0;

    move_caret(editor(), 4, 2, collapse);
    EXPECT_EQ(window().status[1], "Ln 3");
    EXPECT_EQ(window().status[2], "Col 5");
    EXPECT_TRUE(editor().flags.caret_visible);
    EXPECT_EQ(window().caret_timer_starts, 1);
    const Rect after = get_caret_rect(editor());
    // The old place is repainted first, then the new one twice. The order and the repeat are both
    // part of the expectation.
    EXPECT_EQ(window().invalidated, (std::vector<Rect>{before, after, after}));
}

TEST_F(CaretMotion, AMoveWithoutNotifyNeitherScrollsNorRefreshesTheStatus) {
    load(block_text(100, 10));
    editor().flags.edit_has_focus = true;
    editor().flags.caret_visible = false;
    window().caret_timer_starts = 0;
    const auto status = window().status;

    move_caret(editor(), 4, 60, {.reset_anchor = true, .forget_search_origin = false, .notify = false});
    EXPECT_EQ(caret_position(editor()), (TextPos{4, 60}));
    EXPECT_EQ(get_vscroll_pos(editor()), 0);
    EXPECT_EQ(window().status, status);
    EXPECT_FALSE(editor().flags.caret_visible);
    EXPECT_EQ(window().caret_timer_starts, 0);
}

TEST_F(CaretMotion, ExtendingSelectsFromTheAnchorAndCollapsingMovesTheAnchor) {
    load(block_text(10, 10));
    move_caret(editor(), 2, 1, collapse);
    move_caret(editor(), 5, 3, extend);
    EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{2, 1}));
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{5, 3}));
    // Moving to the other side of the anchor swaps the ends: start and end stay in document order,
    // and the anchor {2, 1} is now the end.
    move_caret(editor(), 0, 0, extend);
    EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{0, 0}));
    EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{2, 1}));

    move_caret(editor(), 7, 4, collapse);
    EXPECT_FALSE(has_selection(editor()));
    EXPECT_EQ(column_position(editor(), editor().selection.anchor), (TextPos{7, 4}));
}

TEST_F(CaretMotion, ForgetsTheSearchOriginOnlyWhenAsked) {
    load(block_text(10, 10));
    editor().search.origin = BytePos{3, 0};
    move_caret(editor(), 1, 1, {.reset_anchor = true, .forget_search_origin = false, .notify = true});
    EXPECT_TRUE(editor().search.has_origin());
    move_caret(editor(), 2, 1, collapse);
    EXPECT_FALSE(editor().search.has_origin());
}

struct ByteCase {
    int offset;
    int line;
    TextPos expected;
};

// Line 0 is TAB 'a' 'b' (tab size 4), line 1 "xyz".
const ByteCase byte_cases[] = {
    {0, 0, {0, 0}}, {1, 0, {4, 0}}, {3, 0, {6, 0}}, {99, 0, {6, 0}},  // past the end: the line's width
    {2, 7, {2, 1}},                                                   // a line past the end: the last line
};

// Offsets count bytes and the result counts columns: offset 1 is 'a', which stands at column 4
// because the tab before it fills columns 0 to 3.
TEST_F(CaretMotion, ToAByteStandsWhereThatByteBegins) {
    load("\tab\r\nxyz");
    for (const ByteCase& c : byte_cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " line " + std::to_string(c.line));
        move_caret_to_byte(editor(), c.offset, c.line, collapse);
        EXPECT_EQ(caret_position(editor()), c.expected);
    }
}

}  // namespace
}  // namespace lumaret
