/*
 * Saves documents to real files in a temporary folder and checks the bytes on disk, the log of
 * file calls, the messages shown and the modified flag. save_file writes a temporary file beside
 * the target and then puts it in the target's place, while save_file_direct writes into the target
 * itself. Tests set the failure fields of the fixture's file port to make a step fail. A save that
 * succeeds clears the modified flag; one that fails leaves it set and shows one message with the
 * error code.
 */
#include "app/file_saving.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "document/loader.h"
#include "editing/mutation.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// The test framework builds a new object for each test, so files, log and messages start afresh.
class Writer : public ::testing::Test {
protected:
    DocumentView& state() { return fixture.editor.view; }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }
    testing::PosixFiles& files() { return fixture.fake.files; }

    // Loads `bytes` from one file and points the document at another, so a
    // save shows whether it wrote the document's bytes where it should.
    void load_then_target(const std::string& bytes, const std::string& target) {
        // Loading gives the document its bytes and a first path; the calls after it replace the
        // path and set the flag, so they have to follow it.
        testing::load_bytes(fixture, dir, bytes, "source.txt");
        state().document.set_file_path(dir.wide_path(target));
        state().document.set_modified(true);
        // Cleared last, so the log starts with the save's own calls and not with those of the
        // load.
        files().log.clear();
    }

    // Declared before the fixture and so destroyed after it: the editor is gone before its folder
    // object is.
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(Writer, SavesThroughAFlushedTemporaryFileThenReplacesTheTarget) {
    testing::write_file(dir.path("a.txt"), "old contents");
    load_then_target("one\r\ntwo\nthree", "a.txt");
    ASSERT_TRUE(save_file(fixture.editor));

    EXPECT_EQ(testing::read_file(dir.path("a.txt")), "one\r\ntwo\nthree");
    EXPECT_FALSE(std::filesystem::exists(dir.path("a.txt.tmp")));
    // The order matters: the bytes are flushed and the file closed before it takes the target's
    // name, so the old contents stay in place until the new ones are complete. The three lines
    // have 5, 4 and 5 bytes and go out as one write of 14.
    const std::vector<std::string> expected = {
        "create_new " + dir.path("a.txt.tmp"),
        "write 14",
        "flush",
        "close",
        // The old file goes to a name of its own rather than away, then goes.
        "replace " + dir.path("a.txt.tmp") + " " + dir.path("a.txt") + " keeping " + dir.path("a.txt.1.tmp"),
        "remove " + dir.path("a.txt.1.tmp"),
    };
    EXPECT_EQ(files().log, expected);
    EXPECT_FALSE(state().document.modified());
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("a.txt")) + " - Lumaret");
}

TEST_F(Writer, LinesBackToBackInMemoryGoOutInOneWrite) {
    // The edited middle line has its own buffer, which splits the run.
    load_then_target("one\r\ntwo\nthree", "a.txt");
    // Only the line changes, so the caret is at byte 0 and the x goes in front of "two".
    fixture.editor.selection.caret.line = 1;
    const std::uint8_t x = 'x';
    ASSERT_TRUE(
        insert_bytes(fixture.editor, &x, 1,
                     {.record_undo = true, .select_inserted = false, .notify = false, .keep_search_origin = false}));
    files().log.clear();
    ASSERT_TRUE(save_file(fixture.editor));
    EXPECT_EQ(testing::read_file(dir.path("a.txt")), "one\r\nxtwo\nthree");
    // Entry 0 creates the temporary file. The next three are the writes of "one\r\n", "xtwo\n" and
    // "three", five bytes each.
    const std::vector<std::string> writes(files().log.begin() + 1, files().log.begin() + 4);
    EXPECT_EQ(writes, (std::vector<std::string>{"write 5", "write 5", "write 5"}));
}

TEST_F(Writer, ALineWithALineGapIsSavedWhereItLies) {
    // A key in the middle of a long line leaves a gap in its buffer; saving
    // writes the bytes on both sides of it and leaves it open.
    const std::string head(150000, 'a');
    const std::string tail(150000, 'b');
    load_then_target(head + tail + "\nend", "a.txt");
    // The caret stands where the two halves meet, so the x has 150000 bytes of its line on either
    // side.
    fixture.editor.selection.caret = {150000, 0};
    const std::uint8_t x = 'x';
    ASSERT_TRUE(
        insert_bytes(fixture.editor, &x, 1,
                     {.record_undo = true, .select_inserted = false, .notify = false, .keep_search_origin = false}));
    ASSERT_EQ(state().document.lines().line_gap().line, 0);
    ASSERT_TRUE(save_file(fixture.editor));
    EXPECT_EQ(testing::read_file(dir.path("a.txt")), head + "x" + tail + "\nend");
    EXPECT_EQ(state().document.lines().line_gap().line, 0);
}

// Nothing is loaded here: the fixture's own document is empty, and saving it must still create a
// file.
TEST_F(Writer, AnEmptyDocumentWritesAnEmptyFile) {
    state().document.set_file_path(dir.wide_path("empty.txt"));
    ASSERT_TRUE(save_file(fixture.editor));
    EXPECT_TRUE(std::filesystem::exists(dir.path("empty.txt")));
    EXPECT_EQ(std::filesystem::file_size(dir.path("empty.txt")), 0u);
}

TEST_F(Writer, SaveDirectWritesIntoTheFileSoOtherNamesSeeIt) {
    testing::write_file(dir.path("a.txt"), "old");
    // Both names now stand for one file. Putting a new file in the place of a.txt would leave
    // "old" under b.txt, so reading b.txt tells the two ways of saving apart.
    ASSERT_EQ(link(dir.path("a.txt").c_str(), dir.path("b.txt").c_str()), 0);

    load_then_target("new bytes\n", "a.txt");
    ASSERT_TRUE(save_file_direct(fixture.editor));
    EXPECT_EQ(testing::read_file(dir.path("b.txt")), "new bytes\n");
    EXPECT_EQ(files().log.front(), "open_exclusive " + dir.path("a.txt"));
    EXPECT_FALSE(state().document.modified());
}

TEST_F(Writer, AFailedWriteKeepsTheDocumentModified) {
    load_then_target("0123456789\nabc", "disk.txt");
    // The document has 14 bytes, more than the budget of 4, so the save cannot finish, and the
    // message has to carry the code set here.
    files().write_budget = 4;
    files().fail_write = 112;
    // A successful save writes the title, so this text still being there shows that the failed one
    // did not.
    fixture.fake.window.title = "before";
    EXPECT_FALSE(save_file(fixture.editor));

    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Failed to save file: disk.txt (112)");
    EXPECT_EQ(shown()[0].caption, "Failed to save");
    EXPECT_EQ(shown()[0].owner, MessageOwner::main_window);
    EXPECT_TRUE(state().document.modified());
    EXPECT_EQ(fixture.fake.window.title, "before");
    // The partial temporary file goes; the target was never touched.
    EXPECT_FALSE(std::filesystem::exists(dir.path("disk.txt.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("disk.txt")));
}

TEST_F(Writer, FailuresReportTheirCodeAndKeepModified) {
    struct Case {
        std::string target;
        ErrorCode fail_replace;
        bool direct;
        std::string message;
    };
    // In the first two cases nothing is injected: the folder does not exist, and both ways of
    // saving report 3. The third gets as far as the replacing, which fails with 32. The message
    // gives the file's name without its folder.
    const Case cases[] = {
        {"no-such-folder/a.txt", 0, false, "Failed to save file: a.txt (3)"},
        {"no-such-folder/a.txt", 0, true, "Failed to save file: a.txt (3)"},
        {"locked.txt", 32, false, "Failed to save file: locked.txt (32)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below is of this save's messages alone.
        shown().clear();
        load_then_target("text", c.target);
        files().fail_replace = c.fail_replace;
        EXPECT_FALSE(c.direct ? save_file_direct(fixture.editor) : save_file(fixture.editor));
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.message);
        EXPECT_TRUE(state().document.modified());
        files().fail_replace = 0;
    }
    // A failed rename leaves no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir.path("locked.txt.tmp")));
}

TEST_F(Writer, APathTooLongForItsTemporaryNameIsRefusedBeforeWriting) {
    load_then_target("text", "x");
    WideString path = *state().document.file_path();
    // The path must not be longer than 256 units here, as the unsigned difference would wrap round
    // to a huge count.
    path += WideString(256 - path.size(), u'n');  // 256 + ".tmp" is one past the limit
    state().document.set_file_path(path);
    EXPECT_FALSE(save_file(fixture.editor));
    ASSERT_EQ(shown().size(), 1u);
    // The name is too long to spell out, so only the code is looked for.
    EXPECT_NE(shown()[0].text.find("(206)"), std::string::npos);
    // An empty log shows that the length is checked before the first file call.
    EXPECT_TRUE(files().log.empty());
    EXPECT_TRUE(state().document.modified());

    // With 255 units the temporary name has 259, which is just within the limit.
    path.pop_back();
    state().document.set_file_path(path);
    EXPECT_TRUE(save_file(fixture.editor));
    std::string on_disk = testing::narrow(path);
    // The document's path has backslashes, which have to become slashes before the test can open
    // the file itself.
    std::replace(on_disk.begin(), on_disk.end(), '\\', '/');
    EXPECT_EQ(testing::read_file(on_disk), "text");
}

}  // namespace
}  // namespace lumaret
