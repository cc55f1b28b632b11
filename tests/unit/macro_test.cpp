// Recording executor calls into the macro and playing them back.
#include "editing/macro.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/executor.h"
#include "support/picture.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// Googletest builds a new object of this class for each test, so no macro, document or window
// state carries over from one test to the next.
class MacroTest : public ::testing::Test {
protected:
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // Sends an action the way a recorded step does: a code, a byte pointer and a length. An empty
    // payload still passes a pointer, with size 0.
    void run(ActionCode code, const std::string& payload = "") {
        execute_action(editor(), code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size()));
    }
    // In a picture "|" marks the caret, and "[" marks the other end of the selection when there is
    // one.
    std::string picture() const { return testing::picture_of(fixture.editor); }
    Editor& editor() { return fixture.editor; }
    // A reference to the live vector, so a later call sees what recording has added or cleared
    // since.
    const std::vector<MacroStep>& steps() { return fixture.editor.macro.steps; }

    EditorFixture fixture;
};

// Recording also carries the actions out, so the first "x" comes from the live calls. word_right
// then leaves the caret before "bar", which is where the first play types its "x"; that play ends
// before "baz", where the second begins.
TEST_F(MacroTest, EachPlayRepeatsTheRecordedCallsFromWhereTheCaretIs) {
    load("|foo bar baz");
    toggle_macro_recording(editor(), editor().macro);
    run(ActionCode::type_text, "x");
    run(ActionCode::word_right);
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_EQ(picture(), "xfoo |bar baz");

    play_macro(editor());
    EXPECT_EQ(picture(), "xfoo xbar |baz");
    play_macro(editor());
    EXPECT_EQ(picture(), "xfoo xbar xbaz|");
    // Playing records nothing and consumes nothing.
    EXPECT_EQ(steps().size(), 2u);
}

TEST_F(MacroTest, RecordingShowsInTheStatusBar) {
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_TRUE(editor().flags.macro_recording);
    EXPECT_EQ(fixture.fake.window.status[0], "Recording...");
    EXPECT_FALSE(can_play_macro(editor(), editor().macro));
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_FALSE(editor().flags.macro_recording);
    EXPECT_EQ(fixture.fake.window.status[0], "");
}

// Recording must copy the bytes during the call, because the caller's buffer may change or go away
// before the macro is played.
TEST_F(MacroTest, StepsOwnCopiesOfTheirPayloads) {
    toggle_macro_recording(editor(), editor().macro);
    std::uint8_t buffer[] = {'a', 'b'};
    execute_action(editor(), ActionCode::type_text, buffer, 2);
    // The size decides how much is copied: one byte of the two in the buffer, so this step holds
    // just 'a'.
    execute_action(editor(), 74, buffer, 1);
    execute_action(editor(), -7, nullptr, 0);
    // Changed while recording is still on, so a step that kept the pointer, or copied when
    // recording stopped, would show 'z'.
    buffer[0] = 'z';
    toggle_macro_recording(editor(), editor().macro);

    // An assertion that ends the test, since the lines below index the three steps.
    ASSERT_EQ(steps().size(), 3u);
    EXPECT_EQ(steps()[0].data, (std::vector<std::uint8_t>{'a', 'b'}));
    // Recording does not filter by code: 74 and -7 are kept as steps although the executor does
    // nothing with them.
    EXPECT_EQ(steps()[1].code, 74);
    EXPECT_EQ(steps()[1].data, (std::vector<std::uint8_t>{'a'}));
    EXPECT_EQ(steps()[2].code, -7);
    EXPECT_TRUE(steps()[2].data.empty());

    // Codes the executor ignores play back as nothing.
    play_macro(editor());
    // One "ab" was typed while recording and the other by the play.
    EXPECT_EQ(testing::document_bytes(editor()), "abab");
}

TEST_F(MacroTest, ANewRecordingReplacesTheMacroAndPlayWaitsForItsEnd) {
    toggle_macro_recording(editor(), editor().macro);
    run(ActionCode::type_text, "a");
    toggle_macro_recording(editor(), editor().macro);
    ASSERT_TRUE(can_play_macro(editor(), editor().macro));

    // Starting a recording clears the old steps at once, not when the new recording ends.
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_TRUE(steps().empty());
    run(ActionCode::type_text, "b");
    play_macro(editor());  // while recording: neither plays nor records
    // "a" comes from the first recording and "b" from the second. Had the play run, there would be
    // more text; had it been recorded, there would be a second step.
    EXPECT_EQ(testing::document_bytes(editor()), "ab");
    EXPECT_EQ(steps().size(), 1u);

    // Stopping at once leaves an empty macro, which plays as nothing.
    toggle_macro_recording(editor(), editor().macro);
    // The toggle above ended the recording of "b". This one starts a new recording, which drops
    // that step, and the next ends it with nothing recorded.
    toggle_macro_recording(editor(), editor().macro);
    toggle_macro_recording(editor(), editor().macro);
    EXPECT_FALSE(can_play_macro(editor(), editor().macro));
    play_macro(editor());
    EXPECT_EQ(testing::document_bytes(editor()), "ab");
}

// The macro belongs to the editor and not to the document, so loading another text keeps the
// steps, and "q" goes in at the new caret.
TEST_F(MacroTest, TheMacroOutlivesTheDocument) {
    toggle_macro_recording(editor(), editor().macro);
    run(ActionCode::type_text, "q");
    toggle_macro_recording(editor(), editor().macro);
    load("|x");
    play_macro(editor());
    EXPECT_EQ(picture(), "q|x");
}

// What a step can read back from the window, and what the window shows.
struct WindowView {
    std::string picture;
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
    bool vertical_bar = false;
    bool horizontal_bar = false;
    std::map<int, std::string> status;
    std::vector<int> status_parts;
    std::string title;

    // The defaulted comparison covers each field in the struct, so a field added later is compared
    // without further work, provided view_of fills it.
    friend bool operator==(const WindowView&, const WindowView&) = default;
};

// Googletest finds this overload through the type's namespace and uses it when a comparison fails.
// The picture is cut to 40 characters to keep the message readable.
void PrintTo(const WindowView& v, std::ostream* out) {
    *out << v.picture.substr(0, 40) << "... top " << v.top << " left " << v.left << " rows " << v.rows << " columns "
         << v.columns << " bars " << v.vertical_bar << v.horizontal_bar << " " << v.title;
    for (const auto& [part, text] : v.status) *out << " [" << part << "] " << text;
}

WindowView view_of(EditorFixture& fixture) {
    Editor& editor = fixture.editor;
    testing::RecordingWindow& window = fixture.fake.window;
    // The values are matched to WindowView's fields by position. Several neighbours share a type,
    // so a swapped pair would still compile; keep both orders the same.
    return {testing::picture_of(editor),
            get_vscroll_pos(editor),
            get_hscroll_pos(editor),
            get_vscroll_page(editor),
            get_hscroll_page(editor),
            window.has_scroll_bar(ScrollAxis::vertical),
            window.has_scroll_bar(ScrollAxis::horizontal),
            window.status,
            window.status_parts,
            window.title};
}

// Deleting lines until the text fits hides the vertical bar; a long typed
// line then shows the horizontal bar, which brings the vertical one back with
// a shorter page. Played back, the steps must read the same pages and
// positions as one by one, while the window is laid out and repainted once.
TEST(MacroPlayback, StepsSeeWhatTheyWouldSeeOneByOneAndTheWindowCatchesUpOnce) {
    std::string text;
    for (int line = 1; line <= 40; ++line) text += "line " + std::to_string(line) + "\r\n";
    std::vector<std::pair<ActionCode, std::string>> all = {{ActionCode::page_down, ""},
                                                           {ActionCode::delete_line, ""},
                                                           {ActionCode::page_down, ""},
                                                           {ActionCode::document_start, ""}};
    // With the deletion above this makes 16 before the long line is typed.
    all.insert(all.end(), 15, {ActionCode::delete_line, ""});
    all.insert(all.end(), {{ActionCode::type_text, std::string(100, 'x')},
                           {ActionCode::page_down, ""},
                           {ActionCode::delete_line, ""},
                           {ActionCode::line_end, ""},
                           {ActionCode::page_up, ""},
                           {ActionCode::type_text, "y"}});

    // Two editors with a window each: one runs the steps directly, the other through play_macro,
    // and their end states are compared.
    EditorFixture one_by_one;
    EditorFixture played;
    testing::make_picture(one_by_one, "|" + text);
    testing::make_picture(played, "|" + text);
    for (const auto& [code, payload] : all) {
        // The steps are put into the macro directly, because recording them would also carry them
        // out in this editor.
        played.editor.macro.steps.push_back({static_cast<std::int32_t>(code), {payload.begin(), payload.end()}});
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
        execute_action(one_by_one.editor, static_cast<std::int32_t>(code), bytes,
                       static_cast<std::int32_t>(payload.size()));
    }
    // Both bars must be there at the end; otherwise the steps did not go through the layout
    // changes this test is about.
    ASSERT_TRUE(one_by_one.fake.window.has_scroll_bar(ScrollAxis::horizontal));
    ASSERT_TRUE(one_by_one.fake.window.has_scroll_bar(ScrollAxis::vertical));

    testing::RecordingWindow& window = played.fake.window;
    // Loading the picture may already have touched the window, so the counts are taken here and
    // the differences checked after the play.
    const int part_sets = window.status_part_sets;
    const std::size_t invalidations = window.invalidated.size();
    const int full_invalidations = window.full_invalidations;
    play_macro(played.editor);
    EXPECT_EQ(view_of(played), view_of(one_by_one));
    EXPECT_EQ(window.status_part_sets - part_sets, 1);
    // The steps scrolled, so the one repaint takes in the whole view.
    EXPECT_EQ(window.full_invalidations - full_invalidations, 1);
    // Partial repaints are listed apart from full ones, and the play must add none.
    EXPECT_EQ(window.invalidated.size(), invalidations);

    // The same undo groups: each undo takes both back to the same place.
    for (int undo_step = 0; undo_step < 5; ++undo_step) {
        execute_action(one_by_one.editor, static_cast<std::int32_t>(ActionCode::undo), nullptr, 0);
        execute_action(played.editor, static_cast<std::int32_t>(ActionCode::undo), nullptr, 0);
        EXPECT_EQ(view_of(played), view_of(one_by_one)) << "after undo " << undo_step + 1;
    }
}

// A step's message box waits for the user in front of the window, which must
// by then show where the steps got to.
TEST(MacroPlayback, AMessageBoxFindsTheWindowUpToDate) {
    std::string text;
    for (int line = 1; line <= 80; ++line) text += "line " + std::to_string(line) + "\r\n";
    EditorFixture fixture;
    testing::make_picture(fixture, "|" + text);
    const std::string absent = "absent";
    for (ActionCode code : {ActionCode::page_down, ActionCode::page_down, ActionCode::delete_line}) {
        fixture.editor.macro.steps.push_back({static_cast<std::int32_t>(code), {}});
    }
    // This text occurs nowhere in the document, so the find_next after it fails and shows the
    // message box in the middle of the play.
    fixture.editor.macro.steps.push_back(
        {static_cast<std::int32_t>(ActionCode::set_find_text), {absent.begin(), absent.end()}});
    fixture.editor.macro.steps.push_back({static_cast<std::int32_t>(ActionCode::find_next), {}});
    fixture.editor.macro.steps.push_back({static_cast<std::int32_t>(ActionCode::page_down), {}});

    testing::RecordingWindow& window = fixture.fake.window;
    const int full_invalidations = window.full_invalidations;
    ScrollBarState behind_box;
    std::string line_behind_box;
    bool repainted = false;
    // Runs while the box is up, before play_macro returns, and notes what the window shows at that
    // moment for the checks below.
    fixture.fake.messages.on_show = [&] {
        window.read_scroll_bar(ScrollAxis::vertical, behind_box);
        line_behind_box = window.status[1];
        repainted = window.full_invalidations > full_invalidations;
    };
    play_macro(fixture.editor);
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(behind_box.pos, 50);
    EXPECT_EQ(line_behind_box, "Ln 51");
    EXPECT_TRUE(repainted);
    EXPECT_EQ(get_vscroll_pos(fixture.editor), 55);
    EXPECT_EQ(window.status[1], "Ln 76");
}

}  // namespace
}  // namespace lumaret
