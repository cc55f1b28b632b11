// Running out of memory anywhere in a session: every allocation of a scripted
// session (loading, typing, pasting, replace all, indenting, undo and redo,
// those of them that rewrite many lines in one pass too, keys in the middle
// of a long line) is made to fail in turn. Each time the "Out Of Memory" box
// appears, or the command did all its work all the same; the document keeps
// its model's rules, undoing everything still gives back the loaded bytes,
// the document saves byte for byte, and closing the editor leaves no block.
// With a recovery journal listening, its records come from the same heap,
// and the journal still gives back exactly the document the session left.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/document_session.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "editing/undo.h"
#include "recovery/journal_format.h"
#include "recovery/journal_recorder.h"
#include "recovery/journal_replay.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/fake_platform.h"
#include "view/view_updates.h"
#include "view/caret_motion.h"

namespace lumaret {
namespace {

using testing::TempDir;

void run(Editor& editor, ActionCode code, const std::string& payload = "") {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

using Session = std::function<void(Editor&)>;

struct Named {
    const char* name;
    Session session;
    const char* file;  // whose bytes undoing everything gives back
};

// What one run of a session with its n-th allocation failing left behind.
struct Outcome {
    int allocations = 0;  // made by the session, the failing one included
    int out_of_memory_boxes = 0;
    int other_boxes = 0;  // failures of another kind
    const char* broken_rule = nullptr;
    std::string document;  // right after the session
    std::string undone;    // the document after undoing everything
    bool loaded = false;
    bool saved_exactly = false;
    int blocks_left = 0;
    std::optional<std::string> recovered;  // from the journal, when one listened
};

// The document a journal gives back, replayed on a document of its own.
std::optional<std::string> recover(const JournalRecorder::Write& write, Heap& heap) {
    const std::optional<JournalContents> contents = read_journal(write.bytes);
    if (!contents || contents->header.base != JournalBase::bytes) return std::nullopt;
    Document document(heap);
    if (!install_bytes(document, heap, contents->header.bytes, 4)) return std::nullopt;
    if (replay_steps(document, contents->steps) != ReplayOutcome::done) return std::nullopt;
    const std::vector<std::uint8_t> bytes = document_bytes(document);
    return std::string(bytes.begin(), bytes.end());
}

// `journal_limit` 0 runs the session with no journal; else a recorder with
// that limit listens from the start. With `and_after` every allocation from
// the failing one on fails, until the session ends.
Outcome run_session(const Session& session, const TempDir& dir, int failing, std::uint64_t journal_limit = 0,
                    bool and_after = false) {
    testing::FakePlatform fake;
    Outcome result;
    {
        std::optional<Editor> editor;
        editor.emplace(fake.platform);
        build_empty_document(*editor);
        std::optional<JournalRecorder> recorder;
        if (journal_limit != 0)
            recorder.emplace(
                editor->document, [] { return 1u; }, journal_limit);
        const int before = fake.heap.allocations();
        fake.heap.fail_allocation(failing, and_after);
        session(*editor);
        fake.heap.fail_allocation(0);
        result.allocations = fake.heap.allocations() - before;
        for (const testing::ShownMessage& shown : fake.messages.shown) {
            if (shown.caption == "Out Of Memory" && shown.text == "Lumaret") {
                ++result.out_of_memory_boxes;
            } else if (shown.caption != "Lumaret") {  // the replace count is no failure
                ++result.other_boxes;
            }
        }
        result.broken_rule = testing::broken_document_rule(*editor);
        result.document = testing::document_bytes(*editor);
        if (recorder) {
            JournalRecorder::Write write = recorder->take();
            write.finish();
            result.recovered = write.bytes.empty() ? std::nullopt : recover(write, fake.platform.heap);
            recorder.reset();
        }
        result.loaded = editor->document.file_path().has_value();

        editor->document.set_file_path(dir.wide_path("saved.txt"));
        result.saved_exactly =
            save_file(*editor) && testing::read_file(dir.path("saved.txt")) == testing::document_bytes(*editor);
        while (!editor->document.history().undo_list.empty()) undo(*editor);
        result.undone = testing::document_bytes(*editor);
        editor.reset();
    }
    result.blocks_left = fake.heap.live_blocks();
    return result;
}

// The sessions run with each of their allocations failing in turn: a load
// of many lines, edits of the short file at `path`, and keys in the middle
// of a long line, where its edits keep a gap.
std::vector<Named> sessions_on(const TempDir& dir, const WideString& path) {
    return {
        {"load", [&](Editor& e) { load_file(e, dir.wide_path("many.txt")); }, "many.txt"},
        {"type",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::down);
             for (const char* c : {"a", "b", "c"}) run(e, ActionCode::type_text, c);
             run(e, ActionCode::new_line);
             run(e, ActionCode::backspace);
             run(e, ActionCode::type_text, "\xC3\xA9");
         },
         "text.txt"},
        {"paste",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::shift_down);
             run(e, ActionCode::shift_down);
             run(e, ActionCode::copy);
             run(e, ActionCode::document_end);
             run(e, ActionCode::paste);
             run(e, ActionCode::paste);
             run(e, ActionCode::cycle_clipboard_ring);
         },
         "text.txt"},
        {"replace all",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::set_find_text, "line 1");
             run(e, ActionCode::set_replace_text, "LINE\r\none");
             run(e, ActionCode::replace_all);
         },
         "text.txt"},
        // Texts without a line break go in one pass, each line rewritten once.
        {"replace all in one pass",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::set_find_text, "ine");
             run(e, ActionCode::set_replace_text, "INE\tx");
             run(e, ActionCode::replace_all);
         },
         "text.txt"},
        {"indent and outdent",
         [&](Editor& e) {
             load_file(e, path);
             for (int i = 0; i < 3; ++i) run(e, ActionCode::shift_down);
             run(e, ActionCode::increase_indent);
             run(e, ActionCode::tab);
             run(e, ActionCode::decrease_indent);
             run(e, ActionCode::select_all);
             run(e, ActionCode::shift_tab);
             run(e, ActionCode::increase_indent);
         },
         "text.txt"},
        {"undo and redo in one pass",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::set_find_text, "line");
             run(e, ActionCode::set_replace_text, "L");
             run(e, ActionCode::replace_all);
             run(e, ActionCode::undo);
             run(e, ActionCode::redo);
             run(e, ActionCode::select_all);
             run(e, ActionCode::increase_indent);
             run(e, ActionCode::undo);
             run(e, ActionCode::redo);
             run(e, ActionCode::undo);
         },
         "text.txt"},
        {"undo and redo",
         [&](Editor& e) {
             load_file(e, path);
             run(e, ActionCode::type_text, "x");
             run(e, ActionCode::select_all);
             run(e, ActionCode::make_uppercase);
             run(e, ActionCode::undo);
             run(e, ActionCode::undo);
             run(e, ActionCode::redo);
             run(e, ActionCode::redo);
         },
         "text.txt"},
        {"keys in a long line",
         [&](Editor& e) {
             load_file(e, dir.wide_path("long.txt"));
             move_caret_to_byte(e, 100000, 0, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
             for (const char* c : {"a", "b", "\t"}) run(e, ActionCode::type_text, c);
             run(e, ActionCode::backspace);
             run(e, ActionCode::delete_forward);
             run(e, ActionCode::word_right);
             run(e, ActionCode::shift_word_right);
             run(e, ActionCode::type_text, "R");
             run(e, ActionCode::new_line);
             run(e, ActionCode::backspace);
             run(e, ActionCode::undo);
             run(e, ActionCode::undo);
             run(e, ActionCode::redo);
         },
         "long.txt"},
    };
}

TEST(MemoryFaults, EveryAllocationOfASessionMayFail) {
    TempDir dir;
    // The load takes more lines than one block of line slots holds; the
    // edits work on a short file, so that every run stays quick.
    std::string many;
    for (int i = 0; i < 2500; ++i) many += "line " + std::to_string(i) + "\r\n";
    testing::write_file(dir.path("many.txt"), many);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    testing::write_file(dir.path("text.txt"), text);
    const WideString path = dir.wide_path("text.txt");
    std::string long_line;
    for (int i = 0; long_line.size() < 200000; ++i) long_line += "word" + std::to_string(i) + (i % 7 ? " " : "\t");
    testing::write_file(dir.path("long.txt"), long_line + "\r\nend");

    const std::vector<Named> sessions = sessions_on(dir, path);
    int injected = 0;
    for (const Named& named : sessions) {
        const Outcome clean = run_session(named.session, dir, 0);
        const int allocations = clean.allocations;
        ASSERT_GT(allocations, 0) << named.name;
        for (int failing = 1; failing <= allocations; ++failing) {
            SCOPED_TRACE(std::string(named.name) + ", allocation " + std::to_string(failing));
            const Outcome result = run_session(named.session, dir, failing);
            ++injected;
            // A pass over many lines that finds no memory leaves the work to
            // the edits one at a time; what they cannot do says so.
            if (result.out_of_memory_boxes == 0) EXPECT_EQ(result.document, clean.document);
            EXPECT_EQ(result.other_boxes, 0);
            EXPECT_EQ(result.broken_rule, nullptr) << result.broken_rule;
            EXPECT_TRUE(result.saved_exactly);
            EXPECT_EQ(result.undone, result.loaded ? testing::read_file(dir.path(named.file)) : "");
            EXPECT_EQ(result.blocks_left, 0);
        }
    }
    ::testing::Test::RecordProperty("allocation_failures_injected", injected);
}

// Whatever allocation fails, an edit either reaches the journal whole or is
// not made: replaying the journal gives exactly the document. A small limit
// sends large edits and many records to snapshots; memory that stays gone
// fails the fallbacks that follow a first failure too.
TEST(MemoryFaults, TheRecoveryJournalHoldsEveryEditThatWasMade) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    testing::write_file(dir.path("text.txt"), text);
    std::string long_line;
    for (int i = 0; long_line.size() < 200000; ++i) long_line += "word" + std::to_string(i) + (i % 7 ? " " : "\t");
    testing::write_file(dir.path("long.txt"), long_line + "\r\nend");
    testing::write_file(dir.path("many.txt"), "");

    const WideString path = dir.wide_path("text.txt");
    const std::vector<Named> sessions = sessions_on(dir, path);
    struct Mode {
        std::uint64_t limit;
        bool and_after;
    };
    for (const Mode mode : {Mode{journal_bytes_limit, false}, Mode{300, false}, Mode{journal_bytes_limit, true}}) {
        for (const Named& named : sessions) {
            if (std::string(named.name) == "load") continue;
            const Outcome clean = run_session(named.session, dir, 0, mode.limit);
            ASSERT_EQ(clean.recovered, clean.document) << named.name;
            for (int failing = 1; failing <= clean.allocations; ++failing) {
                SCOPED_TRACE(std::string(named.name) + ", limit " + std::to_string(mode.limit) +
                             (mode.and_after ? ", from allocation " : ", allocation ") + std::to_string(failing));
                const Outcome result = run_session(named.session, dir, failing, mode.limit, mode.and_after);
                if (result.out_of_memory_boxes == 0) EXPECT_EQ(result.document, clean.document);
                EXPECT_EQ(result.broken_rule, nullptr) << result.broken_rule;
                // With no journal begun no edit was made: the file is as loaded.
                if (result.loaded) {
                    EXPECT_EQ(result.recovered.value_or(testing::read_file(dir.path(named.file))), result.document);
                }
                EXPECT_EQ(result.blocks_left, 0);
            }
        }
    }
}

// The window's side of an edit can run out of memory too, while the
// document tells of the edit, where nothing may fail any more and no box may
// open: the edit is made whole, and the window is painted whole in place of
// the lines that changed. (Within a command the window holds its changes
// until the command ends, outside the edit.)
TEST(MemoryFaults, AWindowThatRunsOutOfMemoryWhileHearingOfAnEditIsPaintedWhole) {
    testing::EditorFixture fixture;
    testing::make_document(fixture, "one\r\ntwo\r\n");
    run(fixture.editor, ActionCode::right);
    ASSERT_FALSE(fixture.fake.window.status.empty());
    Document& document = fixture.editor.document;
    const int whole_paints = fixture.fake.window.full_invalidations;
    // Hearing of a new extent measures the status texts only where the
    // window was not laid out yet (else it sets the bars' ranges alone).
    forget_what_the_window_shows(fixture.editor);
    fixture.fake.window.status_widths_run_out = true;
    const std::string inserted = "\r\n\t";
    Document::Replacement replacement;
    ASSERT_TRUE(document.prepare_replace({1, 0}, {1, 0}, reinterpret_cast<const std::uint8_t*>(inserted.data()),
                                         static_cast<std::int32_t>(inserted.size()), replacement));
    document.replace(replacement);
    fixture.fake.window.status_widths_run_out = false;
    EXPECT_EQ(testing::document_bytes(fixture.editor), "o\r\n\tne\r\ntwo\r\n");
    EXPECT_GT(fixture.fake.window.full_invalidations, whole_paints);
    EXPECT_TRUE(fixture.fake.messages.shown.empty());
    EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
}

}  // namespace
}  // namespace lumaret
