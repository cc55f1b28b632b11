// What a single key asks of the window: the view keeps its scroll positions,
// ranges and status texts itself, so the bars and the status bar are written
// once the action is done and only where what they show changed, and the
// main window is not laid out again for a key that leaves the extent alone.
#include <gtest/gtest.h>

#include <string>

#include "app/executor.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/caret_motion.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using Calls = testing::RecordingWindow::Calls;

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, static_cast<std::int32_t>(code), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

struct KeyCase {
    const char* name;
    ActionCode code;
    const char* bytes;
    int range_sets;
    int pos_writes;
    int status_texts;
};

// 200 lines of 40 columns, the caret on the last visible line: the vertical
// bar is shown, the horizontal one is not. A byte within the widest line
// changes the column and byte parts; a move down scrolls by a line; Enter
// adds a line, which widens the vertical range.
const KeyCase key_cases[] = {
    {"typed byte", ActionCode::type_text, "a", 0, 0, 2},
    {"arrow down", ActionCode::down, "", 0, 1, 1},
    {"page down", ActionCode::page_down, "", 0, 1, 1},
    {"enter", ActionCode::new_line, "", 1, 1, 3},
};

TEST(ViewUpdates, AKeyWritesWhatChangedOnceAndReadsNoBar) {
    for (const KeyCase& key : key_cases) {
        SCOPED_TRACE(key.name);
        EditorFixture fixture;
        testing::make_document(fixture, testing::block_text(200, 40));
        move_caret(fixture.editor, 10, 24, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
        testing::RecordingWindow& window = fixture.fake.window;
        window.calls = {};
        const int part_sets = window.status_part_sets;
        act(fixture.editor, key.code, key.bytes);
        EXPECT_EQ(window.calls.bar_reads, 0);
        EXPECT_EQ(window.calls.bar_range_sets, key.range_sets);
        EXPECT_EQ(window.calls.bar_pos_writes, key.pos_writes);
        EXPECT_EQ(window.calls.placements, 0);
        EXPECT_EQ(window.calls.status_texts, key.status_texts);
        EXPECT_EQ(window.calls.status_measures, key.status_texts);
        EXPECT_EQ(window.status_part_sets, part_sets);

        ScrollBarState bar;
        ASSERT_TRUE(window.read_scroll_bar(ScrollAxis::vertical, bar));
        EXPECT_EQ(bar.pos, get_vscroll_pos(fixture.editor));
        EXPECT_EQ(bar.max, fixture.editor.document.lines().count() - 1);
    }
}

// A macro's steps scroll and change the extent many times; the window's bars
// get the last figures once.
TEST(ViewUpdates, AMacroWritesEachBarOnce) {
    EditorFixture fixture;
    testing::make_document(fixture, testing::block_text(200, 40));
    for (int step = 0; step < 30; ++step) {
        fixture.editor.macro.steps.push_back({static_cast<std::int32_t>(ActionCode::new_line), {}});
        fixture.editor.macro.steps.push_back({static_cast<std::int32_t>(ActionCode::page_down), {}});
    }
    testing::RecordingWindow& window = fixture.fake.window;
    window.calls = {};
    play_macro(fixture.editor);
    EXPECT_EQ(window.calls.bar_reads, 0);
    EXPECT_EQ(window.calls.bar_range_sets, 1);
    EXPECT_EQ(window.calls.bar_pos_writes, 1);
    EXPECT_EQ(window.calls.pixel_scrolls, 0);
    ScrollBarState bar;
    ASSERT_TRUE(window.read_scroll_bar(ScrollAxis::vertical, bar));
    EXPECT_EQ(bar.max, 229);
    EXPECT_EQ(bar.pos, get_vscroll_pos(fixture.editor));
}

// The document is made before the main window, whose port drops what it is
// given until the window is there: the new window gets every text and bar.
TEST(ViewUpdates, ANewWindowIsGivenEverythingAgain) {
    EditorFixture fixture;
    testing::make_document(fixture, testing::block_text(200, 40));
    testing::RecordingWindow& window = fixture.fake.window;
    window.status.clear();
    window.set_scroll_range(ScrollAxis::vertical, 0, 0);
    forget_what_the_window_shows(fixture.editor);
    layout_main_window(fixture.editor);
    update_status_position(fixture.editor);
    EXPECT_EQ(window.status[status_line], "Ln 1");
    EXPECT_EQ(window.status[status_character], "Ch 1");
    ScrollBarState bar;
    ASSERT_TRUE(window.read_scroll_bar(ScrollAxis::vertical, bar));
    EXPECT_EQ(bar.max, 199);
    EXPECT_TRUE(window.has_scroll_bar(ScrollAxis::vertical));
}

}  // namespace
}  // namespace lumaret
