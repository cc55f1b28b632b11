// The end of the user's session: it comes at once only while the journal
// holds every unsaved change, and is held up, with its reason, otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/document_session.h"
#include "app/executor.h"
#include "app/recovery_journal.h"
#include "app/session_end.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::TempDir;

constexpr char reason[] = "Lumaret has unsaved changes.";
constexpr char warning[] = "Recovery data cannot be written: save your work.";

using testing::InlineWork;

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, static_cast<std::int32_t>(code), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

std::size_t journal_count(const TempDir& dir) {
    if (!std::filesystem::exists(dir.path("recovery"))) return 0;
    const std::filesystem::directory_iterator entries(dir.path("recovery"));
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

struct Session {
    explicit Session(bool journal = true) {
        fixture.fake.files.program_folder = dir.wide_path("");
        fixture.fake.files.local_folder = dir.wide_path("local") + u"\\";
        testing::write_file(dir.path("notes.txt"), "text");
        act(editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
        if (journal) editor().recovery.start(work, journal_folders(fixture.fake.files, true), u"a");
    }
    Editor& editor() { return fixture.editor; }
    testing::RecordingWindow& window() { return fixture.fake.window; }
    // The disk refuses every byte of the journal from now on.
    void break_journal() {
        fixture.fake.files.fail_write = 112;
        fixture.fake.files.write_budget = 0;
    }
    // The timer's hand-over to the journal.
    void tick() { write_recovery_journal(editor()); }

    TempDir dir;
    InlineWork work;
    testing::EditorFixture fixture;
};

struct QueryCase {
    const char* name;
    bool journal;  // the journal was started
    bool broken;   // its writes fail
    bool edited;   // the document has unsaved changes
    bool may_end;  // the answer to the query
};

TEST(SessionEnd, TheQueryWaitsOnlyForChangesTheJournalDoesNotHold) {
    const QueryCase cases[] = {
        {"nothing to lose", true, false, false, true},
        {"nothing to lose, the journal broken", true, true, false, true},
        {"changes in a working journal", true, false, true, true},
        {"changes after the journal stopped", true, true, true, false},
        {"changes and no journal", false, false, true, false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(c.journal);
        if (c.broken) session.break_journal();
        if (c.edited) {
            act(session.editor(), ActionCode::type_text, "typed ");
            session.tick();
        }
        EXPECT_EQ(session_may_end(session.editor()), c.may_end);
        EXPECT_EQ(session.window().session_block_reason, c.may_end ? std::nullopt : std::optional<std::string>(reason));
        EXPECT_EQ(session.window().status[status_message], c.journal && !c.may_end ? warning : "");
    }
}

TEST(SessionEnd, AStoppedJournalWarnsOnceAndTheSaveLetsTheSessionEndAgain) {
    Session session;
    session.break_journal();
    act(session.editor(), ActionCode::type_text, "typed ");
    session.tick();
    EXPECT_EQ(session.window().status[status_message], warning);
    act(session.editor(), ActionCode::type_text, "on ");
    session.tick();
    EXPECT_EQ(session.window().status[status_message], warning) << "still there, and no box";
    EXPECT_TRUE(session.fixture.fake.messages.shown.empty());
    EXPECT_FALSE(session_may_end(session.editor()));

    session.fixture.fake.files.fail_write = 0;
    session.fixture.fake.files.write_budget = -1;
    act(session.editor(), ActionCode::save);
    EXPECT_EQ(session.window().session_block_reason, std::nullopt) << "the reason goes with the save";
    EXPECT_EQ(session.window().status[status_message], "");
    EXPECT_TRUE(session_may_end(session.editor()));
}

TEST(SessionEnd, ADiscardLetsTheSessionEndAgain) {
    Session session;
    session.break_journal();
    act(session.editor(), ActionCode::type_text, "typed ");
    session.tick();
    EXPECT_FALSE(session_may_end(session.editor()));
    new_document(session.editor(), false);  // New, answered No
    EXPECT_EQ(session.window().session_block_reason, std::nullopt);
    EXPECT_EQ(session.window().status[status_message], "");
}

// The query is answered at once: the pending changes reach the disk only
// when the session really ends, and the journal then stays for the next start.
TEST(SessionEnd, TheQueryWritesNothingAndTheEndKeepsTheJournal) {
    Session session;
    act(session.editor(), ActionCode::type_text, "typed ");
    EXPECT_TRUE(session_may_end(session.editor()));
    EXPECT_EQ(journal_count(session.dir), 0u);
    end_session(session.editor());
    EXPECT_EQ(journal_count(session.dir), 1u);
    release_document(session.editor());
    EXPECT_EQ(journal_count(session.dir), 1u);
}

}  // namespace
}  // namespace lumaret
