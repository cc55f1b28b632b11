// Running out of memory anywhere in a session: every allocation of a scripted
// session (loading, typing, pasting, replace all, indenting, undo and redo,
// those of them that rewrite many lines in one pass too, keys in the middle
// of a long line) is made to fail in turn. Each time the "Out Of Memory" box
// appears, or the command did all its work all the same; the document keeps
// its model's rules, undoing everything still gives back the loaded bytes,
// the document saves byte for byte, and closing the editor leaves no block.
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
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/fake_platform.h"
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
};

Outcome run_session(const Session& session, const TempDir& dir, int failing) {
    testing::FakePlatform fake;
    Outcome result;
    {
        std::optional<Editor> editor;
        editor.emplace(fake.platform);
        build_empty_document(*editor);
        const int before = fake.heap.allocations();
        fake.heap.fail_allocation(failing);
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

}  // namespace
}  // namespace lumaret
