#include "view/selection.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"
#include "view/caret_motion.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::block_text;
using testing::EditorFixture;

class Selection : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }
    void select(TextPos a, TextPos b) { set_selection(editor(), a, b); }

    EditorFixture fixture;
};

struct OrderCase {
    TextPos a;
    TextPos b;
    TextPos start;
    TextPos end;
};

// Ten lines of 8 columns, the last one of 3.
const OrderCase order_cases[] = {
    {{5, 2}, {1, 0}, {1, 0}, {5, 2}},    {{1, 0}, {5, 2}, {1, 0}, {5, 2}},
    {{3, 4}, {0, 99}, {3, 4}, {3, 9}},    // a line past the end is the document's end
    {{-3, -1}, {50, 1}, {0, 0}, {8, 1}},  // columns clamp to 0 and to the line's width
    {{6, 99}, {1, 99}, {0, 0}, {0, 0}},   // the first end is clamped, not moved to the end: equal
    {{20, 1}, {8, 1}, {0, 0}, {0, 0}},    // equal after clamping: empty, stored as zeros
};

TEST_F(Selection, StoresTheEndsInOrderClampedToTheDocument) {
    load(block_text(9, 8) + "\r\nabc");
    for (const OrderCase& c : order_cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
        select(c.a, c.b);
        EXPECT_EQ(column_position(editor(), editor().selection.start), c.start);
        EXPECT_EQ(column_position(editor(), editor().selection.end), c.end);
    }
}

// One row's cells from column `from` up to `to` on line `line`.
Rect cells(int from, int to, int line) { return {2 + from * 8, line * 16, 2 + to * 8, line * 16 + 16}; }

struct RepaintCase {
    const char* name;
    TextPos old_start, old_end;
    TextPos new_start, new_end;
    std::vector<Rect> repainted;
};

// Lines of 8 columns: a line that the stretch passes includes its line-break
// cell, so it is repainted up to column 9.
const RepaintCase repaint_cases[] = {
    {"from nothing", {0, 0}, {0, 0}, {2, 1}, {5, 1}, {cells(2, 5, 1)}},
    {"to nothing", {2, 1}, {5, 3}, {0, 0}, {0, 0}, {cells(2, 9, 1), cells(0, 9, 2), cells(0, 5, 3)}},
    {"end moves right", {2, 1}, {5, 3}, {2, 1}, {6, 3}, {cells(5, 6, 3)}},
    {"end moves back a line", {2, 1}, {5, 3}, {2, 1}, {7, 2}, {cells(7, 9, 2), cells(0, 5, 3)}},
    {"start moves down a line", {2, 1}, {5, 3}, {2, 2}, {5, 3}, {cells(2, 9, 1), cells(0, 2, 2)}},
    {"both ends move", {2, 1}, {5, 3}, {1, 1}, {6, 3}, {cells(1, 2, 1), cells(5, 6, 3)}},
    {"unchanged", {2, 1}, {5, 3}, {2, 1}, {5, 3}, {}},
};

TEST_F(Selection, RepaintsOnlyTheStretchesWhoseLookChanges) {
    load(block_text(10, 8));
    for (const RepaintCase& c : repaint_cases) {
        SCOPED_TRACE(c.name);
        select(c.old_start, c.old_end);
        window().invalidated.clear();
        select(c.new_start, c.new_end);
        EXPECT_EQ(window().invalidated, c.repainted);
        select({0, 0}, {0, 0});
    }
}

// Rows above the view are skipped, and rows below the edit window's client
// area are clipped away, however far the range goes.
TEST_F(Selection, RepaintsOnlyRowsThatAreOnScreen) {
    load(block_text(100, 8));
    set_vscroll_pos(editor(), 10);
    window().invalidated.clear();
    invalidate_text_range(editor(), 3, 2, 4, 90);
    std::vector<Rect> rows;
    for (int row = 0; row < 25; ++row) rows.push_back(cells(0, 9, row));
    EXPECT_EQ(window().invalidated, rows);
}

struct SelectAllCase {
    int bring_into_view;
    int expected_top;
    const char* expected_line_status;
};

TEST_F(Selection, SelectAllScrollsToTheEndOnlyWhenTheSettingAsks) {
    const SelectAllCase cases[] = {{0, 30, "Ln 41"}, {1, 100 - 25, "Ln 100"}};
    for (const SelectAllCase& c : cases) {
        SCOPED_TRACE("bring into view " + std::to_string(c.bring_into_view));
        load(block_text(99, 10) + "\r\nend");
        editor().settings.select_all_bring_into_view = c.bring_into_view;
        move_caret(editor(), 3, 40, {.reset_anchor = true, .forget_search_origin = false, .notify = true});
        set_vscroll_pos(editor(), 30);
        editor().search.origin = BytePos{5, 0};

        select_all(editor());
        EXPECT_EQ(column_position(editor(), editor().selection.start), (TextPos{0, 0}));
        EXPECT_EQ(column_position(editor(), editor().selection.end), (TextPos{3, 99}));
        EXPECT_EQ(caret_position(editor()), (TextPos{3, 99}));
        EXPECT_EQ(editor().selection.anchor, (BytePos{0, 0}));
        EXPECT_FALSE(editor().search.has_origin());
        EXPECT_EQ(get_vscroll_pos(editor()), c.expected_top);
        EXPECT_EQ(window().status[1], c.expected_line_status);
    }
}

}  // namespace
}  // namespace lumaret
