/*
 * Drives single commands through execute_action and checks what comes back: the return value, the
 * document's bytes, the caret, the status parts, the title and the message boxes. Commands go to a
 * real Editor whose window and messages are fakes that keep what they were shown. Most tests chain
 * commands on one editor, so each step starts from the caret, path and text the earlier one left,
 * and their order matters.
 */
#include "app/executor.h"

#include <gtest/gtest.h>

#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// GoogleTest builds a new instance for each TEST_F, so no text, setting or recorded step passes
// from one test to the next.
class Executor : public ::testing::Test {
protected:
    // The payload goes as pointer and length, so it may hold zero bytes; the pointer is good only
    // until the call returns, when a temporary string is gone.
    std::int32_t run(ActionCode code, const std::string& payload = "") {
        return execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size()));
    }
    // Declared before the fixture and so destroyed after it: the folder outlives the editor that
    // opened files in it.
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(Executor, UnknownCodesDoNothingButAreRecorded) {
    fixture.editor.flags.macro_recording = true;
    EXPECT_EQ(execute_action(fixture.editor, 99, reinterpret_cast<const std::uint8_t*>("zz"), 2), 0);
    // A null pointer with length 0 still makes a step, which brings the count to two.
    EXPECT_EQ(execute_action(fixture.editor, -1, nullptr, 0), 0);
    ASSERT_EQ(fixture.editor.macro.steps.size(), 2u);
    EXPECT_EQ(fixture.editor.macro.steps[0].code, 99);
    EXPECT_EQ(fixture.editor.macro.steps[0].data, (std::vector<std::uint8_t>{'z', 'z'}));
    EXPECT_EQ(testing::document_bytes(fixture.editor), "");
}

TEST_F(Executor, SaveCodesReportWhetherTheyWrote) {
    EXPECT_EQ(run(ActionCode::save), 0);  // untitled: nothing
    run(ActionCode::type_text, "hi");
    // This gives the document its path, which save_direct below needs to return 1.
    EXPECT_EQ(run(ActionCode::save_as_path, testing::path_payload(dir.wide_path("out.txt"))), 1);
    EXPECT_EQ(testing::read_file(dir.path("out.txt")), "hi");
    EXPECT_EQ(run(ActionCode::save_direct), 1);

    // A failed save under a new name keeps the new name.
    const WideString bad = dir.wide_path("missing-folder\\x.txt");
    EXPECT_EQ(run(ActionCode::save_as_path, testing::path_payload(bad)), 0);
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(bad) + " - Lumaret");
    EXPECT_EQ(fixture.fake.messages.shown.back().text, "Failed to save file: x.txt (3)");

    testing::write_file(dir.path("other.txt"), "other");
    run(ActionCode::open_path, testing::path_payload(dir.wide_path("other.txt")));
    EXPECT_EQ(testing::document_bytes(fixture.editor), "other");
}

// An untitled document is saved through the shell's Save As dialog, whose
// outcome decides whether New goes on; without a dialog nothing is saved.
TEST_F(Executor, YesToTheSaveQuestionOnAnUntitledDocumentRunsSaveAs) {
    struct Case {
        bool has_dialog;
        bool saved;
        bool document_kept;
    };
    // The cases are no dialog, a dialog that reports no save, and one that reports a save. Only
    // the last lets New empty the document.
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.has_dialog) + std::to_string(c.saved));
        EditorFixture untitled;
        execute_action(untitled.editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("hi"), 2);
        // This dialog writes nothing, so its return value alone decides whether the text is
        // dropped.
        struct CountedDialog : SaveAsDialogPort {
            bool saved = false;
            int runs = 0;
            bool run_save_as_dialog() override {
                ++runs;
                return saved;
            }
        } dialog;
        dialog.saved = c.saved;
        if (c.has_dialog) untitled.editor.save_as_dialog = &dialog;
        untitled.fake.messages.answers = {MessageChoice::yes};
        execute_action(untitled.editor, ActionCode::new_document);
        ASSERT_EQ(untitled.fake.messages.shown.size(), 1u);
        EXPECT_EQ(dialog.runs, c.has_dialog ? 1 : 0);
        EXPECT_EQ(testing::document_bytes(untitled.editor), c.document_kept ? "hi" : "");
    }
}

TEST_F(Executor, PageAndViewMovesFollowTheScrollBar) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line\n";
    testing::make_picture(fixture, "|" + text);
    fixture.editor.view_state.vertical.set_range(100, 10);
    run(ActionCode::page_down);
    EXPECT_EQ(fixture.editor.selection.caret.line, 10);
    EXPECT_EQ(fixture.fake.window.status[1], "Ln 11");
    run(ActionCode::view_bottom);
    // The bottom line is top plus page less one: 10 + 10 - 1 = 19.
    EXPECT_EQ(fixture.editor.selection.caret.line, 19);
    run(ActionCode::view_top);
    EXPECT_EQ(fixture.editor.selection.caret.line, 10);
    EXPECT_EQ(fixture.fake.window.status[1], "Ln 11");
    run(ActionCode::page_up);
    EXPECT_EQ(fixture.editor.selection.caret.line, 0);

    // With a one-line page, the bottom of the view is the line after the top.
    fixture.editor.view_state.vertical.set_range(100, 1);
    run(ActionCode::view_bottom);
    // The same sum would give 0 + 1 - 1 = 0, the line the caret is already on.
    EXPECT_EQ(fixture.editor.selection.caret.line, 1);
}

// In the pictures "|" is the caret and "[" the anchor. The status numbers count from 1, and a TAB
// counts by its width in Col but as one byte in Ch: after "\tcd" that is 4 + 2 + 1 = 7 against 3 +
// 1 = 4.
struct StatusCase {
    const char* before;
    std::vector<ActionCode> actions;
    const char* after;
    std::vector<std::string> status;  // line, column and byte parts
};

// Commands whose own caret moves change nothing by the time they end, or
// change it quietly; the status must show the caret all the same.
const StatusCase status_cases[] = {
    {"|abc\r\ndef",
     {ActionCode::right, ActionCode::shift_down, ActionCode::shift_line_end, ActionCode::delete_forward},
     "a|",
     {"Ln 1", "Col 2", "Ch 2"}},
    {"a[bc\r\nde|f", {ActionCode::cut}, "a|f", {"Ln 1", "Col 2", "Ch 2"}},
    {"a|b\r\n\tcd", {ActionCode::select_all}, "[ab\r\n\tcd|", {"Ln 2", "Col 7", "Ch 4"}},
    {"ab\r\ncd|", {ActionCode::view_top}, "ab|\r\ncd", {"Ln 1", "Col 3", "Ch 3"}},
};

TEST_F(Executor, AfterEveryActionTheStatusShowsTheCaret) {
    for (const StatusCase& c : status_cases) {
        SCOPED_TRACE(c.before);
        // The fixture is shared by all cases, so each picture must replace the text and caret of
        // the one before.
        testing::make_picture(fixture, c.before);
        for (ActionCode action : c.actions) run(action);
        EXPECT_EQ(testing::picture_of(fixture.editor), c.after);
        auto& status = fixture.fake.window.status;
        EXPECT_EQ((std::vector<std::string>{status[1], status[2], status[3]}), c.status);
    }
}

TEST_F(Executor, WhiteSpaceAndInsertModeToggle) {
    run(ActionCode::toggle_white_space);
    EXPECT_EQ(fixture.editor.settings.view_white_space, 1);
    run(ActionCode::toggle_insert_mode);
    EXPECT_EQ(fixture.editor.settings.insert_mode, 0);
    EXPECT_EQ(fixture.fake.window.status[5], "OVR");
    run(ActionCode::toggle_insert_mode);
    EXPECT_EQ(fixture.fake.window.status[5], "INS");
}

}  // namespace
}  // namespace lumaret
