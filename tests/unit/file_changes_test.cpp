// Another program's changes to the open file, noticed when the program
// becomes active: the question, its two answers, and when nothing is asked.
#include "app/file_changes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/document_session.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::ShownMessage;

class FileChanges : public ::testing::Test {
protected:
    FileChanges() { testing::load_bytes(fixture, dir, "one\r\n", "a.txt"); }
    Editor& editor() { return fixture.editor; }
    std::vector<ShownMessage>& shown() { return fixture.fake.messages.shown; }
    void type(const std::string& text) {
        execute_action(editor(), ActionCode::type_text, reinterpret_cast<const std::uint8_t*>(text.data()),
                       static_cast<std::int32_t>(text.size()));
    }
    std::int32_t save_as(const std::string& name) {
        const std::string payload = testing::path_payload(dir.wide_path(name));
        return execute_action(editor(), ActionCode::save_as_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size()));
    }
    // Each change gives the file a new size, which shows however coarse the
    // file system's clock is.
    void change_file(const std::string& bytes) { testing::write_file(dir.path("a.txt"), bytes); }

    testing::TempDir dir;
    testing::EditorFixture fixture;
};

TEST_F(FileChanges, AChangedFileBringsTheQuestionAndItsAnswerHolds) {
    const std::string question = "a.txt was changed by another program. Reload it?";
    const std::string losing = "a.txt was changed by another program. Reload it and lose your changes?";
    struct Case {
        bool edited;
        MessageChoice answer;
        const std::string& text;
        const char* document;  // afterwards
    };
    const Case cases[] = {
        {false, MessageChoice::yes, question, "two, longer\r\n"},
        {true, MessageChoice::yes, losing, "two, longer\r\n"},
        {false, MessageChoice::no, question, "one\r\n"},
        {true, MessageChoice::no, losing, "xone\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.answer == MessageChoice::yes ? " yes" : " no"));
        change_file("one\r\n");
        load_file(editor(), dir.wide_path("a.txt"));
        if (c.edited) type("x");
        change_file("two, longer\r\n");
        shown().clear();
        fixture.fake.messages.answers = {c.answer};

        check_file_changed(editor());
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.text);
        EXPECT_EQ(shown()[0].caption, "Lumaret");
        EXPECT_EQ(shown()[0].buttons, MessageButtons::yes_no);
        EXPECT_EQ(shown()[0].icon, MessageIcon::warning);
        EXPECT_EQ(shown()[0].owner, MessageOwner::main_window);
        EXPECT_EQ(testing::document_bytes(editor()), c.document);
        EXPECT_EQ(editor().document.modified(), c.edited && c.answer == MessageChoice::no);
        if (c.answer == MessageChoice::yes) {
            EXPECT_TRUE(editor().document.history().undo_list.empty());
        }

        // Either answer settles this change; only the next one asks again.
        check_file_changed(editor());
        EXPECT_EQ(shown().size(), 1u);
        change_file("three, longer still\r\n");
        check_file_changed(editor());
        EXPECT_EQ(shown().size(), 2u);
    }
}

TEST_F(FileChanges, TheProgramsOwnSavesBringNoQuestion) {
    check_file_changed(editor());
    type("x");
    ASSERT_TRUE(save_file(editor()));
    check_file_changed(editor());
    type("y");
    ASSERT_TRUE(save_file_direct(editor()));
    check_file_changed(editor());
    type("z");
    ASSERT_EQ(save_as("b.txt"), 1);
    check_file_changed(editor());
    EXPECT_TRUE(shown().empty());
}

TEST_F(FileChanges, NothingIsAskedWithoutAFileToCompareWith) {
    // A file that went away: Save makes it again, and from then on its
    // changes show.
    std::filesystem::remove(dir.path("a.txt"));
    check_file_changed(editor());
    EXPECT_TRUE(shown().empty());
    ASSERT_TRUE(save_file(editor()));
    change_file("changed again\r\n");
    check_file_changed(editor());
    EXPECT_EQ(shown().size(), 1u);

    // A Save As that failed left the new name without a stamp: the old
    // file's stamp must not be compared with the new one's.
    shown().clear();
    testing::write_file(dir.path("held.txt"), "held by another program");
    fixture.fake.files.fail_replace = 32;
    ASSERT_EQ(save_as("held.txt"), 0);
    shown().clear();
    check_file_changed(editor());
    EXPECT_TRUE(shown().empty());

    new_document(editor(), false);
    check_file_changed(editor());
    EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace lumaret
