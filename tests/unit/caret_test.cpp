#include "view/caret.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

class Caret : public ::testing::Test {
protected:
    Caret() { testing::make_document(fixture, "\tab\r\nxyz"); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }
    void put_caret(int col, int line) { testing::put_caret(editor(), {col, line}); }

    EditorFixture fixture;
};

struct RectCase {
    int insert_mode;
    int col;
    int line;
    int left_cell;   // in cells from the text area's left edge
    int right_cell;  // insert mode: the bar is one pixel wide instead
};

// Line 0 is TAB 'a' 'b' with tab size 4: the tab covers columns 0 to 3.
const RectCase rect_cases[] = {
    {0, 0, 0, 0, 4},                   // the whole tab
    {0, 2, 0, 0, 4},                   // inside the tab: drawn at its start
    {0, 4, 0, 4, 5}, {0, 6, 0, 6, 7},  // at the end of the text: one cell
    {0, 9, 0, 6, 7},                   // past the end: one cell at the end
    {0, 1, 1, 1, 2}, {1, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 5, 0, 5, 0},
};

TEST_F(Caret, RectangleCoversTheCharacterUnderTheCaret) {
    for (const RectCase& c : rect_cases) {
        SCOPED_TRACE("insert " + std::to_string(c.insert_mode) + " column " + std::to_string(c.col) + " line " +
                     std::to_string(c.line));
        editor().settings.insert_mode = c.insert_mode;
        put_caret(c.col, c.line);
        const int left = 2 + c.left_cell * 8;
        const int right = c.insert_mode ? left + 1 : 2 + c.right_cell * 8;
        EXPECT_EQ(get_caret_rect(editor()), (Rect{left, c.line * 16, right, c.line * 16 + 16}));
    }
}

TEST_F(Caret, FocusStartsTheBlinkAndLosingItStopsIt) {
    editor().flags.edit_has_focus = false;
    editor().flags.caret_visible = false;
    window().invalidated.clear();
    const Rect caret = get_caret_rect(editor());

    caret_focus_gained(editor());
    EXPECT_TRUE(editor().flags.edit_has_focus);
    EXPECT_TRUE(editor().flags.caret_visible);
    EXPECT_TRUE(window().caret_timer_running);
    EXPECT_EQ(window().invalidated, std::vector<Rect>{caret});

    // A second focus message while focused changes nothing.
    const int starts = window().caret_timer_starts;
    caret_focus_gained(editor());
    EXPECT_EQ(window().caret_timer_starts, starts);
    EXPECT_EQ(window().invalidated.size(), 1u);

    caret_blink(editor());
    EXPECT_FALSE(editor().flags.caret_visible);
    caret_blink(editor());
    EXPECT_TRUE(editor().flags.caret_visible);
    EXPECT_EQ(window().invalidated, (std::vector<Rect>{caret, caret, caret}));

    caret_focus_lost(editor());
    EXPECT_FALSE(editor().flags.edit_has_focus);
    EXPECT_FALSE(window().caret_timer_running);
    EXPECT_EQ(window().invalidated.size(), 4u);

    // Without the focus the timer no longer blinks, and losing it again is nothing.
    caret_blink(editor());
    caret_focus_lost(editor());
    EXPECT_TRUE(editor().flags.caret_visible);
    EXPECT_EQ(window().invalidated.size(), 4u);
}

// Assistive tools find the caret through an invisible system caret, which the
// paint handler keeps on the drawn one while the edit window has the focus.
TEST_F(Caret, TheSystemCaretFollowsTheDrawnOneWhileFocused) {
    editor().flags.edit_has_focus = true;  // as start-up sets it before the window has the real focus
    editor().settings.insert_mode = 0;
    put_caret(4, 0);
    caret_focus_gained(editor());
    ASSERT_TRUE(window().system_caret.has_value());
    EXPECT_EQ(*window().system_caret, get_caret_rect(editor()));

    put_caret(1, 1);
    sync_system_caret(editor());
    const Rect moved = get_caret_rect(editor());
    EXPECT_EQ(window().system_caret->left, moved.left);
    EXPECT_EQ(window().system_caret->top, moved.top);

    caret_focus_lost(editor());
    EXPECT_FALSE(window().system_caret.has_value());
    sync_system_caret(editor());
    EXPECT_FALSE(window().system_caret.has_value());
}

}  // namespace
}  // namespace lumaret
