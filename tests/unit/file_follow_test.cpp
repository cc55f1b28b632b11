// Following a growing file: what another program appends comes in alone and
// unasked while nothing is unsaved; anything else brings the reload question.
#include "app/file_follow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/document_session.h"
#include "app/executor.h"
#include "app/file_changes.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::document_bytes;

class FileFollow : public ::testing::Test {
protected:
    void open(const std::string& bytes) {
        shown().clear();
        testing::load_bytes(fixture, dir, bytes, "a.log");
        if (!editor().settings.follow) execute_action(editor(), ActionCode::toggle_follow);
        ASSERT_EQ(editor().settings.follow, 1);
        shown().clear();
    }
    Editor& editor() { return fixture.editor; }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }
    std::string path() const { return dir.path("a.log"); }
    void append(const std::string& bytes) {
        std::ofstream out(path(), std::ios::binary | std::ios::app);
        out << bytes;
    }
    void type(const std::string& text) {
        execute_action(editor(), ActionCode::type_text, reinterpret_cast<const std::uint8_t*>(text.data()),
                       static_cast<std::int32_t>(text.size()));
    }

    testing::TempDir dir;
    testing::EditorFixture fixture;
};

TEST_F(FileFollow, AppendedBytesComeInUnaskedAndUnmodified) {
    struct Case {
        std::string first, appended;
        std::int32_t lines;  // afterwards
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n", "three\r\nfour", 4},
        {"no break", " and more", 1},
        // A CR at the old end and the LF that comes after it make one break.
        {"cr\r", "\nnext", 2},
        {"", "first bytes\n", 2},
        {std::string("\xFF\x00\x80\n", 4), std::string("\x00\r\r\n", 4), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + "|" + c.appended);
        open(c.first);
        append(c.appended);
        follow_file_end(editor());
        EXPECT_EQ(document_bytes(editor()), c.first + c.appended);
        EXPECT_EQ(editor().document.lines().count(), c.lines);
        EXPECT_FALSE(editor().document.modified());
        EXPECT_TRUE(editor().document.history().undo_list.empty());
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("a.log")) + " - Lumaret");
        // The new end is the known one: the next look finds nothing more.
        follow_file_end(editor());
        EXPECT_EQ(document_bytes(editor()), c.first + c.appended);
    }
}

// The bytes before the old end are read again to tell an append from a
// rewrite; nothing before them is read at all.
TEST_F(FileFollow, OnlyTheNewBytesAndAFewBeforeThemAreRead) {
    const std::string big = testing::block_text(20000, 50) + "\r\n";
    open(big);
    append("new line\r\n");
    fixture.fake.files.log.clear();
    fixture.fake.files.read_budget = follow_check_bytes + 10;
    fixture.fake.files.fail_read = 30;
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), big + "new line\r\n");
    EXPECT_EQ(fixture.fake.files.log,
              (std::vector<std::string>{"open_read " + path(),
                                        "read_at " + std::to_string(big.size() - follow_check_bytes), "close"}));
}

TEST_F(FileFollow, ACaretAtTheEndStaysThereAndTheViewFollows) {
    open(testing::block_text(100, 10) + "\r\n");
    execute_action(editor(), ActionCode::document_end);
    const int top = get_vscroll_pos(editor());
    ASSERT_GT(top, 0);
    append(testing::block_text(50, 10) + "\r\n");
    follow_file_end(editor());
    EXPECT_EQ(editor().selection.caret, (BytePos{0, 150}));
    EXPECT_EQ(get_vscroll_pos(editor()), top + 50);

    // A reader elsewhere keeps the place and the view.
    execute_action(editor(), ActionCode::document_start);
    append("more\r\n");
    follow_file_end(editor());
    EXPECT_EQ(editor().selection.caret, (BytePos{0, 0}));
    EXPECT_EQ(get_vscroll_pos(editor()), 0);
    EXPECT_EQ(editor().document.lines().count(), 152);
}

// A file that is not the old one with more at its end gets the reload
// question; its answer settles that change.
TEST_F(FileFollow, AShrinkOrARewriteAsksToReload) {
    struct Case {
        const char* what;
        std::string now;
        bool replaced;  // a new file takes the old one's name
    };
    const Case cases[] = {
        {"shrunk", "one\r\n", false},
        {"rewritten longer", "ONE\r\ntwo\r\nthree\r\n", false},
        {"rewritten, same size", "one\r\nTWO\r\n", false},
        {"replaced, old bytes and more", "one\r\ntwo\r\nthree\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("one\r\ntwo\r\n");
        if (c.replaced) {
            testing::write_file(dir.path("new.log"), c.now);
            std::filesystem::rename(dir.path("new.log"), path());
        } else {
            const auto written = std::filesystem::last_write_time(path());
            testing::write_file(path(), c.now);
            std::filesystem::last_write_time(path(), written + std::chrono::seconds(2));
        }
        fixture.fake.messages.answers = {MessageChoice::no};
        follow_file_end(editor());
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, "a.log was changed by another program. Reload it?");
        EXPECT_EQ(document_bytes(editor()), "one\r\ntwo\r\n");
        follow_file_end(editor());
        EXPECT_EQ(shown().size(), 1u);
    }
    // Yes reads the file again, and following goes on from its new end.
    open("one\r\n");
    testing::write_file(path(), "");
    fixture.fake.messages.answers = {MessageChoice::yes};
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "");
    append("after\r\n");
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "after\r\n");
    EXPECT_EQ(shown().size(), 1u);
}

// A writer that touched the file without changing its bytes brings nothing.
TEST_F(FileFollow, ANewTimeAloneIsNoChange) {
    open("one\r\n");
    std::filesystem::last_write_time(path(), std::filesystem::last_write_time(path()) + std::chrono::seconds(2));
    follow_file_end(editor());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(*editor().document.file_stamp(), [&] {
        FileStamp stamp;
        fixture.fake.files.stamp_of(dir.wide_path("a.log"), stamp);
        return stamp;
    }());
}

TEST_F(FileFollow, UnsavedChangesPauseFollowingUntilTheyAreGone) {
    open("one\r\n");
    type("x");
    const std::string title = testing::narrow(dir.wide_path("a.log"));
    EXPECT_EQ(fixture.fake.window.title, title + "* [follow paused] - Lumaret");
    append("two\r\n");
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "xone\r\n");
    EXPECT_TRUE(shown().empty());

    execute_action(editor(), ActionCode::undo);
    EXPECT_EQ(fixture.fake.window.title, title + " - Lumaret");
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "one\r\ntwo\r\n");
    EXPECT_TRUE(shown().empty());

    // Turned off, nothing comes in and nothing is paused.
    type("y");
    execute_action(editor(), ActionCode::toggle_follow);
    EXPECT_EQ(fixture.fake.window.title, title + "* - Lumaret");
    EXPECT_EQ(fixture.fake.window.follow_interval, 0u);
}

// Logs are written by programs that keep them open for writing; one that
// shares nothing at the moment leaves the bytes for a later look.
TEST_F(FileFollow, AFileHeldOpenForWritingIsFollowed) {
    open("start\n");
    const int writer = ::open(path().c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "line 1\n", 7), 7);
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "start\nline 1\n");

    ASSERT_EQ(::write(writer, "line 2\n", 7), 7);
    fixture.fake.files.fail_open = error_code::sharing_violation;
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "start\nline 1\n");
    EXPECT_TRUE(shown().empty());
    fixture.fake.files.fail_open = 0;
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "start\nline 1\nline 2\n");
    ::close(writer);
}

// Coming back to the program, a followed file that grew is no question.
TEST_F(FileFollow, TheCheckOnActivationTakesAnAppendUnasked) {
    open("one\r\n");
    append("two\r\n");
    check_file_changed(editor());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(document_bytes(editor()), "one\r\ntwo\r\n");
}

// A burst larger than one look takes comes in over several looks, each
// reading on from where the last one ended.
TEST_F(FileFollow, AHugeBurstComesInPieceByPiece) {
    open("head\n");
    const std::string burst = testing::block_text(1100, 16 * 1024 - 2, 'b') + "\r\n";
    ASSERT_GT(burst.size(), follow_piece_bytes);
    append(burst);
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()).size(), 5 + follow_piece_bytes);
    follow_file_end(editor());
    EXPECT_EQ(document_bytes(editor()), "head\n" + burst);
}

TEST(FileFollowTimer, FollowingTicksOnlyWhileOnAndNeedsATimer) {
    testing::EditorFixture fixture;
    Editor& editor = fixture.editor;
    execute_action(editor, ActionCode::toggle_follow);
    EXPECT_EQ(editor.settings.follow, 1);
    EXPECT_EQ(fixture.fake.window.follow_interval, follow_interval_ms);
    execute_action(editor, ActionCode::toggle_follow);
    EXPECT_EQ(editor.settings.follow, 0);
    EXPECT_EQ(fixture.fake.window.follow_interval, 0u);

    // With no timer to give, nothing would ever be looked at: it stays off.
    fixture.fake.window.fail_follow_timer = true;
    execute_action(editor, ActionCode::toggle_follow);
    EXPECT_EQ(editor.settings.follow, 0);

    fixture.fake.window.fail_follow_timer = false;
    editor.settings.follow = 1;
    start_following(editor);
    EXPECT_EQ(fixture.fake.window.follow_interval, follow_interval_ms);
}

}  // namespace
}  // namespace lumaret
