// The question before unsaved changes are discarded (New here; Open, a
// dropped file, Exit and closing the window in the shell): Yes saves and goes
// on, No goes on without saving, Cancel keeps everything as it was.
#include <gtest/gtest.h>

#include "app/document_session.h"
#include "app/executor.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::document_bytes;

struct Case {
    // The answer is given to two questions in a row: one asked directly, one asked by New.
    MessageChoice answer;
    bool goes_on;
    std::string on_disk;  // the file afterwards
};

// The caret stands at the start after opening, so typing "typed " in front of "text" gives "typed
// text". That reaches the disk for Yes alone.
const Case cases[] = {
    {MessageChoice::yes, true, "typed text"},
    {MessageChoice::no, true, "text"},
    {MessageChoice::cancel, false, "text"},
};

TEST(SaveQuestion, YesSavesNoDiscardsAndCancelKeeps) {
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        testing::TempDir dir;
        testing::write_file(dir.path("notes.txt"), "text");
        testing::EditorFixture fixture;
        Editor& editor = fixture.editor;
        const std::string path = testing::path_payload(dir.wide_path("notes.txt"));
        execute_action(editor, ActionCode::open_path, reinterpret_cast<const std::uint8_t*>(path.data()),
                       static_cast<std::int32_t>(path.size()));
        // The length 6 counts the space at the end.
        execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("typed "), 6);

        fixture.fake.messages.answers = {c.answer};
        EXPECT_EQ(confirm_discard_changes(editor), c.goes_on);
        EXPECT_EQ(testing::read_file(dir.path("notes.txt")), c.on_disk);

        // A Yes to the first question has saved the document and cleared its star. Without setting
        // it again New would find nothing to ask about, and the count of two boxes below would
        // fail.
        editor.document.set_modified(true);
        fixture.fake.messages.answers = {c.answer};
        execute_action(editor, ActionCode::new_document);
        // One box from the direct call and one from New. A failed save would show up here as a
        // further box.
        ASSERT_EQ(fixture.fake.messages.shown.size(), 2u);
        EXPECT_EQ(fixture.fake.messages.shown[1].text, "The text in the " +
                                                           testing::narrow(dir.wide_path("notes.txt")) +
                                                           " file has changed.\n\nDo you want to save the changes?");
        EXPECT_EQ(fixture.fake.messages.shown[1].buttons, MessageButtons::yes_no_cancel);
        if (c.goes_on) {
            // Yes and No end alike in the editor: empty, without a path and without a star. They
            // differ in the file, checked above.
            EXPECT_EQ(document_bytes(editor), "");
            EXPECT_FALSE(editor.document.file_path().has_value());
            EXPECT_FALSE(editor.document.modified());
            EXPECT_EQ(fixture.fake.window.title, "Untitled - Lumaret");
        } else {
            // After Cancel the text, the path and the star in the title are all still there, so
            // the user can go on where they were.
            EXPECT_EQ(document_bytes(editor), "typed text");
            EXPECT_TRUE(editor.document.modified());
            EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("notes.txt")) + "* - Lumaret");
        }
    }
}

TEST(SaveQuestion, NothingIsAskedWithoutUnsavedChanges) {
    testing::EditorFixture fixture;
    // No answer is queued: the call must return true without showing a box.
    EXPECT_TRUE(confirm_discard_changes(fixture.editor));
    execute_action(fixture.editor, ActionCode::new_document);
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
}

}  // namespace
}  // namespace lumaret
