/*
 * Calls the pointer handlers directly with pixel points and checks the caret, selection and scroll
 * positions they leave behind. Selections are written as pictures: the document text with | at the
 * caret and [ at the selection's other end, which may lie on either side of it. Most tests walk a
 * table of cases and rebuild the document for the case at hand, since a handler changes the editor
 * it is given. Drags start with the click or double click that sets the anchor, and the word
 * returned by a double click is handed on to the drag calls that follow.
 */
#include "view/mouse.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// The left half of a cell on a visible row (8 x 16 cells, text 2 pixels in):
// the caret goes before the character there.
PixelPoint cell(int col, int row) { return {2 + col * 8 + 1, row * 16 + 8}; }

class Mouse : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    // Builds the document, caret and selection from a picture; the overload without arguments
    // reads them back in the same notation, so a test can compare before and after as text.
    void picture(const std::string& text) { testing::make_picture(fixture, text); }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }

    EditorFixture fixture;
};

struct HitCase {
    const char* what;
    int x;
    int y;
    // Column first, then line. The column is the one on screen, so the place after a tab at the
    // start of a line is 4, not 1.
    TextPos expected;
};

// Line 0: a tab over columns 0-3, then "ab"; line 1: "hello world"; line 2: "end".
const HitCase unscrolled_hits[] = {
    {"the 2-pixel left margin", 1, 20, {0, 1}},
    {"a point less than a cell left of the text", -5, 20, {0, 1}},
    {"left half of a tab at column 0", 2 + 10, 5, {0, 0}},
    {"the middle of that tab", 2 + 16, 5, {0, 0}},
    {"right half of that tab", 2 + 17, 5, {4, 0}},
    {"on the middle of 'a'", 2 + 32 + 4, 5, {4, 0}},
    {"past the middle of 'a'", 2 + 32 + 5, 5, {5, 0}},
    {"past the end of a line", 600, 20, {11, 1}},
    {"below the last line", 2 + 8 + 1, 16 * 20, {1, 2}},
    {"a point less than a cell above the text", 2 + 32 + 1, -15, {4, 0}},
};

// The exact middle still belongs to the left edge. The tab covers pixels 2 to 34 with its middle
// at 18: x = 18 gives column 0 and x = 19 gives column 4. Points below the text take the last line
// but keep their own column.
TEST_F(Mouse, HitTestFindsTheNearerEdgeOfTheCharacterUnderAPoint) {
    load("\tab\r\nhello world\r\nend");
    for (const HitCase& c : unscrolled_hits) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hit_test(editor(), c.x, c.y), c.expected);
    }
}

// First visible line 10 and column 20 of a text 100 lines by 200 columns.
const HitCase scrolled_hits[] = {
    {"a cell inside the view", 2 + 3 * 8 + 1, 2 * 16 + 3, {23, 12}},
    {"a point less than a cell above the text", 2 + 1, -15, {20, 10}},
    {"a cell's height above the text", 2 + 1, -17, {20, 9}},
    {"a cell's width left of the text", -7, 8, {19, 10}},
};

TEST_F(Mouse, HitTestCountsFromTheFirstVisibleLineAndColumn) {
    load(testing::block_text(100, 200));
    set_vscroll_pos(editor(), 10);
    set_hscroll_pos(editor(), 20);
    for (const HitCase& c : scrolled_hits) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hit_test(editor(), c.x, c.y), c.expected);
    }
}

// At 144 DPI cells are 16 x 32 and the text starts 3 pixels in.
const HitCase scaled_hits[] = {
    {"the left half of 'e'", 3 + 16 + 7, 40, {1, 1}},
    {"the middle of 'e'", 3 + 16 + 8, 40, {1, 1}},
    {"the centre of the right half of 'e'", 3 + 16 + 12, 40, {2, 1}},
    {"the right half of the tab's last cell", 3 + 3 * 16 + 12, 10, {4, 0}},
    {"the 3-pixel margin", 2, 70, {0, 2}},
};

TEST_F(Mouse, HitTestFollowsTheScaledCells) {
    // The metrics are replaced on the editor itself, so the hit test has to read cell size and
    // margin from there. The tab is now 64 pixels wide, and the middle of 'e' is 8 pixels into its
    // cell.
    editor().font = font_metrics(8, 16, 144);
    load("\tab\r\nhello world\r\nend");
    for (const HitCase& c : scaled_hits) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hit_test(editor(), c.x, c.y), c.expected);
    }
}

TEST_F(Mouse, AClickPlacesTheCaretAndAShiftClickSelectsFromTheFirstClick) {
    picture("one two\r\nthree|");
    left_click(editor(), cell(2, 0), false);
    EXPECT_EQ(picture(), "on|e two\r\nthree");
    left_click(editor(), cell(3, 1), true);
    EXPECT_EQ(picture(), "on[e two\r\nthr|ee");
    // The caret returns to the first line, yet the anchor stays where the plain click put it; a
    // Shift click does not start from the previous Shift click.
    left_click(editor(), cell(5, 0), true);
    EXPECT_EQ(picture(), "on[e t|wo\r\nthree");
    left_click(editor(), cell(1, 1), false);
    EXPECT_EQ(picture(), "one two\r\nt|hree");
}

struct DoubleClickCase {
    const char* before;
    PixelPoint at;
    const char* after;
    // First column, end column and line of the word. These count characters, not screen columns:
    // "word" after two tabs is 2 to 6 although it is shown from column 8. An empty line gives line
    // -1.
    DragWord drag;
};

// The cases cover a word with an underscore and a digit, a click on its last character, and a run
// of tabs, which is selected like a word. On an empty line nothing is selected and the caret does
// not move there.
const DoubleClickCase double_clicks[] = {
    {"|one two_3 four", cell(5, 0), "one [two_3| four", {4, 9, 0}},
    {"|one two_3 four", cell(8, 0), "one [two_3| four", {4, 9, 0}},
    {"|a\r\n\t\tword x", cell(9, 1), "a\r\n\t\t[word| x", {2, 6, 1}},
    {"|a\r\n\t\tword x", cell(2, 1), "a\r\n[\t\t|word x", {0, 2, 1}},
    {"ab|c\r\n\r\nd", cell(0, 1), "ab|c\r\n\r\nd", {0, 0, -1}},
};

TEST_F(Mouse, ADoubleClickSelectsTheWordWithTheCaretAfterIt) {
    for (const DoubleClickCase& c : double_clicks) {
        SCOPED_TRACE(c.before);
        picture(c.before);
        EXPECT_EQ(double_click(editor(), c.at), c.drag);
        EXPECT_EQ(picture(), c.after);
    }
}

struct DragCase {
    const char* what;
    PixelPoint to;
    const char* after;
};

// "beta" is double-clicked on line 1, after two tabs.
const DragCase word_drags[] = {
    {"right on the word's line", cell(15, 1), "one\r\n\tx\t[beta ga|mma\r\nlast"},
    {"onto a later line", cell(2, 2), "one\r\n\tx\t[beta gamma\r\nla|st"},
    {"left on the word's line", cell(4, 1), "one\r\n\t|x\tbeta[ gamma\r\nlast"},
    {"onto an earlier line", cell(1, 0), "o|ne\r\n\tx\tbeta[ gamma\r\nlast"},
    {"back into the word", cell(9, 1), "one\r\n\tx\t[beta| gamma\r\nlast"},
    {"onto the word's end", cell(12, 1), "one\r\n\tx\t[beta| gamma\r\nlast"},
};

// The end of the word that serves as anchor depends on the side the pointer is on: its start when
// dragging right or down, its end when dragging left or up. Within the word the selection is the
// word itself with the caret after it.
TEST_F(Mouse, DraggingFromADoubleClickedWordKeepsTheWholeWordSelected) {
    for (const DragCase& c : word_drags) {
        SCOPED_TRACE(c.what);
        picture("one\r\n\tx\tbeta gamma\r\nlast|");
        const DragWord word = double_click(editor(), cell(10, 1));
        ASSERT_EQ(picture(), "one\r\n\tx\t[beta| gamma\r\nlast");
        // A first drag past the word moves the caret away, so the case's own drag has to work from
        // the DragWord and not from the selection it finds.
        drag_to(editor(), word, cell(15, 1));
        drag_to(editor(), word, c.to);
        EXPECT_EQ(picture(), c.after);
    }
}

TEST_F(Mouse, ACharacterDragSelectsFromTheClickAndEscapePutsTheCaretBack) {
    picture("|one two\r\nthree");
    left_click(editor(), cell(1, 0), false);
    // A default DragWord stands for a drag that began with a single click: the anchor is the
    // clicked place and no word is kept whole.
    drag_to(editor(), DragWord{}, cell(3, 1));
    EXPECT_EQ(picture(), "o[ne two\r\nthr|ee");
    drag_to(editor(), DragWord{}, cell(0, 0));
    EXPECT_EQ(picture(), "|o[ne two\r\nthree");
    // The caret goes back to the anchor at column 1, not to where it was before the click. The
    // status bar counts from 1, hence "Col 2".
    cancel_drag(editor());
    EXPECT_EQ(picture(), "o|ne two\r\nthree");
    EXPECT_EQ(window().status[2], "Col 2");
}

TEST_F(Mouse, ADragAboveTheViewScrollsUpByTheCellsThePointerIsOut) {
    load(testing::block_text(100, 10));
    set_vscroll_pos(editor(), 50);
    left_click(editor(), cell(2, 3), false);
    drag_to(editor(), DragWord{}, {2 + 2 * 8 + 1, -40});
    EXPECT_EQ(caret_position(editor()), (TextPos{2, 48}));
    EXPECT_EQ(get_vscroll_pos(editor()), 48);
}

struct RightClickCase {
    const char* what;
    PixelPoint at;
    const char* after;
};

// "cd\r\nefg\r\nhi" is selected: columns 2 .. 2 over lines 0 .. 2.
const RightClickCase right_clicks[] = {
    {"inside, on the start line", cell(3, 0), "ab[cd\r\nefg\r\nhi|j"},
    {"on the start edge", {2 + 2 * 8, 8}, "ab[cd\r\nefg\r\nhi|j"},
    {"a middle line past its text", cell(40, 1), "ab[cd\r\nefg\r\nhi|j"},
    {"on the end edge", {2 + 2 * 8, 40}, "ab[cd\r\nefg\r\nhi|j"},
    {"before the start", cell(1, 0), "a|bcd\r\nefg\r\nhij"},
    {"after the end", {2 + 2 * 8 + 1, 40}, "abcd\r\nefg\r\nhi|j"},
    {"below the selection", cell(0, 5), "abcd\r\nefg\r\n|hij"},
};

TEST_F(Mouse, ARightClickKeepsTheSelectionUnderItAndMovesTheCaretElsewhere) {
    for (const RightClickCase& c : right_clicks) {
        SCOPED_TRACE(c.what);
        picture("ab[cd\r\nefg\r\nhi|j");
        right_click(editor(), c.at);
        EXPECT_EQ(picture(), c.after);
    }
}

TEST_F(Mouse, ARightClickWithNothingSelectedMovesTheCaret) {
    picture("abc|d");
    right_click(editor(), cell(1, 0));
    EXPECT_EQ(picture(), "a|bcd");
}

TEST_F(Mouse, TheKeyboardMenuOpensUnderTheCaretAsItIsShown) {
    load(testing::block_text(100, 200));
    set_vscroll_pos(editor(), 15);
    set_hscroll_pos(editor(), 25);
    move_caret(editor(), 30, 20, {.reset_anchor = true, .forget_search_origin = true, .notify = false});
    // The caret's cell is taken relative to the scrolled view, and the added 1 moves the point to
    // the bottom of the caret's line: (42, 96).
    EXPECT_EQ(keyboard_menu_point(editor()), (PixelPoint{(30 - 25) * 8 + 2, (20 - 15 + 1) * 16}));
}

struct WheelCase {
    const char* what;
    // Lines per notch of 120 units, where -1 asks for a page per notch. The table expects 3 lines
    // for a setting of 0.
    int setting;
    int lines_high;
    std::vector<int> deltas;  // one wheel message each
    int moved;                // positive: down the document
};

// What is left of a line is carried to the next message: -90 is 2.25 lines, so it moves 2, and
// -90, -90, -60 together move 6. A turn the other way drops the rest: -100 moves 2 of 2.5 lines
// down, then 80 moves 2 up and the view is back. With the rest kept, it would end one line lower.
const WheelCase wheel_turns[] = {
    {"a notch toward the user", 3, 25, {-120}, 3},
    {"a notch away from the user", 3, 25, {120}, -3},
    {"two notches at once", 3, 25, {-240}, 6},
    {"a window only 2 lines high", 3, 2, {-120}, 2},
    {"a touchpad's quarter notch", 3, 25, {30}, 0},
    {"four quarter notches make a notch", 3, 25, {30, 30, 30, 30}, -3},
    {"three quarters of a notch", 3, 25, {-90}, 2},
    {"thirds of lines add up", 3, 25, {-90, -90, -60}, 6},
    {"a turn back starts afresh", 3, 25, {-100, 80}, 0},
    {"a page per notch", -1, 25, {-120}, 25},
    {"a page per notch in two halves", -1, 25, {-60, -60}, 25},
    {"a setting of 0", 0, 25, {-120}, 3},
    {"a setting of 1", 1, 25, {-120}, 1},
};

TEST_F(Mouse, TheWheelScrollsTheSystemsLinesPerNotchAtMostAPage) {
    for (const WheelCase& c : wheel_turns) {
        SCOPED_TRACE(c.what);
        load(testing::block_text(100, 10));
        // The height leaves room for lines_high rows besides what the window needs for other
        // things; the assertion below confirms the page before the turn is measured.
        window().main_client = {8 * 80 + 2, 16 * c.lines_high + 22};
        layout_main_window(editor());
        ASSERT_EQ(get_vscroll_page(editor()), c.lines_high);
        window().wheel_lines = c.setting;
        set_vscroll_pos(editor(), 50);
        // New for the case but shared by its messages, so that partial notches add up within a
        // case and do not leak into the next.
        WheelCarry carry;
        for (const int delta : c.deltas) wheel_scroll(editor(), carry, delta);
        EXPECT_EQ(get_vscroll_pos(editor()), 50 + c.moved);
    }
}

TEST_F(Mouse, TheHorizontalWheelScrollsTheSystemsCharactersPerNotch) {
    load(testing::block_text(10, 300));
    set_hscroll_pos(editor(), 200);
    WheelCarry carry;
    window().wheel_chars = 4;
    // A positive delta goes right here, while on the vertical wheel it goes up, toward lower
    // positions.
    horizontal_wheel_scroll(editor(), carry, 120);
    EXPECT_EQ(get_hscroll_pos(editor()), 204);
    // The horizontal wheel carries its own part: the vertical one's stays.
    carry.vertical = 90;
    // At 4 characters per notch, 20 units are two thirds of a character. Three such turns make
    // exactly 2, which shows that the rest is carried.
    for (int turn = 0; turn < 3; ++turn) horizontal_wheel_scroll(editor(), carry, 20);
    EXPECT_EQ(get_hscroll_pos(editor()), 206);
    EXPECT_EQ(carry.vertical, 90);
    // More characters than the view is wide, so the move is cut to one page.
    window().wheel_chars = 1000;
    horizontal_wheel_scroll(editor(), carry, -120);
    EXPECT_EQ(get_hscroll_pos(editor()), 206 - get_hscroll_page(editor()));
}

struct PanCase {
    const char* what;
    PixelPoint pointer;
    int hpos;
    int vpos;
    // The pixel shifts of the window's content, x then y, with one entry per scroll made. The
    // signs are opposite to the view's movement: going 5 lines down shifts the text by -5 * 16.
    std::vector<std::pair<int, int>> scrolled;
};

// From column 10, line 10, with the middle button pressed at (100, 100).
const PanCase pans[] = {
    {"down and left", {97, 105}, 7, 15, {{3 * 8, -5 * 16}}},
    {"straight up past the top", {100, 40}, 10, 0, {{0, 10 * 16}}},
    {"left past the first column", {50, 100}, 0, 10, {{10 * 8, 0}}},
    {"not moved", {100, 100}, 10, 10, {}},
};

TEST_F(Mouse, PanningMovesTheViewOneCellPerPixelInOneScroll) {
    for (const PanCase& c : pans) {
        SCOPED_TRACE(c.what);
        load(testing::block_text(100, 200));
        set_vscroll_pos(editor(), 10);
        set_hscroll_pos(editor(), 10);
        // Placing the view above may have recorded scrolls of its own, and the table lists those
        // of the pan alone.
        window().scrolled.clear();
        // The result tells whether the pointer left the press point, not whether the view moved.
        EXPECT_EQ(pan_view(editor(), {100, 100}, c.pointer), !(c.pointer == PixelPoint{100, 100}));
        EXPECT_EQ(get_hscroll_pos(editor()), c.hpos);
        EXPECT_EQ(get_vscroll_pos(editor()), c.vpos);
        EXPECT_EQ(window().scrolled, c.scrolled);
    }
}

TEST_F(Mouse, PanningAgainstTheEdgeStillPutsThePointerBackButMovesNoPixels) {
    load(testing::block_text(100, 200));
    window().scrolled.clear();
    // The view is already at the first line and column, so a pull up and left can move nothing;
    // the result must still be true.
    EXPECT_TRUE(pan_view(editor(), {100, 100}, {90, 90}));
    EXPECT_TRUE(window().scrolled.empty());
}

}  // namespace
}  // namespace lumaret
