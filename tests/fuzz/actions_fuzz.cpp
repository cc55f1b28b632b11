// Any sequence of executor calls on a small loaded document, with payloads,
// the clipboard (held by another program at times, or holding text from
// elsewhere), the clipboard ring and the macro, but no file commands. After
// every call the document keeps its model's rules; at the end undoing
// everything gives back the loaded bytes and redoing everything the edited
// ones.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "editing/macro.h"
#include "editing/undo.h"
#include "support/document_check.h"
#include "support/fuzz_input.h"
#include "support/fake_platform.h"
#include "support/memory_files.h"

namespace lumaret::fuzzing {
namespace {

// Documents grow fast under replace all, pastes and macros; past these sizes
// a run only gets slower, not more telling. Replace all over a line with TAB,
// or with whole word, goes one occurrence at a time at the cost of the whole
// line each, so its document stays small.
constexpr std::size_t max_document = 256 * 1024;
constexpr std::size_t max_document_for_replace_all = 4 * 1024;
constexpr std::size_t max_document_for_macro = 4 * 1024;
constexpr std::size_t max_macro_steps = 16;
constexpr int max_macro_plays = 8;
constexpr int max_history_steps = 1 << 20;

// The input, read from the front; empty once it runs out.
bool takes_payload(std::int32_t code) {
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::go_to_line:
        case ActionCode::type_text:
        case ActionCode::set_find_text:
        case ActionCode::set_replace_text:
        case ActionCode::insert_bytes: return true;
        default: return false;
    }
}

// A macro the fuzzer may play: short, and with at most one replace all, so
// that one play cannot multiply the document without bound.
bool macro_playable(const Editor& editor) {
    const std::vector<MacroStep>& steps = editor.macro.steps;
    const auto replace_alls = std::count_if(steps.begin(), steps.end(), [](const MacroStep& step) {
        return step.code == static_cast<std::int32_t>(ActionCode::replace_all);
    });
    return steps.size() <= max_macro_steps && replace_alls <= 1;
}

void run(Editor& editor, std::int32_t code, const std::string& payload) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

// One step of the input: an executor call, or something around it (the
// macro, the clipboard's state). Codes 0 to 5 are the file commands, so
// their numbers are used for the rest.
void step(Editor& editor, testing::InMemoryClipboard& clipboard, Input& input, int& plays) {
    const std::int32_t op = input.byte() % 80;
    const std::size_t size = document_bytes(editor).size();
    switch (op) {
        case 0: return toggle_macro_recording(editor, editor.macro);
        case 1:
            if (plays < max_macro_plays && size <= max_document_for_macro && macro_playable(editor)) {
                ++plays;
                play_macro(editor);
            }
            return;
        case 2: {
            const std::string text = input.bytes(input.byte() % 17);
            clipboard.private_data.reset();
            clipboard.unicode = WideString(text.begin(), text.end());
            return;
        }
        case 3: clipboard.held_by_another_program = !clipboard.held_by_another_program; return;
        case 4: return run(editor, static_cast<std::int32_t>(ActionCode::undo), {});
        case 5: return run(editor, static_cast<std::int32_t>(ActionCode::redo), {});
        default: break;
    }
    if (op >= action_code_count) return run(editor, static_cast<std::int32_t>(ActionCode::type_text), input.bytes(1));
    if (op == static_cast<std::int32_t>(ActionCode::replace_all) && size > max_document_for_replace_all) return;
    run(editor, op, takes_payload(op) ? input.bytes(input.byte() % 17) : std::string());
}

// Undoes or redoes until the list is empty, checking the document after
// every step.
void exhaust(Editor& editor, bool undoing) {
    const RecordList& list = undoing ? editor.document.history().undo_list : editor.document.history().redo_list;
    for (int i = 0; !list.empty(); ++i) {
        require(i < max_history_steps, "undo and redo come to an end");
        if (undoing) {
            undo(editor);
        } else {
            redo(editor);
        }
        check_document(editor);
    }
}

}  // namespace
}  // namespace lumaret::fuzzing

// Input: the tab size and code page, the document's length and bytes, then
// the steps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumaret;
    using namespace lumaret::fuzzing;
    testing::FakePorts ports;
    testing::MemoryFiles files;
    Editor editor(ports.with(files));
    Input input(data, size);
    const std::uint8_t setup = input.byte();
    editor.settings.tab_size = 1 + setup % 8;
    editor.settings.font_cp = setup & 0x80 ? 65001 : 437;
    const std::string original = input.bytes(input.byte() % 48);
    const WideString path = u"C:\\Files\\a.txt";
    files.contents[path] = original;
    require(build_empty_document(editor), "the first document builds");
    load_file(editor, path);
    require(document_bytes(editor) == original, "the document loads");

    int plays = 0;
    while (!input.empty() && document_bytes(editor).size() <= max_document) {
        step(editor, ports.clipboard, input, plays);
        check_document(editor);
    }
    if (editor.flags.macro_recording) toggle_macro_recording(editor, editor.macro);

    exhaust(editor, false);
    const std::string edited = document_bytes(editor);
    exhaust(editor, true);
    require(document_bytes(editor) == original, "undoing everything gives back the loaded bytes");
    exhaust(editor, false);
    require(document_bytes(editor) == edited, "redoing everything gives back the edited bytes");
    return 0;
}
