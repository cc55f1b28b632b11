// Documents too big for memory read their unedited lines from the file on
// demand; these tests make "too big" a few bytes and the pieces tiny, so
// that every kind of boundary falls on a piece's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/executor.h"
#include "app/file_changes.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "document/file_bytes.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/fake_platform.h"
#include "support/pixel_canvas.h"
#include "view/paint.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

void run(Editor& editor, ActionCode code, const std::string& payload = {}) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

// Every line's bytes and length, and the widest line, as the document holds them.
struct Shape {
    std::vector<std::string> lines;
    std::int32_t column_extent;
    friend bool operator==(const Shape&, const Shape&) = default;
};

Shape shape_of(const Editor& editor) {
    Shape shape{{}, editor.document.column_extent()};
    const LineTable& lines = editor.document.lines();
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const LineBytes line = lines.bytes(i);
        std::string bytes;
        for (std::int32_t k = 0; k < line.length; ++k) bytes += static_cast<char>(line[k]);
        shape.lines.push_back(bytes);
    }
    return shape;
}

class FileBacked : public ::testing::Test {
protected:
    // Files over 0 bytes stay in the file, read in pieces of `piece` bytes
    // into a cache of about three pieces.
    void read_on_demand(std::uint32_t piece) {
        editor().load_policy.in_memory_limit = 0;
        editor().load_policy.piece_bytes = piece;
        editor().load_policy.cache_bytes = 3 * (std::uint64_t{piece} + LineTable::packed_length_limit);
    }
    void load(const std::string& bytes) {
        testing::write_file(dir.path("big.log"), bytes);
        load_file(editor(), dir.wide_path("big.log"));
    }
    Editor& editor() { return fixture.editor; }
    testing::PosixFiles& files() { return fixture.fake.files; }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }

    TempDir dir;
    EditorFixture fixture;
};

// The loader's rules give the same lines whether the bytes are in memory or
// read from the file, wherever the pieces cut them: between CR and LF, right
// after an LF, inside a line, before an empty last line.
TEST_F(FileBacked, LinesAreTheSameAsInMemoryWhereverThePiecesCut) {
    const std::string cases[] = {
        "a\r\nb\nc",
        "\r\n\r\n",
        "x\n",
        "\n\n\n",
        "ab\rcd\r",
        "\tx\ty\n\t\tz\r\n",
        "one line without an end",
        std::string("nul\0byte\r\r\n", 11),
    };
    for (const std::string& bytes : cases) {
        load(bytes);
        ASSERT_EQ(editor().document.file_bytes(), nullptr);
        const Shape in_memory = shape_of(editor());
        for (std::uint32_t piece = 1; piece <= bytes.size() + 1; ++piece) {
            SCOPED_TRACE(::testing::Message() << "piece " << piece << " of " << bytes.size() << " bytes");
            read_on_demand(piece);
            load(bytes);
            ASSERT_NE(editor().document.file_bytes(), nullptr);
            EXPECT_EQ(shape_of(editor()), in_memory);
            EXPECT_EQ(testing::document_bytes(editor()), bytes);
            EXPECT_STREQ(editor().document.check_invariants(), nullptr);
            editor().load_policy = Editor(fixture.fake.platform).load_policy;
        }
    }
    EXPECT_TRUE(shown().empty());
}

// The cache never holds more than its budget, however many pieces the
// document's readers go through.
TEST_F(FileBacked, TheCacheStaysWithinItsBudget) {
    read_on_demand(64);
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += "line " + std::to_string(i) + "\n";
    load(bytes);
    run(editor(), ActionCode::set_find_text, "line 1999");
    run(editor(), ActionCode::find_next);
    EXPECT_EQ(editor().selection.caret.line, 1999);
    EXPECT_EQ(testing::document_bytes(editor()), bytes);
    EXPECT_LE(editor().document.file_bytes()->cached_bytes(), editor().load_policy.cache_bytes);
    EXPECT_TRUE(shown().empty());
}

// Save and Save Direct write the unedited lines from the file and the edited
// ones from memory; the document then reads from the saved file, so a second
// edit and save give the right bytes too.
TEST_F(FileBacked, SaveAndSaveDirectWriteTheEditedDocumentByteForByte) {
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "Save Direct" : "Save");
        read_on_demand(16);
        std::string bytes;
        for (int i = 0; i < 300; ++i) bytes += "row " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
        load(bytes);
        run(editor(), ActionCode::down);
        run(editor(), ActionCode::type_text, "new ");
        ASSERT_TRUE(direct ? save_file_direct(editor()) : save_file(editor()));
        std::string expected = bytes;
        expected.insert(bytes.find('\n') + 1, "new ");
        EXPECT_EQ(testing::read_file(dir.path("big.log")), expected);
        run(editor(), ActionCode::document_end);
        run(editor(), ActionCode::type_text, "end");
        run(editor(), ActionCode::document_start);
        run(editor(), ActionCode::delete_forward);
        ASSERT_TRUE(direct ? save_file_direct(editor()) : save_file(editor()));
        expected = expected.substr(1) + "end";
        EXPECT_EQ(testing::read_file(dir.path("big.log")), expected);
        EXPECT_EQ(testing::document_bytes(editor()), expected);
        EXPECT_STREQ(editor().document.check_invariants(), nullptr);
        EXPECT_TRUE(shown().empty());
    }
}

// A read that fails after the load (a share gone, a stick pulled) shows the
// "Failed to open" box once with its code, keeps the edits, and makes no
// save write blanks for bytes it could not read; at every read of a piece.
TEST_F(FileBacked, AReadThatFailsLaterShowsTheBoxOnceAndKeepsTheEdits) {
    read_on_demand(32);
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "entry " + std::to_string(i) + "\n";
    load(bytes);
    // Reading the whole document once counts the reads it takes.
    const int start = files().read_at_calls;
    ASSERT_EQ(testing::document_bytes(editor()), bytes);
    const int reads = files().read_at_calls - start;
    ASSERT_GT(reads, 5);
    for (int failing = 0; failing < reads; ++failing) {
        SCOPED_TRACE(::testing::Message() << "read " << failing << " fails");
        load(bytes);
        shown().clear();
        run(editor(), ActionCode::type_text, "typed ");
        files().read_at_calls_left = failing;
        files().fail_read_at = 59;  // an unexpected network error
        run(editor(), ActionCode::set_find_text, "no such text");
        run(editor(), ActionCode::find_next);
        run(editor(), ActionCode::document_end);
        files().read_at_calls_left = -1;
        int failed_boxes = 0;
        for (const testing::ShownMessage& box : shown()) {
            if (box.caption != "Failed to open") continue;
            EXPECT_EQ(box.text, "Failed to open file: big.log (59)");
            ++failed_boxes;
        }
        EXPECT_EQ(failed_boxes, 1);
        const std::size_t boxes = shown().size();
        run(editor(), ActionCode::document_start);
        EXPECT_EQ(shown().size(), boxes) << "the box comes once";
        EXPECT_EQ(testing::document_bytes(editor()).substr(0, 14), "typed entry 0\n");
        EXPECT_TRUE(editor().document.modified());
        EXPECT_FALSE(save_file(editor()));
        EXPECT_EQ(shown().back().text, "Failed to save file: big.log (59)");
        EXPECT_EQ(testing::read_file(dir.path("big.log")), bytes);
    }
}

// A file that another program is writing (a log) cannot be kept still, so
// it is copied into memory as a small file is; any other large file stays
// in the file, opened so that no other program can write it meanwhile.
TEST_F(FileBacked, AFileBeingWrittenElsewhereIsCopiedIntoMemory) {
    read_on_demand(8);
    files().held_for_writing = {dir.path("big.log")};
    load("written\nby a logger\n");
    EXPECT_EQ(editor().document.file_bytes(), nullptr);
    EXPECT_EQ(testing::document_bytes(editor()), "written\nby a logger\n");
    files().held_for_writing.clear();
    load("kept\nstill\n");
    EXPECT_NE(editor().document.file_bytes(), nullptr);
    EXPECT_EQ(testing::document_bytes(editor()), "kept\nstill\n");
    EXPECT_TRUE(shown().empty());
}

// One being written that is too large to copy is read from the file as it
// is, read-only: the title and a message say so once, Lumaret never writes
// it, and what the other program adds comes in as a reload brings it.
TEST_F(FileBacked, AFileBeingWrittenElsewhereTooLargeToCopyIsReadOnly) {
    read_on_demand(8);
    editor().load_policy.copy_limit = 10;
    files().held_for_writing = {dir.path("big.log")};
    load("written\nby a logger\n");
    ASSERT_NE(editor().document.file_bytes(), nullptr);
    EXPECT_EQ(testing::document_bytes(editor()), "written\nby a logger\n");
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("big.log")) + " [read-only] - Lumaret");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text,
              "big.log is being written by another program and is too large to copy into memory, so it is open "
              "read-only. Lumaret shows what is added to it as it comes.");
    EXPECT_EQ(shown()[0].caption, "Lumaret");
    EXPECT_EQ(shown()[0].icon, MessageIcon::information);

    testing::write_file(dir.path("big.log"), "written\nby a logger\nand more\n");
    check_file_changed(editor());
    EXPECT_EQ(shown().size(), 1u) << "no question, and the message only once";
    EXPECT_EQ(testing::document_bytes(editor()), "written\nby a logger\nand more\n");
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("big.log")) + " [read-only] - Lumaret");

    run(editor(), ActionCode::type_text, "typed ");
    EXPECT_FALSE(save_file(editor()));
    EXPECT_EQ(shown().back().text, "Failed to save file: big.log (32)");
    EXPECT_FALSE(save_file_direct(editor()));
    EXPECT_EQ(testing::read_file(dir.path("big.log")), "written\nby a logger\nand more\n");

    // Typed into, it asks as any changed file does.
    testing::write_file(dir.path("big.log"), "written\nby a logger\nand more\nstill\n");
    fixture.fake.messages.answers = {MessageChoice::no};
    const std::size_t boxes = shown().size();
    check_file_changed(editor());
    EXPECT_EQ(shown().size(), boxes + 1);
    EXPECT_EQ(shown().back().buttons, MessageButtons::yes_no);

    files().held_for_writing.clear();
    load("kept\nstill\n");
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("big.log")) + " - Lumaret");
}

// Every allocation of a session on a document read from its file fails from
// some point on: the load, the cache's buffers, the records its edits make
// (a copy of the line's bytes among them), the save. Each failure shows a
// box and leaves a sound document; nothing leaks, and what is saved is what
// the document holds.
TEST_F(FileBacked, EveryAllocationOfASessionMayFail) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += "line " + std::to_string(i) + "\n";
    const auto session = [&](int failing) -> bool {
        SCOPED_TRACE(::testing::Message() << "allocation " << failing << " and after fail");
        read_on_demand(24);
        shown().clear();
        testing::load_bytes(fixture, dir, "old\n", "old.txt");
        testing::write_file(dir.path("big.log"), bytes);
        const int live = fixture.fake.heap.live_blocks();
        fixture.fake.heap.fail_allocation(failing, true);
        load_file(editor(), dir.wide_path("big.log"));
        const bool loaded = editor().document.file_path() == dir.wide_path("big.log");
        bool saved = false;
        if (loaded) {
            run(editor(), ActionCode::down);
            run(editor(), ActionCode::type_text, "ab");
            run(editor(), ActionCode::delete_line);
            saved = save_file(editor());
        }
        fixture.fake.heap.fail_allocation(0);
        EXPECT_STREQ(editor().document.check_invariants(), nullptr);
        if (saved) EXPECT_EQ(testing::read_file(dir.path("big.log")), testing::document_bytes(editor()));
        if (!loaded) {
            EXPECT_EQ(shown().size(), 1u);
            if (!shown().empty()) EXPECT_EQ(shown()[0].caption, "Out Of Memory");
            EXPECT_EQ(testing::document_bytes(editor()), "old\n");
            EXPECT_EQ(fixture.fake.heap.live_blocks(), live);
        }
        return shown().empty();
    };
    int failing = 1;
    while (failing < 200 && !session(failing)) ++failing;
    EXPECT_LT(failing, 200) << "the session went through once enough allocations were given";
    EXPECT_GT(failing, 3);
    std::string expected = bytes;
    expected.erase(bytes.find('\n') + 1, std::string("line 1\n").size());
    EXPECT_EQ(testing::read_file(dir.path("big.log")), expected);
}

}  // namespace
}  // namespace lumaret
