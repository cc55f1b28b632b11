/*
 * Loads files through a fake platform and checks how their bytes are cut into lines, how wide the
 * text is taken to be, and what the editor shows and keeps when a load fails. The shared fixture
 * holds one editor for a whole test, so a loop over cases loads over the document the last case
 * left. Expected values are literals, the result of a plain byte walk, or the state of a second
 * editor whose document was built in memory. Failures come from switches on the fake files and
 * heap, set before the load; files over two gibibytes come from a generator.
 */
#include "app/file_loading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "document/loader.h"
#include "document/writer.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// Lengths count the terminator bytes, so "a\r\nbc" gives 3 and 2. Text that ends in LF, like empty
// text, has a last line of length 0.
std::vector<std::int32_t> line_lengths(const Editor& editor) {
    std::vector<std::int32_t> lengths;
    for (std::int32_t i = 0; i < editor.document.lines().count(); ++i)
        lengths.push_back(editor.document.lines()[i]->length);
    return lengths;
}

class Loader : public ::testing::Test {
protected:
    DocumentView& state() { return fixture.editor.view; }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }

    // Declared before the editor so that it is destroyed after it: members go in reverse order,
    // and the folder outlasts the document loaded from it.
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(Loader, CutsLinesAtLfAndKeepsEveryTerminator) {
    struct Case {
        std::string bytes;
        std::vector<std::int32_t> lengths;
        // The columns of the widest line plus 2, so an empty document has 2. In "a\tb" the a ends
        // at column 1, the tab runs on to 4 and b ends at 5, which gives 7.
        std::int32_t column_extent;
    };
    const Case cases[] = {
        {"", {0}, 2},
        {"\n", {1, 0}, 2},
        {"a\n", {2, 0}, 3},
        {"a\r\nbc", {3, 2}, 4},
        {"a\rb\rc", {5}, 7},      // a lone CR is text
        {"ab\r", {3}, 4},         // a final CR is text too, but not counted in the width
        {"x\r\r\ny", {4, 1}, 4},  // CR CR LF: one CR of text
        {"a\tb\n", {4, 0}, 7},
        {"\r\n\n\r\n", {2, 1, 2, 0}, 2},
    };
    for (const Case& c : cases) {
        testing::load_bytes(fixture, dir, c.bytes);
        EXPECT_EQ(line_lengths(fixture.editor), c.lengths) << testing::document_bytes(fixture.editor);
        EXPECT_EQ(state().document.column_extent(), c.column_extent) << "for " << c.bytes.size() << " bytes";
        // Joined again, the lines must give back the file byte for byte; a changed terminator
        // would show here even where the lengths agree.
        EXPECT_EQ(testing::document_bytes(fixture.editor), c.bytes);
    }
}

TEST_F(Loader, LinesPointIntoTheLoadedFileAndTheDocumentIsFresh) {
    testing::load_bytes(fixture, dir, "one\ntwo\n", "notes.txt");
    ASSERT_EQ(state().document.lines().count(), 3);
    EXPECT_EQ(state().document.lines().free_entries(), spare_line_entries(3));
    EXPECT_EQ(state().document.lines()[0]->data, state().document.loaded_file_buffer());
    // "one\n" takes 4 bytes, so the second line starts at offset 4 of the same buffer: lines lie
    // there end to end with their terminators, and no text is copied out.
    EXPECT_EQ(state().document.lines()[1]->data, state().document.loaded_file_buffer() + 4);
    EXPECT_EQ(state().document.lines()[0]->own_buffer, nullptr);
    EXPECT_EQ(state().document.lines()[2]->length, 0);
    EXPECT_FALSE(state().document.modified());
    EXPECT_EQ(state().document.file_path(), dir.wide_path("notes.txt"));
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("notes.txt")) + " - Lumaret");
    EXPECT_EQ(fixture.fake.window.edit_window_text, "notes.txt");
    EXPECT_EQ(fixture.fake.window.status[1], "Ln 1");
    EXPECT_EQ(fixture.fake.window.status[2], "Col 1");
    EXPECT_EQ(fixture.fake.window.status[3], "Ch 1");
    EXPECT_GE(fixture.fake.window.full_invalidations, 1);
}

TEST_F(Loader, ALineAcrossTheReadPiecesStaysOneLine) {
    // The CR sits at the end of the first read piece and its LF starts the next.
    std::string bytes(load_piece_bytes - 1, 'x');
    bytes += "\r\n";
    bytes += std::string(70000, 'y') + "\nz";
    testing::load_bytes(fixture, dir, bytes);
    const auto first = static_cast<std::int32_t>(load_piece_bytes + 1);
    EXPECT_EQ(line_lengths(fixture.editor), (std::vector<std::int32_t>{first, 70001, 1}));
    // Equal to the byte length by arithmetic only: load_piece_bytes - 1 columns plus the fixed 2
    // is the same number as the x's plus CR and LF.
    EXPECT_EQ(state().document.column_extent(), first);  // the x line is the widest
}

TEST_F(Loader, RandomFilesAreCutAsAByteByByteWalkCutsThem) {
    // Sizes around the 64-byte blocks the LF search takes at once and the
    // read pieces; dense line ends, CR and TAB at every offset. The last
    // file has TABs only after its first piece, in lines wider than any
    // before them.
    std::mt19937 random(64);
    // LF stands in here twice, so about one byte in three ends a line and many lines are empty or
    // one byte long.
    const std::string alphabet = "ab\r\n\n\t";
    const std::string without_tab = "ab\r\n\n";
    const std::string many_tabs = "ab\t\t\t\t\t\n";
    const std::size_t piece = load_piece_bytes;
    struct Sized {
        std::size_t size;
        // With 0 the whole file draws on the first alphabet. Otherwise the bytes before this
        // offset hold no TAB, and those from it on are mostly TABs.
        std::size_t tabs_from = 0;
    };
    for (const auto [size, tabs_from] :
         {Sized{63}, Sized{64}, Sized{65}, Sized{127}, Sized{129}, Sized{4096}, Sized{200000}, Sized{piece - 1},
          Sized{piece}, Sized{piece + 1}, Sized{piece + 5000, piece}}) {
        std::string bytes(size, 'a');
        for (std::size_t i = 0; i < size; ++i) {
            const std::string& from = tabs_from == 0 ? alphabet : i < tabs_from ? without_tab : many_tabs;
            bytes[i] = from[random() % from.size()];
        }
        const std::int32_t tab_size = fixture.editor.settings.tab_size;
        std::vector<std::int32_t> lengths;
        // An empty document's extent, which is the floor for the maximum taken below.
        std::int64_t extent = 2;
        std::size_t start = 0;
        std::int64_t column = 0;
        // Goes one step past the last byte so that the final line, which has no LF, is closed by
        // the same branch as the others.
        for (std::size_t i = 0; i <= size; ++i) {
            if (i == size || bytes[i] == '\n') {
                // The test against start keeps i - 1 inside the string when the file begins with
                // LF. On later lines the byte before start is an LF, so it could not pass for a
                // CR.
                const bool cr = i > start && bytes[i - 1] == '\r';
                // The other branch counted the CR before the line end as one column, so it comes
                // off again: "ab\r\n" reaches column 3 and gives 3 - 1 + 2 = 4. A CR further
                // inside the line stays counted.
                extent = std::max(extent, column - (cr ? 1 : 0) + 2);
                lengths.push_back(static_cast<std::int32_t>((i == size ? i : i + 1) - start));
                start = i + 1;
                column = 0;
            } else {
                // A tab adds between one column and tab_size columns, depending on where it
                // starts, so the walk must keep the running column and cannot count bytes.
                column = bytes[i] == '\t' ? next_tab_stop(column, tab_size) : column + 1;
            }
        }
        SCOPED_TRACE(size);
        testing::load_bytes(fixture, dir, bytes);
        EXPECT_EQ(line_lengths(fixture.editor), lengths);
        EXPECT_EQ(state().document.column_extent(), extent);
    }
}

// Tests that are not about loading build their documents in memory; that
// document must be the one a load of the same bytes gives, less the file.
TEST_F(Loader, ADocumentMadeInMemoryIsTheOneALoadGives) {
    // The CR is the last byte of the first read piece and its LF the first of the next. The second
    // line starts with a tab and ends in a lone CR, which belongs to the text but adds no width.
    std::string across_pieces(load_piece_bytes - 1, 'x');
    across_pieces += "\r\n\t" + std::string(70000, 'y') + "\r";
    const std::string cases[] = {"",           "ab\r\ncd", "\n\r\n\t\n", "a\rb\tc\r", testing::block_text(40, 100),
                                 across_pieces};
    // Lives through the whole loop, as the loading editor does, so both replace the document of
    // the case before.
    EditorFixture made;
    DocumentView& m = made.editor;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        // What the last case left behind must go, as a load replaces it.
        m.selection.anchor.line = m.selection.end.line = m.selection.caret.line = m.document.lines().count() - 1;
        m.document.set_modified(true);
        set_hscroll_pos(made.editor, 10);
        set_vscroll_pos(made.editor, 10);
        // Only the increase since this point is compared. The scroll calls above act on one of the
        // two editors, so the totals need not agree.
        const int made_invalidations = made.fake.window.full_invalidations;
        const int loaded_invalidations = fixture.fake.window.full_invalidations;
        testing::make_document(made, bytes);
        testing::load_bytes(fixture, dir, bytes);
        EXPECT_EQ(line_lengths(made.editor), line_lengths(fixture.editor));
        EXPECT_EQ(testing::document_bytes(made.editor), bytes);
        EXPECT_EQ(m.document.lines().free_entries(), state().document.lines().free_entries());
        EXPECT_EQ(m.document.column_extent(), state().document.column_extent());
        // The in-memory document must own a file buffer as well, with its first line at the start
        // of it, so that code relying on borrowed lines behaves the same in both.
        EXPECT_EQ(m.document.lines()[0]->data, m.document.loaded_file_buffer());
        EXPECT_EQ(m.selection.caret, state().selection.caret);
        EXPECT_EQ(m.selection.start, m.selection.end);
        EXPECT_FALSE(m.document.modified());
        EXPECT_TRUE(m.document.history().undo_list.empty());
        // Path and stamp are the part a load adds and memory cannot give; the title below is
        // "Untitled" for the same reason.
        EXPECT_FALSE(m.document.file_path().has_value());
        EXPECT_FALSE(m.document.file_stamp().has_value());
        const testing::RecordingWindow& w = made.fake.window;
        EXPECT_EQ(w.title, "Untitled - Lumaret");
        EXPECT_EQ(w.status, fixture.fake.window.status);
        EXPECT_EQ(w.edit_window, fixture.fake.window.edit_window);
        for (const ScrollAxis axis : {ScrollAxis::horizontal, ScrollAxis::vertical}) {
            ScrollBarState bar;
            ScrollBarState loaded_bar;
            made.fake.window.read_scroll_bar(axis, bar);
            fixture.fake.window.read_scroll_bar(axis, loaded_bar);
            EXPECT_EQ(bar.max, loaded_bar.max);
            EXPECT_EQ(bar.page, loaded_bar.page);
            EXPECT_EQ(bar.pos, loaded_bar.pos);
        }
        EXPECT_EQ(w.full_invalidations - made_invalidations,
                  fixture.fake.window.full_invalidations - loaded_invalidations);
    }
}

TEST_F(Loader, AMissingFileLeavesAnUntitledEmptyDocument) {
    // A document is open first, so the checks below show that a failed open drops the old text and
    // path instead of keeping them.
    testing::load_bytes(fixture, dir, "old text\n");
    load_file(fixture.editor, dir.wide_path("missing.txt"));
    ASSERT_EQ(shown().size(), 1u);
    // The message names the file without its folder and ends in the error code.
    EXPECT_EQ(shown()[0].text, "Failed to open file: missing.txt (2)");
    EXPECT_EQ(shown()[0].caption, "Failed to open");
    EXPECT_EQ(shown()[0].buttons, MessageButtons::ok);
    EXPECT_EQ(shown()[0].owner, MessageOwner::main_window);
    EXPECT_EQ(state().document.lines().count(), 1);
    EXPECT_EQ(state().document.lines()[0]->length, 0);
    EXPECT_FALSE(state().document.file_path().has_value());
    EXPECT_EQ(fixture.fake.window.title, "Untitled - Lumaret");
    EXPECT_EQ(fixture.fake.window.edit_window_text, "Untitled");
}

// The folder exists, so this fails with another code than a missing file does.
TEST_F(Loader, AFolderCannotBeOpened) {
    std::filesystem::create_directory(dir.path("folder"));
    load_file(fixture.editor, dir.wide_path("folder"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Failed to open file: folder (5)");
}

TEST_F(Loader, FailedReadsReportTheirCode) {
    struct Case {
        // A nonzero code makes the fake's read fail with it. The short-read case injects no code,
        // and the message must carry 38 all the same.
        ErrorCode fail_read;
        bool short_read;
        std::string message;
    };
    const Case cases[] = {
        {23, false, "Failed to open file: big.txt (23)"},
        {0, true, "Failed to open file: big.txt (38)"},
    };
    for (const Case& c : cases) {
        shown().clear();
        testing::write_file(dir.path("big.txt"), std::string(200000, 'q'));
        fixture.fake.files.fail_read = c.fail_read;
        // The file has 200,000 bytes, more than this budget, so the failing case cannot be served
        // whole. The short-read case sets no budget (-1).
        fixture.fake.files.read_budget = c.fail_read ? 65536 : -1;
        fixture.fake.files.short_read = c.short_read;
        load_file(fixture.editor, dir.wide_path("big.txt"));
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.message);
        EXPECT_EQ(state().document.lines().count(), 1);
        EXPECT_FALSE(state().document.file_path().has_value());
        // The handle has to be closed on the failure path too, and closing is the last thing done
        // with the file.
        EXPECT_EQ(fixture.fake.files.log.back(), "close");
        // A new object clears the switches and the log, so one case's fault does not reach the
        // next.
        fixture.fake.files = testing::PosixFiles{};
    }
}

// A refused commit is reported as a failed open with code 8, not with the "Out Of Memory" box that
// the next test expects.
TEST_F(Loader, AFileTooLargeForMemoryReportsTheAllocationsCode) {
    testing::write_file(dir.path("a.txt"), "abc");
    fixture.fake.heap.fail_commit(true);
    load_file(fixture.editor, dir.wide_path("a.txt"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Failed to open file: a.txt (8)");
    EXPECT_EQ(state().document.lines().count(), 1);
}

// Every allocation the loader makes (pool blocks, the lines array) is made to
// fail in turn: the out-of-memory box appears and the previous document stays
// whole and usable, with nothing leaked.
TEST_F(Loader, RunningOutOfMemoryKeepsThePreviousDocument) {
    testing::load_bytes(fixture, dir, "keep\r\nme\n", "old.txt");
    std::string many_lines;
    for (int i = 0; i < 5000; ++i) many_lines += "line\n";
    testing::write_file(dir.path("new.txt"), many_lines);
    // Counted with the old document open. An equal count after a failure means that the partly
    // built document was given back and the old one still has its blocks.
    const int live_before = fixture.fake.heap.live_blocks();

    for (int failing = 1; failing <= 4; ++failing) {
        // The message list grows through the whole test, so it is emptied before the load for the
        // count of 1 to speak of this attempt.
        shown().clear();
        fixture.fake.heap.fail_allocation(failing);
        load_file(fixture.editor, dir.wide_path("new.txt"));
        ASSERT_EQ(shown().size(), 1u) << "allocation " << failing;
        EXPECT_EQ(shown()[0].caption, "Out Of Memory");
        EXPECT_EQ(testing::document_bytes(fixture.editor), "keep\r\nme\n");
        EXPECT_EQ(state().document.file_path(), dir.wide_path("old.txt"));
        EXPECT_EQ(fixture.fake.heap.live_blocks(), live_before);
    }
    // With 0 no allocation fails. Loading the same file now shows that the failed attempts left
    // the editor able to load: 5000 LFs give 5001 lines, the last one empty.
    fixture.fake.heap.fail_allocation(0);
    shown().clear();
    load_file(fixture.editor, dir.wide_path("new.txt"));
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(state().document.lines().count(), 5001);
}

// Serves one large made-up file without touching the disk.
class GeneratedFiles : public testing::PosixFiles {
public:
    GeneratedFiles(std::uint64_t size, std::uint64_t line_every) : size_(size), line_every_(line_every) {}
    OpenResult open_for_reading(const WideString&) override { return {1, 0}; }
    ErrorCode size(FileHandle, std::uint64_t& bytes) override {
        bytes = size_;
        return 0;
    }
    // Fills the whole request with x and then sets the LFs by file position, so the size of the
    // reads does not change the content.
    ErrorCode read(FileHandle, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::memset(out, 'x', bytes);
        // With line_every_ 0 the file has no LF at all; the test also keeps the remainder below
        // from dividing by zero.
        if (line_every_ != 0) {
            // LFs sit at file offsets k * line_every_ - 1. With line_every_ 4 and position_ 6 the
            // first is at 4 - 1 - 2 = 1 in this buffer, which is file offset 7.
            for (std::uint64_t at = (line_every_ - 1 - position_ % line_every_); at < bytes; at += line_every_) {
                out[at] = '\n';
            }
        }
        position_ += bytes;
        bytes_read = bytes;
        return 0;
    }
    void close(FileHandle) override {}

private:
    std::uint64_t size_;
    std::uint64_t line_every_;
    // Neither opening nor closing rewinds this, so one object serves a single load.
    std::uint64_t position_ = 0;
};

TEST(LoaderLimits, FilesOverTwoGibibytesOpenWhenTheirLinesFit) {
    const std::uint64_t size = (std::uint64_t{1} << 31) + 1000;
    testing::FakePlatform fake;
    GeneratedFiles files(size, 1 << 20);
    Platform platform{fake.heap, files, fake.messages, fake.window, fake.clock, fake.clipboard, fake.code_pages};
    Editor editor(platform);
    load_file(editor, u"C:\\big.log");
    EXPECT_TRUE(fake.messages.shown.empty());
    // 2^31 + 1000 bytes hold 2048 full lines of 2^20 bytes and a last one of 1000, which makes
    // 2049 lines. The file's size is past 32-bit signed range, but no line's length is.
    EXPECT_EQ(editor.document.lines().count(), static_cast<std::int32_t>(size / (1 << 20)) + 1);
    EXPECT_EQ(editor.document.lines()[editor.document.lines().count() - 1]->length,
              static_cast<std::int32_t>(size % (1 << 20)));
}

TEST(LoaderLimits, ALineLongerThanTheModelCountsIsRefused) {
    testing::FakePlatform fake;
    // No LF, so the file is one line of 2,147,483,658 bytes, 11 more than a signed 32-bit length
    // can hold.
    GeneratedFiles files((std::uint64_t{1} << 31) + 10, 0);
    Platform platform{fake.heap, files, fake.messages, fake.window, fake.clock, fake.clipboard, fake.code_pages};
    Editor editor(platform);
    load_file(editor, u"C:\\logs\\one-line.bin");
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text,
              "Failed to open file: one-line.bin (223)\n\nA line is longer than 2,147,483,647 bytes or columns.");
    EXPECT_EQ(editor.document.lines().count(), 1);
    EXPECT_EQ(fake.heap.live_blocks(), 2);  // the empty document's pool block and lines array
}

}  // namespace
}  // namespace lumaret
