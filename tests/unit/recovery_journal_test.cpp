// The journal's writer: the program's own thread (ThreadWork) puts the edits
// on the disk in the order they were made, and after a write fails nothing
// more is recorded or written until the journal ends, so that the file never
// holds later edits without the ones that failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "app/executor.h"
#include "app/recovery_journal.h"
#include "app/recovery_offer.h"
#include "platform/thread_work.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::document_bytes;
using testing::TempDir;

void act(Editor& editor, ActionCode code, const std::string& bytes = {}) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   static_cast<std::int32_t>(bytes.size()));
}

// Does each piece of work at once, and counts them.
class CountingWork : public BackgroundWork {
public:
    void post(std::function<void()> work) override {
        ++posted;
        work();
    }
    void wait() override {}
    int posted = 0;
};

// One run of the program with its journal in `dir`, written by `writer`.
struct ProgramRun {
    ProgramRun(const TempDir& dir, const std::string& id, BackgroundWork& writer) {
        std::filesystem::create_directories(dir.path("local"));
        fixture.fake.files.program_folder = dir.wide_path("");
        fixture.fake.files.local_folder = dir.wide_path("local") + u"\\";
        fixture.editor.recovery.attach(instance);
        fixture.editor.recovery.start(writer, journal_folders(fixture.fake.files, false), testing::wide(id));
    }
    // The writer outlives the run, but its work goes to the run's files: the
    // journal is closed before they go, as at the end of a session.
    ~ProgramRun() { fixture.editor.recovery.keep(); }
    Editor& editor() { return fixture.editor; }
    // The process dies: it removes nothing more.
    void crash() { fixture.fake.files.fail_remove = 2; }
    // The next start, answering Yes; the document it recovered, if any.
    std::optional<std::string> recovered() {
        fixture.fake.messages.answers.push_back(MessageChoice::yes);
        if (!offer_recovery(editor(), std::nullopt)) return std::nullopt;
        return document_bytes(editor());
    }
    testing::FakeInstance instance;
    testing::EditorFixture fixture;
};

TEST(JournalWriter, TheWriterThreadPutsEveryFlushedEditOnTheDiskInOrder) {
    TempDir dir;
    {
        ThreadWork writer;
        ProgramRun crashed(dir, "a", writer);
        for (const char* word : {"one ", "two ", "three "}) {
            act(crashed.editor(), ActionCode::type_text, word);
            act(crashed.editor(), ActionCode::document_start);
            crashed.editor().recovery.write_pending();  // does not wait for the disk
        }
        act(crashed.editor(), ActionCode::new_line);
        flush_recovery_journal(crashed.editor());
        crashed.crash();
    }
    ThreadWork writer;
    ProgramRun next(dir, "b", writer);
    EXPECT_EQ(next.recovered(), "\r\nthree two one ");
    EXPECT_TRUE(next.editor().document.modified());
    // The recovered journal goes on as this run's own, through its thread,
    // from the caret where it was.
    act(next.editor(), ActionCode::type_text, "four ");
    flush_recovery_journal(next.editor());
    next.crash();
    ThreadWork third_writer;
    ProgramRun third(dir, "c", third_writer);
    EXPECT_EQ(third.recovered(), "\r\nfour three two one ");
}

// Writes queued behind one that fails are not written after it: the journal
// keeps the state of its last whole write.
TEST(JournalWriter, WritesQueuedBehindAFailedOneAreDropped) {
    TempDir dir;
    {
        ThreadWork writer;
        ProgramRun crashed(dir, "a", writer);
        act(crashed.editor(), ActionCode::type_text, "kept ");
        act(crashed.editor(), ActionCode::document_start);
        flush_recovery_journal(crashed.editor());

        std::promise<void> go;
        writer.post([started = go.get_future().share()] { started.wait(); });
        crashed.fixture.fake.files.write_faults = {112};  // the disk is full for one write
        act(crashed.editor(), ActionCode::type_text, "failed ");
        act(crashed.editor(), ActionCode::document_start);
        crashed.editor().recovery.write_pending();
        act(crashed.editor(), ActionCode::type_text, "queued ");
        crashed.editor().recovery.write_pending();
        go.set_value();
        flush_recovery_journal(crashed.editor());
        EXPECT_EQ(document_bytes(crashed.editor()), "queued failed kept ");
        crashed.crash();
    }
    ThreadWork writer;
    ProgramRun next(dir, "b", writer);
    EXPECT_EQ(next.recovered(), "kept ");
}

TEST(JournalWriter, AFailedWriteStopsTheRecordingUntilTheNextSave) {
    TempDir dir;
    testing::write_file(dir.path("notes.txt"), "text");
    CountingWork writer;
    ProgramRun run(dir, "a", writer);
    act(run.editor(), ActionCode::open_path, testing::path_payload(dir.wide_path("notes.txt")));
    act(run.editor(), ActionCode::type_text, "a");
    run.editor().recovery.write_pending();
    run.fixture.fake.files.write_faults = {112};
    act(run.editor(), ActionCode::type_text, "b");
    run.editor().recovery.write_pending();
    const int posted = writer.posted;
    for (const char* typed : {"c", "d"}) {
        act(run.editor(), ActionCode::type_text, typed);
        run.editor().recovery.write_pending();
        flush_recovery_journal(run.editor());
    }
    EXPECT_EQ(writer.posted, posted) << "nothing is recorded for the writer after a failure";
    EXPECT_EQ(document_bytes(run.editor()), "abcdtext");

    act(run.editor(), ActionCode::save);
    act(run.editor(), ActionCode::type_text, "e");
    run.editor().recovery.write_pending();
    EXPECT_GT(writer.posted, posted) << "a save begins a new journal";
    run.crash();
    CountingWork next_writer;
    ProgramRun next(dir, "b", next_writer);
    EXPECT_EQ(next.recovered(), "abcdetext");
}

}  // namespace
}  // namespace lumaret
