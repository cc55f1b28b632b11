// Recording executor calls into the macro and playing them back.
#include "editing/macro.h"

#include <gtest/gtest.h>

#include "editing/executor.h"
#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

class MacroTest : public ::testing::Test {
protected:
    void load(const std::string& picture) { testing::load_picture(fixture, dir, picture); }
    void run(ActionCode code, const std::string& payload = "") {
        execute_action(editor(), code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size()));
    }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    Editor& editor() { return fixture.editor; }
    const std::vector<MacroStep>& steps() { return fixture.editor.macro.steps; }

    TempDir dir;
    EditorFixture fixture;
};

TEST_F(MacroTest, EachPlayRepeatsTheRecordedCallsFromWhereTheCaretIs) {
    load("|foo bar baz");
    toggle_macro_recording(editor());
    run(ActionCode::type_text, "x");
    run(ActionCode::word_right);
    toggle_macro_recording(editor());
    EXPECT_EQ(picture(), "xfoo |bar baz");

    play_macro(editor());
    EXPECT_EQ(picture(), "xfoo xbar |baz");
    play_macro(editor());
    EXPECT_EQ(picture(), "xfoo xbar xbaz|");
    // Playing records nothing and consumes nothing.
    EXPECT_EQ(steps().size(), 2u);
}

TEST_F(MacroTest, RecordingShowsInTheStatusBar) {
    toggle_macro_recording(editor());
    EXPECT_TRUE(editor().state.macro_recording);
    EXPECT_EQ(fixture.fake.window.status[0], "Recording...");
    EXPECT_FALSE(can_play_macro(editor()));
    toggle_macro_recording(editor());
    EXPECT_FALSE(editor().state.macro_recording);
    EXPECT_EQ(fixture.fake.window.status[0], "");
}

TEST_F(MacroTest, StepsOwnCopiesOfTheirPayloads) {
    toggle_macro_recording(editor());
    std::uint8_t buffer[] = {'a', 'b'};
    execute_action(editor(), ActionCode::type_text, buffer, 2);
    execute_action(editor(), 74, buffer, 1);
    execute_action(editor(), -7, nullptr, 0);
    buffer[0] = 'z';
    toggle_macro_recording(editor());

    ASSERT_EQ(steps().size(), 3u);
    EXPECT_EQ(steps()[0].data, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ(steps()[1].code, 74);
    EXPECT_EQ(steps()[1].data, (std::vector<std::uint8_t>{'a'}));
    EXPECT_EQ(steps()[2].code, -7);
    EXPECT_TRUE(steps()[2].data.empty());

    // Codes the executor ignores play back as nothing.
    play_macro(editor());
    EXPECT_EQ(testing::document_bytes(editor()), "abab");
}

TEST_F(MacroTest, ANewRecordingReplacesTheMacroAndPlayWaitsForItsEnd) {
    toggle_macro_recording(editor());
    run(ActionCode::type_text, "a");
    toggle_macro_recording(editor());
    ASSERT_TRUE(can_play_macro(editor()));

    toggle_macro_recording(editor());
    EXPECT_TRUE(steps().empty());
    run(ActionCode::type_text, "b");
    play_macro(editor());  // while recording: neither plays nor records
    EXPECT_EQ(testing::document_bytes(editor()), "ab");
    EXPECT_EQ(steps().size(), 1u);

    // Stopping at once leaves an empty macro, which plays as nothing.
    toggle_macro_recording(editor());
    toggle_macro_recording(editor());
    toggle_macro_recording(editor());
    EXPECT_FALSE(can_play_macro(editor()));
    play_macro(editor());
    EXPECT_EQ(testing::document_bytes(editor()), "ab");
}

TEST_F(MacroTest, TheMacroOutlivesTheDocument) {
    toggle_macro_recording(editor());
    run(ActionCode::type_text, "q");
    toggle_macro_recording(editor());
    load("|x");
    play_macro(editor());
    EXPECT_EQ(picture(), "q|x");
}

}  // namespace
}  // namespace lumaret
