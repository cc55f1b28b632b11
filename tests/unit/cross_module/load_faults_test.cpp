// Loading when the file lets the loader down part way: a read fails, comes
// back short or finds the file shrunk, at each read piece in turn, or the
// file is held by another program. Each time the "Failed to open" box gives
// the code, the document is an untitled empty one, the handle is closed and
// no block of the old document or the half-read one is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/document_session.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "document/loader.h"
#include "editing/macro.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::TempDir;

constexpr std::uint32_t piece = load_piece_bytes;

enum class ReadFault { error, short_read, shrink, grow };

// Real files; the n-th read (0 = the first) of the one named meets the fault.
class PieceFaults : public testing::PosixFiles {
public:
    PieceFaults(const TempDir& dir, const std::string& name, ReadFault fault, int faulty_read)
        : disk_path_(dir.path(name)), wide_path_(dir.wide_path(name)), fault_(fault), faulty_read_(faulty_read) {}

    OpenResult open_for_reading(const WideString& path) override {
        const OpenResult opened = PosixFiles::open_for_reading(path);
        if (path == wide_path_) faulty_file_ = opened.handle;
        return opened;
    }

    ErrorCode read(FileHandle file, void* buffer, std::uint32_t bytes, std::uint32_t& bytes_read) override {
        if (file == faulty_file_ && reads_++ == faulty_read_) {
            switch (fault_) {
                case ReadFault::error: bytes_read = 0; return 23;
                case ReadFault::short_read: return PosixFiles::read(file, buffer, bytes / 2, bytes_read);
                case ReadFault::shrink:
                    std::filesystem::resize_file(disk_path_, std::filesystem::file_size(disk_path_) - 1);
                    break;
                case ReadFault::grow: std::ofstream(disk_path_, std::ios::app) << "more"; break;
            }
        }
        return PosixFiles::read(file, buffer, bytes, bytes_read);
    }

private:
    std::string disk_path_;
    WideString wide_path_;
    FileHandle faulty_file_ = -1;
    ReadFault fault_;
    int faulty_read_;
    int reads_ = 0;
};

// Four whole pieces and part of a fifth, with lines that cross them.
std::string five_pieces() {
    std::string bytes;
    while (bytes.size() < 4 * piece + 5000) bytes += "a line that crosses the pieces\r\n";
    return bytes;
}

struct Outcome {
    std::vector<testing::ShownMessage> shown;
    std::string document;
    bool titled = false;
    bool closed = false;
    int blocks_left = 0;  // the heap's live blocks beyond an empty document's
};

// Loads big.txt over an edited old.txt; with `held`, big.txt is held by
// another program, whose code opening it meets.
Outcome load_with(testing::PosixFiles& files, const TempDir& dir, ErrorCode held = 0) {
    testing::FakePlatform fake;
    Platform platform{fake.heap, files, fake.messages, fake.window, fake.clock, fake.clipboard, fake.code_pages};
    Editor editor(platform);
    build_empty_document(editor);
    const int empty_document = fake.heap.live_blocks();
    // Something to let go of: an edited document with its history.
    load_file(editor, dir.wide_path("old.txt"));
    execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("x"), 1);
    fake.messages.shown.clear();
    files.log.clear();
    files.fail_open = held;

    load_file(editor, dir.wide_path("big.txt"));
    return {fake.messages.shown, testing::document_bytes(editor), editor.document.file_path().has_value(),
            held != 0 || (!files.log.empty() && files.log.back() == "close"), fake.heap.live_blocks() - empty_document};
}

TEST(LoadFaults, AFaultAtAnyPieceLeavesAnUntitledDocumentAndNothingElse) {
    TempDir dir;
    testing::write_file(dir.path("old.txt"), "old\r\ntext");
    const std::string bytes = five_pieces();
    const std::pair<ReadFault, const char*> faults[] = {
        {ReadFault::error, "Failed to open file: big.txt (23)"},
        {ReadFault::short_read, "Failed to open file: big.txt (38)"},
        {ReadFault::shrink, "Failed to open file: big.txt (38)"},
    };
    for (const auto& [fault, message] : faults) {
        for (int read = 0; read < 5; ++read) {
            SCOPED_TRACE(message + std::string(" at read ") + std::to_string(read));
            testing::write_file(dir.path("big.txt"), bytes);
            PieceFaults files(dir, "big.txt", fault, read);
            const Outcome outcome = load_with(files, dir);
            ASSERT_EQ(outcome.shown.size(), 1u);
            EXPECT_EQ(outcome.shown[0].caption, "Failed to open");
            EXPECT_EQ(outcome.shown[0].text, message);
            EXPECT_EQ(outcome.document, "");
            EXPECT_FALSE(outcome.titled);
            EXPECT_TRUE(outcome.closed);
            EXPECT_EQ(outcome.blocks_left, 0);
        }
    }
}

// A file that grows while it is read gives the bytes it had when it was
// opened: the loader reads the size it was told, and no more.
TEST(LoadFaults, AFileThatGrowsWhileReadLoadsAsItWasOpened) {
    TempDir dir;
    testing::write_file(dir.path("old.txt"), "old");
    const std::string bytes = five_pieces();
    testing::write_file(dir.path("big.txt"), bytes);
    PieceFaults files(dir, "big.txt", ReadFault::grow, 2);
    const Outcome outcome = load_with(files, dir);
    EXPECT_TRUE(outcome.shown.empty());
    EXPECT_EQ(outcome.document, bytes);
    EXPECT_TRUE(outcome.titled);
}

// Escape during a long load takes the way of a failed allocation, without
// its box: the edited document stays whole with its history, and nothing of
// the half-read one is left.
TEST(LoadFaults, EscapeAtAnyPieceKeepsTheDocumentAndLeavesNothing) {
    TempDir dir;
    testing::write_file(dir.path("old.txt"), "old\r\ntext");
    testing::write_file(dir.path("big.txt"), five_pieces());
    for (int look = 0; look < 5; ++look) {
        SCOPED_TRACE("Escape at piece " + std::to_string(look));
        testing::FakePlatform fake;
        fake.clock.step_ms = 1000;  // every piece is late enough to look at the keyboard
        Editor editor(fake.platform);
        build_empty_document(editor);
        load_file(editor, dir.wide_path("old.txt"));
        execute_action(editor, ActionCode::type_text, reinterpret_cast<const std::uint8_t*>("x"), 1);
        const std::string title = fake.window.title;
        const int blocks = fake.heap.live_blocks();
        fake.window.busy_looks = 0;
        fake.window.escape_at_look = look;

        load_file(editor, dir.wide_path("big.txt"));
        EXPECT_EQ(fake.window.busy_looks, look + 1);
        EXPECT_TRUE(fake.messages.shown.empty());
        EXPECT_TRUE(testing::document_bytes(editor) == "xold\r\ntext");  // not the large one, which would fill the log
        EXPECT_EQ(fake.window.title, title);
        EXPECT_EQ(editor.document.file_path(), dir.wide_path("old.txt"));
        EXPECT_EQ(fake.window.status[0], "");
        EXPECT_EQ(fake.files.log.back(), "close");
        EXPECT_EQ(fake.heap.live_blocks(), blocks);
        execute_action(editor, ActionCode::undo);
        EXPECT_EQ(testing::document_bytes(editor), "old\r\ntext");
    }
}

TEST(LoadFaults, ALongLoadShowsHowFarItCameAndGivesThePartBack) {
    TempDir dir;
    testing::write_file(dir.path("big.txt"), five_pieces());
    testing::FakePlatform fake;
    Editor editor(fake.platform);
    build_empty_document(editor);
    toggle_macro_recording(editor, editor.macro);
    // 150 ms a piece: the first look is due 300 ms after the start, the next
    // ones 100 ms after the one before.
    fake.clock.step_ms = 150;
    load_file(editor, dir.wide_path("big.txt"));
    EXPECT_EQ(fake.window.busy_statuses,
              (std::vector<std::string>{"Loading... 49%", "Loading... 74%", "Loading... 99%", "Loading... 100%"}));
    EXPECT_EQ(fake.window.status[0], "Recording...");
    EXPECT_TRUE(editor.document.file_path().has_value());
}

TEST(LoadFaults, AFileHeldByAnotherProgramFailsToOpen) {
    TempDir dir;
    testing::write_file(dir.path("old.txt"), "old");
    testing::write_file(dir.path("big.txt"), "held");
    testing::PosixFiles files;
    const Outcome outcome = load_with(files, dir, 32);
    ASSERT_EQ(outcome.shown.size(), 1u);
    EXPECT_EQ(outcome.shown[0].caption, "Failed to open");
    EXPECT_EQ(outcome.shown[0].text, "Failed to open file: big.txt (32)");
    EXPECT_EQ(outcome.document, "");
    EXPECT_FALSE(outcome.titled);
    EXPECT_EQ(outcome.blocks_left, 0);
}

}  // namespace
}  // namespace lumaret
