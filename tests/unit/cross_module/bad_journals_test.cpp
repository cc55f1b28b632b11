// Journals that read back whole at start-up but cannot be recovered, answered
// Yes through the program's own recovery: each says why in a box, keeps the
// journal on the disk and leaves a sound document to go on editing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/executor.h"
#include "app/recovery_journal.h"
#include "app/recovery_offer.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::document_bytes;
using testing::TempDir;

using testing::InlineWork;

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

// A limit below the file's size: the journal names the file instead of
// holding its bytes, as it does for files over 64 MiB.
constexpr std::uint64_t small_limit = 400;
const std::string file_text = "my " + testing::block_text(20, 30);

struct ProgramRun {
    ProgramRun(const TempDir& dir, const std::string& id) {
        std::filesystem::create_directories(dir.path("local"));
        fixture.fake.files.program_folder = dir.wide_path("");
        fixture.fake.files.local_folder = dir.wide_path("local") + u"\\";
        fixture.editor.recovery.attach(instance);
        fixture.editor.recovery.start(work, journal_folders(fixture.fake.files, false), testing::wide(id), small_limit);
    }
    Editor& editor() { return fixture.editor; }
    InlineWork work;
    testing::FakeInstance instance;
    testing::EditorFixture fixture;
};

std::uintmax_t journal_bytes_on_disk(const TempDir& dir) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("local/Lumaret/recovery")))
        bytes += entry.file_size();
    return bytes;
}

// Deletes the first two bytes of the file, then types, so that the journal
// holds edits that remove bytes of the file as it was.
void crash_after_edits(const TempDir& dir) {
    ProgramRun crashed(dir, "a");
    act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
    act(crashed.editor(), ActionCode::delete_forward);
    act(crashed.editor(), ActionCode::delete_forward);
    act(crashed.editor(), ActionCode::type_text, "typed");
    crashed.editor().recovery.write_pending();
    crashed.fixture.fake.files.fail_remove = 2;
}

// New bytes of the same length under the old time: the file looks as it was.
void rewrite_keeping_the_time(const TempDir& dir, const std::string& bytes) {
    const auto time = std::filesystem::last_write_time(dir.path("notes.txt"));
    testing::write_file(dir.path("notes.txt"), bytes);
    std::filesystem::last_write_time(dir.path("notes.txt"), time);
}

struct Damage {
    const char* name;
    std::function<void(const TempDir&, testing::PosixFiles&)> make;
};

const Damage damages[] = {
    {"the file holds other bytes under its old time",
     [](const TempDir& dir, testing::PosixFiles&) { rewrite_keeping_the_time(dir, "XY " + file_text.substr(3)); }},
    {"the file is gone",
     [](const TempDir& dir, testing::PosixFiles&) { std::filesystem::remove(dir.path("notes.txt")); }},
    {"the file cannot be opened", [](const TempDir&, testing::PosixFiles& files) { files.fail_open = 32; }},
};

TEST(BadJournals, EachSaysWhyKeepsTheJournalAndLeavesASoundDocument) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        testing::write_file(dir.path("notes.txt"), file_text);
        crash_after_edits(dir);
        const std::uintmax_t kept = journal_bytes_on_disk(dir);
        ASSERT_GT(kept, 0u);

        ProgramRun next(dir, "b");
        damage.make(dir, next.fixture.fake.files);
        next.fixture.fake.messages.answers = {MessageChoice::yes};
        EXPECT_FALSE(offer_recovery(next.editor(), std::nullopt));
        // A journal that cannot apply to the file says so in place of the
        // question; one found out only after Yes says so after it.
        ASSERT_GE(next.fixture.fake.messages.shown.size(), 1u);
        EXPECT_EQ(next.fixture.fake.messages.shown.back().buttons, MessageButtons::ok) << "a box says why";
        EXPECT_EQ(journal_bytes_on_disk(dir), kept) << "the journal stays on the disk";
        EXPECT_EQ(testing::broken_document_rule(next.editor()), nullptr);
        EXPECT_EQ(document_bytes(next.editor()), "") << "no edit of the journal is left half made";

        next.fixture.fake.files.fail_open = 0;
        act(next.editor(), ActionCode::new_document);
        act(next.editor(), ActionCode::type_text, "on");
        EXPECT_EQ(document_bytes(next.editor()), "on");
    }
}

// Every allocation of a recovery may fail: the recovery is whole, or a box
// says it failed and the journal stays on the disk.
TEST(BadJournals, RunningOutOfMemoryWhileRecoveringKeepsTheJournal) {
    TempDir dir;
    testing::write_file(dir.path("notes.txt"), file_text);
    crash_after_edits(dir);
    const std::string recovered = "typed " + file_text.substr(3);
    int allocations = 0;
    {
        ProgramRun clean(dir, "b");
        const int before = clean.fixture.fake.heap.allocations();
        clean.fixture.fake.messages.answers = {MessageChoice::yes};
        ASSERT_TRUE(offer_recovery(clean.editor(), std::nullopt));
        ASSERT_EQ(document_bytes(clean.editor()), recovered);
        allocations = clean.fixture.fake.heap.allocations() - before;
        clean.editor().recovery.keep();  // leaves the journal for the next run
    }
    ASSERT_GT(allocations, 0);
    // A failed recovery keeps its journal under another name that no later
    // start offers, so each try starts from the journal as the crash left it.
    const std::filesystem::path folder = dir.path("local/Lumaret/recovery");
    const std::filesystem::path saved = dir.path("saved");
    std::filesystem::copy(folder, saved);
    const std::uintmax_t kept = journal_bytes_on_disk(dir);
    for (int failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(saved, folder);
        ProgramRun next(dir, "c");
        next.fixture.fake.messages.answers = {MessageChoice::yes};
        next.fixture.fake.heap.fail_allocation(failing);
        const bool done = offer_recovery(next.editor(), std::nullopt);
        next.fixture.fake.heap.fail_allocation(0);
        EXPECT_EQ(testing::broken_document_rule(next.editor()), nullptr);
        if (done) {
            EXPECT_EQ(document_bytes(next.editor()), recovered);
        } else {
            ASSERT_GE(next.fixture.fake.messages.shown.size(), 2u) << "a box after the question says why";
            EXPECT_EQ(next.fixture.fake.messages.shown.back().buttons, MessageButtons::ok);
            EXPECT_EQ(journal_bytes_on_disk(dir), kept) << "the journal stays on the disk";
        }
        next.editor().recovery.keep();
    }
}

}  // namespace
}  // namespace lumaret
