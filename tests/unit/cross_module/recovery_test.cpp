// The recovery journal in the program: what a run that ends before it saves
// leaves on the disk, and what the next run makes of it.
#include <gtest/gtest.h>

#include <deque>
#include <chrono>
#include <filesystem>
#include <set>
#include <memory>
#include <string>

#include "app/document_session.h"
#include "app/executor.h"
#include "editing/macro.h"
#include "app/recovery_journal.h"
#include "app/recovery_offer.h"
#include "recovery/journal_format.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/fake_platform.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using testing::document_bytes;
using testing::EditorFixture;
using testing::narrow;
using testing::TempDir;

// Does each piece of work as it is posted.
using testing::InlineWork;

// The code goes as its number, and typed text, paths and raw bytes all travel in the same payload.
void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, static_cast<std::int32_t>(code), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

// One run of the program by one user, its journal in the "Lumaret\recovery"
// folder of `dir`'s "local" (the user's local program data), or, portable,
// in "recovery" beside the program in `dir`; runs that share a folder see
// each other's journals.
struct ProgramRun {
    // The folders are set before journal_folders reads them, and the instance is attached before
    // the journal starts. The id becomes part of the journal's file name, as in
    // lumaret-a-00000001.journal, which keeps the runs that share a folder apart. Work is done as
    // it is posted, so what write_pending sends out is on the disk when it returns.
    ProgramRun(const TempDir& dir, const std::string& id, std::uint64_t limit = journal_bytes_limit,
               bool portable = false) {
        std::filesystem::create_directories(dir.path("local"));
        fixture.fake.files.program_folder = dir.wide_path("");
        fixture.fake.files.local_folder = dir.wide_path("local") + u"\\";
        fixture.editor.settings.portable = portable ? 1 : 0;
        fixture.editor.recovery.attach(instance);
        fixture.editor.recovery.start(work, journal_folders(fixture.fake.files, portable), testing::wide(id), limit);
    }
    Editor& editor() { return fixture.editor; }
    // The process dies: it removes nothing more as it goes.
    void crash() { fixture.fake.files.fail_remove = 2; }
    testing::RecordingMessages& messages() { return fixture.fake.messages; }
    // The question at start-up answered with `answer`; true when it recovered.
    bool start(MessageChoice answer, const std::optional<WideString>& named = std::nullopt) {
        // The answer is queued before the offer is made, so a start that asks nothing just leaves
        // it unused. The tests look at the messages shown to tell such a start from an answered
        // one.
        messages().answers.push_back(answer);
        return offer_recovery(editor(), named);
    }

    // Members are destroyed in reverse order, so the editor in the fixture goes first, while the
    // instance and the work queue it was given still exist.
    testing::FakeInstance instance;
    InlineWork work;
    EditorFixture fixture;
};

const std::string own_folder = "local/Lumaret/recovery";

// Lists the files under whatever ending, so journals renamed to .kept appear as well. A folder
// that was not made yet gives an empty list, just as one without journals does.
std::vector<std::string> journals(const TempDir& dir, const std::string& folder = own_folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir.path(folder))) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(folder))) {
        names.push_back(entry.path().filename().string());
    }
    // The order in which a directory is read is unspecified, so the names are sorted for the tests
    // to compare lists and take the first.
    std::sort(names.begin(), names.end());
    return names;
}

// Follows one journal through its life: written by a run that dies, recovered by the next, carried
// on there, and ended by a save. Runs opened in between look at the same folder to see what a
// start would find at that moment.
TEST(Recovery, TypedBytesComeBackAfterACrashAndASaveEndsTheJournal) {
    TempDir dir;
    testing::write_file(dir.path("notes.txt"), "first\r\nsecond\r\n");
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
        act(crashed.editor(), ActionCode::type_text, "typed ");
        act(crashed.editor(), ActionCode::new_line);
        // What was typed so far reaches the disk here. Bytes typed after this call and before the
        // crash are the ones a recovery cannot give back.
        crashed.editor().recovery.write_pending();
        act(crashed.editor(), ActionCode::type_text, "lost");  // after the last flush
        EXPECT_EQ(journals(dir), std::vector<std::string>{"lumaret-a-00000001.journal"});
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    ASSERT_EQ(next.messages().shown.size(), 1u);
    const testing::ShownMessage& question = next.messages().shown[0];
    EXPECT_EQ(question.text, "Lumaret closed before " + narrow(dir.wide_path("notes.txt")) +
                                 " was saved. Recover the changes made up to 15/12/2026 14:05:09?");
    EXPECT_EQ(question.caption, "Lumaret");
    EXPECT_EQ(question.buttons, MessageButtons::yes_no);
    EXPECT_EQ(question.icon, MessageIcon::question);
    // The typing went in at the start of the file and the new line pushed "first" down. The word
    // typed after the last flush is absent.
    EXPECT_EQ(document_bytes(next.editor()), "typed \r\nfirst\r\nsecond\r\n");
    EXPECT_TRUE(next.editor().document.modified());
    EXPECT_EQ(next.editor().document.file_path(), dir.wide_path("notes.txt"));
    EXPECT_EQ(next.fixture.fake.window.title, narrow(dir.wide_path("notes.txt")) + "* - Lumaret");
    EXPECT_EQ(testing::broken_document_rule(next.editor()), nullptr);
    EXPECT_EQ(caret_position(next.editor()), (TextPos{0, 1})) << "where the caret was at the last flush";

    // The recovered journal goes on as this run's own.
    act(next.editor(), ActionCode::type_text, "more ");
    next.editor().recovery.write_pending();
    {
        ProgramRun after(dir, "c");
        // The held path is written with backslashes, while the fake's set of held files is given
        // forward slashes here, so they are exchanged before the name goes in.
        std::string held = narrow(next.editor().recovery.held_path());
        std::replace(held.begin(), held.end(), '\\', '/');
        // The runs have separate fake files and do not see each other's open journals, so this one
        // is told that the journal is held.
        after.fixture.fake.files.held_elsewhere.insert(held);
        EXPECT_FALSE(after.start(MessageChoice::yes)) << "a journal another run holds is not offered";
        EXPECT_TRUE(after.messages().shown.empty());
    }
    {
        // This run is not told of the holder, so it reads the journal as if the holder had died.
        // That shows "more " went into the same journal, behind the edits it already had.
        ProgramRun copy(dir, "d");
        ASSERT_TRUE(copy.start(MessageChoice::yes));
        EXPECT_EQ(document_bytes(copy.editor()), "typed \r\nmore first\r\nsecond\r\n");
        // The crash leaves the journal on the disk, so that it is the save below that ends it.
        copy.crash();
    }

    act(next.editor(), ActionCode::save);
    EXPECT_EQ(testing::read_file(dir.path("notes.txt")), "typed \r\nmore first\r\nsecond\r\n");
    EXPECT_TRUE(journals(dir).empty());
    // After a save there is nothing to recover, so the queued Yes finds no question.
    ProgramRun last(dir, "e");
    EXPECT_FALSE(last.start(MessageChoice::yes));
    EXPECT_TRUE(last.messages().shown.empty());
}

// One journal meets two starts in turn. The start that names another file must neither ask about
// it nor remove it, which shows when the plain start after it still asks; only that start's No
// deletes it.
TEST(Recovery, NoDeletesTheJournalAndAStartThatNamesAnotherFileAsksNothing) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::type_text, "untitled words");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    {
        ProgramRun named(dir, "b");
        EXPECT_FALSE(named.start(MessageChoice::yes, dir.wide_path("other.txt")));
        EXPECT_TRUE(named.messages().shown.empty());
    }
    ProgramRun next(dir, "c");
    EXPECT_FALSE(next.start(MessageChoice::no));
    ASSERT_EQ(next.messages().shown.size(), 1u);
    EXPECT_EQ(next.messages().shown[0].text,
              "Lumaret closed before Untitled was saved. Recover the changes made up to 15/12/2026 14:05:09?");
    // No removes the journal from the disk and leaves this run with the empty document it began
    // with.
    EXPECT_TRUE(journals(dir).empty());
    EXPECT_EQ(document_bytes(next.editor()), "");
}

TEST(Recovery, AnUntitledDocumentComesBackUntitled) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::type_text, "draft");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    EXPECT_EQ(document_bytes(next.editor()), "draft");
    // The path is unset, not an empty name, and the document counts as modified, since its bytes
    // are in no file of the user's.
    EXPECT_FALSE(next.editor().document.file_path());
    EXPECT_TRUE(next.editor().document.modified());
}

// With a limit below the file's size the journal names the file instead of
// holding its bytes, as it does for files over 64 MiB: a file changed since
// cannot take its edits, which the start says in place of the question.
TEST(Recovery, AFileChangedSinceIsRefusedAndItsJournalKeptAndNotAskedAgain) {
    TempDir dir;
    const std::string text = testing::block_text(20, 30);
    testing::write_file(dir.path("big.txt"), text);
    {
        // With a limit of 400 bytes, below the size of big.txt, the journal can replay its edits
        // only over the file as it was when they were made.
        ProgramRun crashed(dir, "a", 400);
        act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("big.txt")));
        act(crashed.editor(), ActionCode::type_text, "x");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    {
        ProgramRun unchanged(dir, "b", 400);
        act(unchanged.editor(), ActionCode::type_text, "stays untitled");  // replaced by the recovery
        ASSERT_TRUE(unchanged.start(MessageChoice::yes));
        EXPECT_EQ(document_bytes(unchanged.editor()), "x" + text);
        // Leaves the journal in the folder, so that the same one meets the changed file further
        // down.
        unchanged.editor().recovery.keep();  // the session ends
    }
    // The bytes the edits were made to are now gone from the disk and the journal has no copy of
    // them, so the start has to refuse.
    testing::write_file(dir.path("big.txt"), "changed by someone else\r\n");
    ProgramRun next(dir, "c", 400);
    EXPECT_FALSE(next.start(MessageChoice::yes));
    ASSERT_EQ(next.messages().shown.size(), 1u) << "no question comes before";
    const std::vector<std::string> kept = journals(dir);
    ASSERT_EQ(kept.size(), 1u);
    // The number and the id stay and the ending changes from .journal to .kept. The later start at
    // the end of the test passes over a file of that name.
    EXPECT_EQ(kept[0], "lumaret-a-00000001.kept");
    EXPECT_EQ(next.messages().shown[0].text,
              narrow(dir.wide_path("big.txt")) +
                  " was changed after Lumaret closed, so the unsaved changes cannot be applied to it. They are kept "
                  "in " +
                  narrow(dir.wide_path("local\\Lumaret\\recovery\\lumaret-a-00000001.kept")) + ".");
    // The queued Yes does not turn this into a recovery: the message is a notice with one button,
    // and the document stays empty.
    EXPECT_EQ(next.messages().shown[0].buttons, MessageButtons::ok);
    EXPECT_EQ(document_bytes(next.editor()), "");
    ProgramRun later(dir, "d", 400);
    EXPECT_FALSE(later.start(MessageChoice::yes));
    EXPECT_TRUE(later.messages().shown.empty());
}

// A change past the limit rewrites the journal as a snapshot in a file of the
// next number, which takes the old one's place.
TEST(Recovery, ASnapshotTakesTheOldFilesPlace) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a", 64);
        // Five typed bytes fit under the limit of 64, so they go into file 1. The insertion of 102
        // bytes passes it, and by the next flush the document has moved to file 2.
        act(crashed.editor(), ActionCode::type_text, "small");
        crashed.editor().recovery.write_pending();
        act(crashed.editor(), ActionCode::insert_bytes, std::string(100, 'p') + "\r\n");
        act(crashed.editor(), ActionCode::type_text, "z");
        crashed.editor().recovery.write_pending();
        // File 1 is gone once the snapshot is written, so a start cannot be offered the same
        // document twice.
        EXPECT_EQ(journals(dir), std::vector<std::string>{"lumaret-a-00000002.journal"});
        crashed.crash();
    }
    ProgramRun next(dir, "b", 64);
    ASSERT_TRUE(next.start(MessageChoice::yes));
    // The word "small" was first written to the file that was replaced, so finding it here shows
    // that the snapshot holds the whole document and not just the change that passed the limit.
    EXPECT_EQ(document_bytes(next.editor()), "small" + std::string(100, 'p') + "\r\nz");
}

// A full disk must not disturb editing. The journal gives up without a word, the typing goes on,
// and a save clears away what was written and lets a new journal begin.
TEST(Recovery, AFailedWriteStopsTheJournalUntilTheNextSaveAndLosesNothing) {
    TempDir dir;
    testing::write_file(dir.path("notes.txt"), "text");
    ProgramRun run(dir, "a");
    act(run.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
    run.fixture.fake.files.fail_write = 112;  // the disk is full
    run.fixture.fake.files.write_budget = 10;
    act(run.editor(), ActionCode::type_text, "typed ");
    run.editor().recovery.write_pending();
    // Typing after the failure checks that a stopped journal still lets edits and flushes through
    // without harm to the document.
    act(run.editor(), ActionCode::type_text, "on ");
    run.editor().recovery.write_pending();
    EXPECT_EQ(document_bytes(run.editor()), "typed on text");
    EXPECT_TRUE(run.fixture.fake.messages.shown.empty()) << "a journal that cannot be written says nothing";

    run.fixture.fake.files.fail_write = 0;
    run.fixture.fake.files.write_budget = -1;
    // The save comes after the disk has room again. It must both write the file and remove the
    // partly written journal.
    act(run.editor(), ActionCode::save);
    EXPECT_EQ(testing::read_file(dir.path("notes.txt")), "typed on text");
    EXPECT_TRUE(journals(dir).empty());
    act(run.editor(), ActionCode::type_text, "again ");
    run.editor().recovery.write_pending();
    EXPECT_EQ(journals(dir).size(), 1u) << "the journal starts afresh after the save";
}

// A write that reports success for part of its bytes stops the journal as a
// failed one does: what comes after is not recorded behind the gap.
TEST(Recovery, AShortWriteStopsTheJournal) {
    TempDir dir;
    testing::write_file(dir.path("notes.txt"), "text");
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
        act(crashed.editor(), ActionCode::type_text, "typed ");
        crashed.editor().recovery.write_pending();
        // Only the next write is cut short, so the one after it could succeed. That write must
        // still not happen.
        crashed.fixture.fake.files.short_writes = 1;
        act(crashed.editor(), ActionCode::type_text, "on ");
        crashed.editor().recovery.write_pending();
        act(crashed.editor(), ActionCode::type_text, "more ");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    // Only what came before the gap returns. A change is recorded with its position, and "more "
    // was typed at byte 9, behind "on ": replayed without "on ", it would land inside the word
    // "text".
    EXPECT_EQ(document_bytes(next.editor()), "typed text");
}

// The copy of a large document into a snapshot takes seconds on the
// window's thread, so it shows its progress as a long load does.
TEST(Recovery, ASnapshotShowsHowFarItsCopyCameAndGivesThePartBack) {
    TempDir dir;
    std::string big;
    // 160,000 lines of 64 bytes make 10,240,000 bytes, so that the copy is long enough to report
    // its progress more than once on the way.
    for (int i = 0; i < 160000; ++i) big += std::string(63, 'a' + i % 26) + "\n";
    testing::write_file(dir.path("big.txt"), big);
    ProgramRun run(dir, "a", 1024);
    act(run.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("big.txt")));
    // Recording puts its own text into the first part of the status line, which the progress
    // borrows. The check further down wants that text back afterwards.
    toggle_macro_recording(run.editor(), run.editor().macro);
    act(run.editor(), ActionCode::type_text, std::string(2048, 'y'));  // past the limit: a snapshot is due
    // The clock is made to step only after the file was opened and the text typed, so the time
    // that passes falls into the writing of the journal.
    run.fixture.fake.clock.step_ms = 150;
    write_recovery_journal(run.editor());
    const std::vector<std::string>& shown = run.fixture.fake.window.busy_statuses;
    ASSERT_FALSE(shown.empty());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the status begins with these words.
    for (const std::string& status : shown) EXPECT_EQ(status.rfind("Saving recovery data... ", 0), 0u) << status;
    EXPECT_EQ(run.fixture.fake.window.status[0], "Recording...");

    const auto held = journals(dir);
    ASSERT_EQ(held.size(), 1u);
    const std::string journal = testing::read_file(dir.path(own_folder + "/" + held[0]));
    // The y's were typed at the start of the document, directly before the first line's 63 a's.
    // Finding the two joined shows that the snapshot holds the document's bytes in one run.
    EXPECT_NE(journal.find(std::string(2048, 'y') + std::string(63, 'a')), std::string::npos)
        << "the writer put the document's bytes into the snapshot's header";
}

TEST(Recovery, AReplayShowsHowFarItCameAndGivesThePartBack) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a");
        // Fifty separate commands give the replay many small steps to count, where one insertion
        // of the same bytes would be a single one.
        for (int i = 0; i < 50; ++i) act(crashed.editor(), ActionCode::type_text, "x");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    // The clock steps from before the start, so the replay seems slow enough to show its progress.
    next.fixture.fake.clock.step_ms = 150;
    ASSERT_TRUE(next.start(MessageChoice::yes));
    const std::vector<std::string>& shown = next.fixture.fake.window.busy_statuses;
    ASSERT_FALSE(shown.empty());
    for (const std::string& status : shown) EXPECT_EQ(status.rfind("Recovering... ", 0), 0u) << status;
    EXPECT_EQ(shown.back(), "Recovering... 100%");
    // No macro is being recorded here, so giving the part back means leaving it empty.
    EXPECT_EQ(next.fixture.fake.window.status[0], "");
    EXPECT_EQ(document_bytes(next.editor()), std::string(50, 'x'));
}

// Only a portable program keeps its journals beside it, where a stick, a
// share or a synced folder may let others read them; one that cannot write
// there falls back to the user's own folder.
TEST(Recovery, TheJournalsFolderFollowsPortable) {
    struct Case {
        bool portable;
        std::deque<ErrorCode> folder_faults;
        std::string folder;
    };
    const Case cases[] = {
        {false, {}, own_folder},
        {true, {}, "recovery"},
        {true, {0, 5}, own_folder},  // the program's folder is there; "recovery" is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portable ? "portable" : "installed");
        TempDir dir;
        ProgramRun run(dir, "a", journal_bytes_limit, c.portable);
        // The faults are set after the run has started and still take effect, because the folder
        // is not made until the first flush.
        run.fixture.fake.files.folder_faults = c.folder_faults;
        act(run.editor(), ActionCode::type_text, "x");
        run.editor().recovery.write_pending();
        // Both folders are looked at in each case, so a journal in the wrong place, or one in
        // both, fails as well.
        for (const std::string& folder : {std::string("recovery"), own_folder}) {
            EXPECT_EQ(journals(dir, folder), folder == c.folder ? std::vector<std::string>{"lumaret-a-00000001.journal"}
                                                                : std::vector<std::string>{})
                << folder;
        }
        run.crash();
        // This run has no folder faults of its own. In the third case the portable start must
        // therefore look in the user's own folder too, although it could write beside the program.
        ProgramRun next(dir, "b", journal_bytes_limit, c.portable);
        EXPECT_TRUE(next.start(MessageChoice::yes)) << "the next start finds it there";
    }
}

// Two ways to have nothing left to recover without a save: undo back to the saved state, here the
// empty document, and replacing the document. A change made after the undo begins a journal again,
// which the second half needs.
TEST(Recovery, UndoingBackToTheSavedStateAndReplacingTheDocumentEndTheJournal) {
    TempDir dir;
    ProgramRun run(dir, "a");
    act(run.editor(), ActionCode::type_text, "x");
    run.editor().recovery.write_pending();
    act(run.editor(), ActionCode::undo);
    run.editor().recovery.write_pending();
    EXPECT_TRUE(journals(dir).empty());

    act(run.editor(), ActionCode::type_text, "y");
    run.editor().recovery.write_pending();
    ASSERT_EQ(journals(dir).size(), 1u);
    new_document(run.editor(), false);  // New, answered No
    EXPECT_TRUE(journals(dir).empty());
}

// What a run typed into notes.txt ("first\r\n") before it crashed, recovered
// by the next run.
struct RecoveredRun {
    // The member for the recovering run is built before the crashed one has written anything. That
    // works because the folder is searched in start(), which is called last.
    explicit RecoveredRun(const TempDir& dir, const std::string& typed) : next(dir, "b") {
        testing::write_file(dir.path("notes.txt"), "first\r\n");
        {
            ProgramRun crashed(dir, "a");
            act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
            act(crashed.editor(), ActionCode::type_text, typed);
            crashed.editor().recovery.write_pending();
            crashed.crash();
        }
        recovered = next.start(MessageChoice::yes);
    }
    Editor& editor() { return next.editor(); }
    // The recovered journal, written up to now, is still there.
    bool journal_kept(const TempDir& dir) {
        // Flushing first gives a journal that is due to end the chance to do so before the folder
        // is counted. One file alone is not enough: this run must also still hold it, so that
        // later edits go on being recorded.
        editor().recovery.write_pending();
        return journals(dir).size() == 1 && !editor().recovery.held_path().empty();
    }

    ProgramRun next;
    // Set in place of an assertion, since a failing ASSERT cannot leave a constructor; each test
    // asserts it before going on.
    bool recovered = false;
};

TEST(Recovery, UndoAfterARecoveryLeavesItUnsavedWorkWithItsJournal) {
    TempDir dir;
    RecoveredRun run(dir, "one two three ");
    ASSERT_TRUE(run.recovered);
    // The replayed edits are not on the undo list as steps to take back, so undo straight after a
    // recovery changes nothing and the document stays modified.
    act(run.editor(), ActionCode::undo);
    EXPECT_EQ(document_bytes(run.editor()), "one two three first\r\n") << "the recovery is where undo stops";
    EXPECT_TRUE(run.editor().document.modified());
    EXPECT_EQ(run.next.fixture.fake.window.title, narrow(dir.wide_path("notes.txt")) + "* - Lumaret");
    EXPECT_TRUE(run.journal_kept(dir));

    run.next.messages().answers.push_back(MessageChoice::cancel);
    EXPECT_FALSE(confirm_discard_changes(run.editor())) << "closing asks";
    // The first message shown is the recovery question from the constructor, and the second is the
    // one asked on closing.
    ASSERT_EQ(run.next.messages().shown.size(), 2u);
    EXPECT_EQ(run.next.messages().shown[1].buttons, MessageButtons::yes_no_cancel);
}

// Deleting the recovered byte gives the file's bytes again, and undoing the
// word typed after it reaches them by undo: the document is still not the
// file as saved in the history's eyes, and the journal holds how it got there.
TEST(Recovery, UndoingToTheFilesBytesKeepsTheRecoveredJournal) {
    TempDir dir;
    RecoveredRun run(dir, "x");
    ASSERT_TRUE(run.recovered);
    // The caret came back behind the recovered x, so backspace removes that byte and the text
    // equals the file on the disk.
    act(run.editor(), ActionCode::backspace);
    act(run.editor(), ActionCode::type_text, "word");
    // The undo takes back the typed word as one step and stops at the state after the backspace.
    // The bytes are those of the file again, yet that state was not saved by this run, so the
    // document must go on counting as modified.
    act(run.editor(), ActionCode::undo);
    ASSERT_EQ(document_bytes(run.editor()), "first\r\n");
    EXPECT_TRUE(run.editor().document.modified());
    EXPECT_TRUE(run.journal_kept(dir));
    // The second undo takes back the backspace and the recovered x returns, still as unsaved work.
    act(run.editor(), ActionCode::undo);
    EXPECT_EQ(document_bytes(run.editor()), "xfirst\r\n");
    EXPECT_TRUE(run.editor().document.modified());
    EXPECT_TRUE(run.journal_kept(dir));

    act(run.editor(), ActionCode::save);
    EXPECT_FALSE(run.editor().document.modified());
    EXPECT_TRUE(journals(dir).empty()) << "a save ends it";
    act(run.editor(), ActionCode::type_text, "y");
    // After a save the history has a saved state of its own, and undoing the y returns to it. This
    // is the case the steps above must not be confused with.
    act(run.editor(), ActionCode::undo);
    EXPECT_FALSE(run.editor().document.modified()) << "undo back to the save is the file again";
}

TEST(Recovery, TheCaretAndTheViewComeBackWhereTheUserWas) {
    TempDir dir;
    std::string text;
    // Two hundred lines of 150 bytes are more than a view shows in either direction, so both
    // scroll positions can be moved away from 0.
    for (int i = 0; i < 200; ++i) text += std::string(150, static_cast<char>('a' + i % 26)) + "\r\n";
    testing::write_file(dir.path("long.txt"), text);
    JournalPlace left;
    {
        ProgramRun crashed(dir, "a");
        Editor& editor = crashed.editor();
        act(editor, ActionCode::open_path, testing::path_payload(dir.wide_path("long.txt")));
        act(editor, ActionCode::type_text, "x");
        crashed.editor().recovery.write_pending();
        // Moves alone after the last change reach the journal too.
        move_caret_to_byte(editor, 60, 150, CaretMove{true, true, true});
        // Scrolling comes after the caret move, so these positions stand whatever the move did to
        // the view.
        set_vscroll_pos(editor, 140);
        set_hscroll_pos(editor, 40);
        left = {{caret_offset(editor), 150}, get_vscroll_pos(editor), get_hscroll_pos(editor)};
        // Reading the place back shows that nothing was clamped on the way. Otherwise two views at
        // 0 could agree in the end without anything having been restored.
        ASSERT_EQ(left, (JournalPlace{{60, 150}, 140, 40}));
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    Editor& editor = next.editor();
    EXPECT_EQ(
        (JournalPlace{
            {caret_offset(editor), editor.selection.caret.line}, get_vscroll_pos(editor), get_hscroll_pos(editor)}),
        left);
    EXPECT_EQ(next.fixture.fake.window.status[status_line], "Ln 151");
}

// A journal holds the whole document in the clear: a start offers, and its No
// deletes, only the journals of its own user on its own computer.
TEST(Recovery, AJournalOfAnotherUserOrComputerIsNeitherOfferedNorDeleted) {
    struct Case {
        const char16_t* sid;
        const char16_t* computer;
        bool offered;
    };
    const Case cases[] = {
        {u"S-1-5-21-1000-2000-3000-1001", u"DESK", true},
        {u"S-1-5-21-1000-2000-3000-1001", u"desk", true},  // computer names ignore case
        {u"S-1-5-21-1000-2000-3000-1002", u"DESK", false},
        {u"S-1-5-21-1000-2000-3000-1001", u"LAPTOP", false},
        {u"", u"DESK", false},  // a start that cannot tell its user takes no journal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.sid) + " on " + narrow(c.computer));
        TempDir dir;
        {
            ProgramRun crashed(dir, "a");
            act(crashed.editor(), ActionCode::type_text, "private words");
            crashed.editor().recovery.write_pending();
            crashed.crash();
        }
        ProgramRun next(dir, "b");
        // The user and computer change before the start that reads them. The crashed run wrote its
        // journal under the fake's own values, which the first row of the table repeats.
        next.instance.sid = c.sid;
        next.instance.computer = c.computer;
        // The answer is No throughout, so start gives false whether or not it asked. The number of
        // messages and what is left in the folder tell the cases apart.
        EXPECT_EQ(next.start(MessageChoice::no), false);
        EXPECT_EQ(next.messages().shown.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(journals(dir).empty(), c.offered) << "No deletes only the user's own journal";
    }
}

// A journal written before journals named their user.
void write_ownerless_journal(const TempDir& dir, const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(dir.path(folder));
    // The owner is left unset, and that is what makes this a journal of the older kind. The base
    // is empty, so its changes apply to an empty document.
    JournalHeader header;
    header.time = 134'100'000'000'000'000;
    header.base = JournalBase::empty;
    std::vector<std::uint8_t> bytes;
    append_journal_start(bytes, header);
    // One change at the very start that removes nothing and puts in the text, followed by a flush
    // mark with its time and place, so the replay gives the text alone.
    append_change(bytes, {0, 0}, {}, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    append_flush_mark(bytes, header.time + 1, JournalPlace{});
    testing::write_file(dir.path(folder + "/lumaret-old-00000001.journal"), std::string(bytes.begin(), bytes.end()));
}

TEST(Recovery, AnOlderJournalIsOfferedOnlyFromTheUsersOwnFolder) {
    TempDir dir;
    // Beside the program others may have left journals, so one without an owner is neither offered
    // there nor deleted by the queued No: it is still in the folder afterwards.
    write_ownerless_journal(dir, "recovery", "beside the program");
    {
        ProgramRun portable(dir, "a", journal_bytes_limit, true);
        EXPECT_FALSE(portable.start(MessageChoice::no));
        EXPECT_TRUE(portable.messages().shown.empty());
        EXPECT_EQ(journals(dir, "recovery").size(), 1u);
    }
    // The same kind of journal in the user's own folder is offered, because there the place tells
    // whose it is.
    write_ownerless_journal(dir, own_folder, "in local data");
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    EXPECT_EQ(document_bytes(next.editor()), "in local data");
}

// Windows starts the program again after an update's restart or a crash
// only while there is a journal, with that journal's name.
TEST(Recovery, TheRestartIsRegisteredWithTheJournalWhileOneExists) {
    // The limit of 64 bytes lets the second insertion force a snapshot, so the registered name has
    // to follow the journal to its next file.
    TempDir dir;
    ProgramRun run(dir, "a", 64);
    EXPECT_FALSE(run.instance.restart.has_value()) << "nothing to recover yet";
    act(run.editor(), ActionCode::type_text, "small");
    run.editor().recovery.write_pending();
    EXPECT_EQ(run.instance.restart, std::optional<WideString>(u"/recover \"lumaret-a-00000001.journal\""));
    act(run.editor(), ActionCode::insert_bytes, std::string(100, 'p'));  // a snapshot in the next file
    run.editor().recovery.write_pending();
    EXPECT_EQ(run.instance.restart, std::optional<WideString>(u"/recover \"lumaret-a-00000002.journal\""));
    // Saving under a name ends the journal, and the registration must go with it, or Windows would
    // start the program for a journal that no longer exists.
    act(run.editor(), ActionCode::save_as_path, testing::path_payload(dir.wide_path("saved.txt")));
    EXPECT_FALSE(run.instance.restart.has_value()) << "a save leaves nothing to recover";

    act(run.editor(), ActionCode::type_text, "again");
    run.editor().recovery.write_pending();
    EXPECT_TRUE(run.instance.restart.has_value());
    new_document(run.editor(), false);  // New, answered No
    EXPECT_FALSE(run.instance.restart.has_value()) << "nor a discard";

    act(run.editor(), ActionCode::type_text, "kept");
    run.editor().recovery.write_pending();
    run.crash();
    ProgramRun next(dir, "b");
    ASSERT_TRUE(next.start(MessageChoice::yes));
    // The numbers run on through a save and a discard: file 1 held "small", 2 the snapshot, 3
    // "again" and 4 "kept". The recovering run has the id b but registers the name with a in it,
    // because it carries on in that same file.
    EXPECT_EQ(next.instance.restart, std::optional<WideString>(u"/recover \"lumaret-a-00000004.journal\""))
        << "a recovered journal goes on under its own name";
}

// Each program restarted together takes its own journal and no other; a
// plain start offers what is left.
TEST(Recovery, ARecoverStartTakesItsOwnJournalAlone) {
    TempDir dir;
    for (const char* id : {"a", "b"}) {
        ProgramRun crashed(dir, id);
        act(crashed.editor(), ActionCode::type_text, std::string("words of ") + id);
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    {
        ProgramRun restarted(dir, "c");
        // The journal is named outright, so no question comes, and of the two in the folder only
        // b's text appears.
        EXPECT_TRUE(recover_named_journal(restarted.editor(), u"lumaret-b-00000001.journal"));
        EXPECT_TRUE(restarted.messages().shown.empty()) << "a restarted program asks nothing";
        EXPECT_EQ(document_bytes(restarted.editor()), "words of b");
        EXPECT_TRUE(restarted.editor().document.modified());
        restarted.crash();
    }
    {
        ProgramRun bad(dir, "d");
        // A name that leads out of the folder is refused, though its last part is that of a real
        // journal. The next one is well formed but no such file exists. Both give false without a
        // message and leave the document empty.
        EXPECT_FALSE(recover_named_journal(bad.editor(), u"..\\lumaret-a-00000001.journal"));
        EXPECT_FALSE(recover_named_journal(bad.editor(), u"lumaret-z-00000001.journal"));
        EXPECT_TRUE(bad.messages().shown.empty());
        EXPECT_EQ(document_bytes(bad.editor()), "");
    }
    ProgramRun plain(dir, "e");
    plain.fixture.fake.clock.file_time_now = 0;
    EXPECT_TRUE(plain.start(MessageChoice::yes));
    // The starts above had no part in a's journal, so it is still here to be recovered by a start
    // without a name.
    EXPECT_EQ(document_bytes(plain.editor()), "words of a");
}

// Two starts at once: the one asking holds the journal until the answer.
TEST(Recovery, AnOrphanIsHeldFromItsQuestionUntilTheAnswer) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::type_text, "once");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    // The two runs share this set, so a file that one opens exclusively is closed to the other, as
    // it is between two processes.
    const auto exclusive = std::make_shared<std::set<std::string>>();
    ProgramRun first(dir, "b");
    ProgramRun second(dir, "c");
    first.fixture.fake.files.exclusive = exclusive;
    second.fixture.fake.files.exclusive = exclusive;
    std::optional<bool> second_recovered;
    // The second start runs from inside the first one's question, at the very moment the first is
    // waiting for its answer. The test for an empty optional keeps a further message from starting
    // it again.
    first.messages().on_show = [&] {
        if (!second_recovered) second_recovered = second.start(MessageChoice::yes);
    };
    EXPECT_TRUE(first.start(MessageChoice::yes));
    // The optional must hold false: an empty one would mean that the second start had not run at
    // all.
    EXPECT_EQ(second_recovered, std::optional(false));
    EXPECT_TRUE(second.messages().shown.empty()) << "the journal another start is asking about is not offered";
    EXPECT_EQ(document_bytes(first.editor()), "once");
}

// Every orphan is offered at one start; the first Yes recovers here, a later
// one in a new window started for that journal alone.
TEST(Recovery, EveryOrphanIsAskedAboutInTurn) {
    TempDir dir;
    std::uint64_t time = 134'100'000'000'000'000;
    for (const char* id : {"a", "b", "c"}) {
        ProgramRun crashed(dir, id);
        // Each run writes at a later time than the one before, so c's journal is the newest and
        // the offers come in the order c, b, a.
        crashed.fixture.fake.clock.file_time_now = time += 100'000'000;
        act(crashed.editor(), ActionCode::type_text, std::string("words of ") + id);
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "d");
    // The answers fall to c, b and a in that order. The offer is called directly, because start()
    // would queue one answer more.
    next.messages().answers = {MessageChoice::no, MessageChoice::yes, MessageChoice::yes};
    EXPECT_TRUE(offer_recovery(next.editor(), std::nullopt));
    ASSERT_EQ(next.messages().shown.size(), 3u);
    // By the third question this window already holds b's words, so it offers a new window
    // instead.
    EXPECT_EQ(next.messages().shown[2].text,
              "Lumaret closed before Untitled was saved. Recover the changes made up to 15/12/2026 14:05:09 in a new "
              "window?");
    EXPECT_EQ(document_bytes(next.editor()), "words of b") << "the newest first";
    // A new window is started with the journal named on its command line, so that it takes this
    // one without asking again.
    EXPECT_EQ(next.instance.started, std::vector<WideString>{u"/recover \"lumaret-a-00000001.journal\""});
    // Journal a stays for the new window and b goes on as this run's own.
    EXPECT_EQ(journals(dir), (std::vector<std::string>{"lumaret-a-00000001.journal", "lumaret-b-00000001.journal"}))
        << "No deleted c's";
}

// A recovery that cannot be made says so and keeps the journal.
TEST(Recovery, AJournalThatDoesNotApplyIsReportedAndKept) {
    TempDir dir;
    std::filesystem::create_directories(dir.path(own_folder));
    JournalHeader header;
    header.time = 134'100'000'000'000'000;
    header.base = JournalBase::empty;
    // These match the fake's user and computer, so the journal is offered and the failure comes
    // from its contents.
    header.owner = JournalOwner{u"S-1-5-21-1000-2000-3000-1001", u"DESK"};
    const std::string absent = "not in an empty document";
    std::vector<std::uint8_t> bytes;
    append_journal_start(bytes, header);
    // The change claims to remove bytes at the start of an empty document. The replay cannot find
    // them there, so the journal does not fit.
    append_change(bytes, {0, 0}, {reinterpret_cast<const std::uint8_t*>(absent.data()), absent.size()}, {});
    append_flush_mark(bytes, header.time + 1, JournalPlace{});
    testing::write_file(dir.path(own_folder + "/lumaret-x-00000001.journal"), std::string(bytes.begin(), bytes.end()));

    ProgramRun next(dir, "b");
    EXPECT_FALSE(next.start(MessageChoice::yes));
    ASSERT_EQ(next.messages().shown.size(), 2u);
    // The first message is the question and the second this report, which names the file under its
    // new ending so that the user can find it.
    EXPECT_EQ(next.messages().shown[1].text,
              "The unsaved changes to Untitled could not be recovered: the recovery data does not match the file. "
              "They are kept in " +
                  narrow(dir.wide_path("local\\Lumaret\\recovery\\lumaret-x-00000001.kept")) + ".");
    EXPECT_EQ(journals(dir), std::vector<std::string>{"lumaret-x-00000001.kept"});
    EXPECT_EQ(document_bytes(next.editor()), "");
}

TEST(Recovery, NoMemoryForTheRecoveryIsReportedAndTheJournalKept) {
    TempDir dir;
    {
        ProgramRun crashed(dir, "a");
        act(crashed.editor(), ActionCode::type_text, "words");
        crashed.editor().recovery.write_pending();
        crashed.crash();
    }
    ProgramRun next(dir, "b");
    bool failing = false;
    // Memory runs out only when the question is up, so the offer succeeds and the recovery after
    // Yes fails. The flag keeps the report that follows from setting the fault a second time.
    next.messages().on_show = [&] {
        if (!failing) next.fixture.fake.heap.fail_allocation(1, true);
        failing = true;
    };
    EXPECT_FALSE(next.start(MessageChoice::yes));
    // Allocation works again from here, before the checks build strings of their own.
    next.fixture.fake.heap.fail_allocation(0);
    ASSERT_FALSE(next.messages().shown.empty());
    EXPECT_EQ(
        next.messages().shown.back().text.rfind(
            "The unsaved changes to Untitled could not be recovered: there is not enough memory. They are kept in ", 0),
        0u)
        << next.messages().shown.back().text;
    EXPECT_EQ(journals(dir), std::vector<std::string>{"lumaret-a-00000001.kept"});
}

// The journal holds the file's bytes as they were: a file whose time alone
// moved on recovers as usual, one that really changed is said so before Yes.
TEST(Recovery, ATouchedFileRecoversAsUsualAndAChangedOneIsSaidSoInTheQuestion) {
    struct Case {
        std::string now_on_disk;
        bool told;
    };
    const Case cases[] = {{"first\r\n", false}, {"other\r\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now_on_disk);
        TempDir dir;
        testing::write_file(dir.path("notes.txt"), "first\r\n");
        {
            ProgramRun crashed(dir, "a");
            act(crashed.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
            act(crashed.editor(), ActionCode::type_text, "typed ");
            crashed.editor().recovery.write_pending();
            crashed.crash();
        }
        testing::write_file(dir.path("notes.txt"), c.now_on_disk);
        // Writing the file again at once might leave its time as it was, so it is moved on by an
        // hour. This is done in both cases, so that only the bytes can decide whether the user is
        // told.
        std::filesystem::last_write_time(
            dir.path("notes.txt"), std::filesystem::last_write_time(dir.path("notes.txt")) + std::chrono::hours(1));
        ProgramRun next(dir, "b");
        ASSERT_TRUE(next.start(MessageChoice::yes));
        ASSERT_EQ(next.messages().shown.size(), 1u);
        const std::string name = narrow(dir.wide_path("notes.txt"));
        EXPECT_EQ(next.messages().shown[0].text,
                  c.told ? "Lumaret closed before " + name +
                               " was saved, and the file has been changed since. Recover its earlier text with the "
                               "changes made up to 15/12/2026 14:05:09?"
                         : "Lumaret closed before " + name +
                               " was saved. Recover the changes made up to 15/12/2026 14:05:09?");
        // The result is the same in both cases, since the journal brings back the bytes it holds:
        // the "other" now on the disk is not mixed in.
        EXPECT_EQ(document_bytes(next.editor()), "typed first\r\n");
        FileStamp now;
        ASSERT_EQ(next.fixture.fake.files.stamp_of(dir.wide_path("notes.txt"), now), error_code::success);
        // The document carries the stamp the file has now and not the one from before the crash. A
        // later save therefore compares against the change the user was already told about.
        EXPECT_EQ(next.editor().document.file_stamp(), std::optional(now)) << "a save need not ask again";
    }
}

// No to a journal that cannot be deleted leaves it so that no later start
// asks again: renamed, or else marked with a note beside it.
TEST(Recovery, AJournalThatCannotBeDeletedIsAskedAboutOnce) {
    struct Case {
        std::deque<ErrorCode> move_faults;
        std::string left;
        std::string note;
    };
    // In the first case the deletion fails and the renaming works. In the second the renaming
    // fails as well, so the journal keeps its name and has to be marked instead.
    const Case cases[] = {
        {{}, "lumaret-a-00000001.kept", "The recovery data could not be deleted. It is kept in "},
        {{5}, "lumaret-a-00000001.journal", "The recovery data in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        TempDir dir;
        {
            ProgramRun crashed(dir, "a");
            act(crashed.editor(), ActionCode::type_text, "read-only");
            crashed.editor().recovery.write_pending();
            crashed.crash();
        }
        {
            ProgramRun next(dir, "b");
            // The faults belong to this run alone, and the later start meets ordinary files. That
            // it asks nothing is thus owed to what was left in the folder.
            next.fixture.fake.files.remove_faults = {5};
            next.fixture.fake.files.move_faults = c.move_faults;
            EXPECT_FALSE(next.start(MessageChoice::no));
            ASSERT_EQ(next.messages().shown.size(), 2u);
            EXPECT_EQ(next.messages().shown[1].text.rfind(c.note, 0), 0u) << next.messages().shown[1].text;
            // Only the first name in sorted order is compared, because a note may lie beside the
            // journal.
            EXPECT_EQ(journals(dir).front(), c.left);
        }
        ProgramRun later(dir, "c");
        EXPECT_FALSE(later.start(MessageChoice::yes));
        EXPECT_TRUE(later.messages().shown.empty());
    }
}

}  // namespace
}  // namespace lumaret
