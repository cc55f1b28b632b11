// Any sequence of executor calls on a small loaded document, or on one whose
// first line is long, with payloads, the clipboard (held by another program
// at times, or holding text from elsewhere), the clipboard ring and the
// macro, but no file commands, and between them a screen reader's text
// ranges, kept across the edits, moved, widened, read, searched and
// selected. After every call the document keeps its model's rules and every
// range used lies inside it; at the end undoing everything gives back the
// loaded bytes and redoing everything the edited ones.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/editor_invariants.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "automation/glyph_text.h"
#include "automation/range_search.h"
#include "automation/text_ranges.h"
#include "automation/view_ranges.h"
#include "document/positions.h"
#include "editing/macro.h"
#include "editing/undo.h"
#include "support/document_check.h"
#include "support/fuzz_input.h"
#include "support/fake_platform.h"
#include "support/memory_files.h"
#include "view/caret_motion.h"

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

// A line long enough to be edited inside a buffer with room around its
// bytes, or with a gap at the edit when `gap` (64 KiB from both ends): the
// given bytes, LFs dropped, repeated, then a short line after it.
std::string long_line_from(const std::string& bytes, bool gap) {
    const std::size_t length = (gap ? 140 : 70) * 1024;
    std::string unit;
    for (const char c : bytes) {
        if (c != '\n') unit.push_back(c);
    }
    if (unit.empty()) unit = "a\tb";
    std::string line;
    while (line.size() < length) line += unit;
    return line + "\r\n" + bytes;
}

// The executor checks the editor after every call, those a macro plays
// included; a broken rule fails the input there, naming the call.
void fail_input(const Editor&, std::int32_t code, const char* rule) {
    std::fprintf(stderr, "after action %d:\n", static_cast<int>(code));
    require(false, rule);
}

void run(Editor& editor, std::int32_t code, const std::string& payload) {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

// The ranges a screen reader holds while the document changes under them.
using KeptRanges = std::array<TextRange, 4>;

bool inside(const LineTable& lines, BytePos pos) {
    return pos.line >= 0 && pos.line < lines.count() && pos.offset >= 0 &&
           pos.offset <= text_length(lines.bytes(pos.line));
}

void check_range(const LineTable& lines, const TextRange& range) {
    require(inside(lines, range.start) && inside(lines, range.end), "a range's ends lie inside the document");
    require(compare_positions(range.start, range.end) <= 0, "a range starts before it ends");
}

void check_count(int moved, int count) {
    require(count >= 0 ? moved >= 0 && moved <= count : moved <= 0 && moved >= count,
            "a move goes no further than asked, in the direction asked");
}

// One call on a kept range, as the text pattern's methods make them.
void range_step(Editor& editor, KeptRanges& ranges, Input& input) {
    const LineTable& lines = editor.document.lines();
    TextRange& range = ranges[input.byte() % ranges.size()];
    const std::uint8_t what = input.byte();
    const auto unit = static_cast<TextUnit>(input.byte() % 7);
    const int count = static_cast<std::int8_t>(input.byte());
    const Endpoint which = what & 0x80 ? Endpoint::end : Endpoint::start;
    switch (what % 8) {
        case 0: {
            const int moved = move_range(lines, range, unit, count);
            check_count(moved, count);
            if (moved != 0 && range.start != range.end) {
                require(expand_to_unit(lines, range, unit) == range, "a moved range is one whole unit");
            }
            break;
        }
        case 1: check_count(move_range_endpoint(lines, range, which, unit, count), count); break;
        case 2: {
            const TextRange clamped = clamp_range(lines, range);
            range = expand_to_unit(lines, range, unit);
            require(compare_positions(range.start, clamped.start) <= 0, "a unit starts at or before its position");
            break;
        }
        case 3: {
            const TextRange& other = ranges[input.byte() % ranges.size()];
            set_range_endpoint(lines, range, which, which == Endpoint::start ? other.start : other.end);
            break;
        }
        case 4: {
            const int max_length = count & 0x3F;
            const TextRange clamped = clamp_range(lines, range);
            const std::optional<std::u16string> text = range_text(lines, range, max_length);
            require(text.has_value(), "a short text is given");
            const std::int64_t bytes = byte_count(lines, clamped.start, clamped.end);
            require(static_cast<std::int64_t>(text->size()) == std::min<std::int64_t>(bytes, max_length),
                    "the text has a character for every byte up to the length asked");
            range = clamped;
            break;
        }
        case 5: {
            const std::string find = input.bytes(1 + count % 3);
            const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(find.data()), find.size());
            range = clamp_range(lines, range);
            if (const std::optional<TextRange> found = find_in_range(lines, range, bytes, what & 0x40, what & 0x20)) {
                check_range(lines, *found);
                require(
                    compare_positions(range.start, found->start) <= 0 && compare_positions(found->end, range.end) <= 0,
                    "a match lies inside the range searched");
                range = *found;
            }
            break;
        }
        case 6:
            range = clamp_range(lines, range);
            select_range(editor, range);
            for (const Rect& rect : range_rectangles(editor, range)) require(!rect.empty(), "a cell has a size");
            break;
        default: {
            const BytePos at = position_at_point(editor, count * 8, static_cast<std::int8_t>(input.byte()) * 16);
            set_range_endpoint(lines, range, which, at);
            set_range_endpoint(lines, range, which == Endpoint::start ? Endpoint::end : Endpoint::start,
                               visible_range(editor).end);
            break;
        }
    }
    check_range(lines, range);
}

// Puts the caret on any byte of a line, as a click far into a long line
// does: keys alone rarely get 64 KiB from both ends of one, where its edits
// keep a gap. The edit window takes no clicks while a macro is recorded.
void jump(Editor& editor, Input& input) {
    if (editor.flags.macro_recording) return;
    const LineTable& lines = editor.document.lines();
    const std::int32_t line = input.byte() % lines.count();
    const std::int32_t high = input.byte();
    const std::int32_t fraction = high << 8 | input.byte();
    const std::int64_t offset = std::int64_t{line_text_length(lines, line)} * fraction / 65535;
    move_caret_to_byte(editor, static_cast<std::int32_t>(offset), line,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = true});
}

// One step of the input: an executor call, or something around it (the
// macro, the clipboard's state, a click). Codes 0 to 5 are the file
// commands, so their numbers are used for the rest, and the last two are a
// range's.
void step(Editor& editor, testing::InMemoryClipboard& clipboard, KeptRanges& ranges, Input& input, int& plays) {
    const std::int32_t op = input.byte() % 80;
    if (op >= 78) return range_step(editor, ranges, input);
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
        case 77: return jump(editor, input);
        default: break;
    }
    if (op >= action_code_count) return run(editor, static_cast<std::int32_t>(ActionCode::type_text), input.bytes(1));
    if (op == static_cast<std::int32_t>(ActionCode::replace_all) && size > max_document_for_replace_all) return;
    // A file command too, which would write into the working folder.
    if (op == static_cast<std::int32_t>(ActionCode::export_png_path)) return;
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
    set_broken_rule_report(&fail_input);
    testing::FakePorts ports;
    testing::MemoryFiles files;
    Editor editor(ports.with(files));
    Input input(data, size);
    const std::uint8_t setup = input.byte();
    editor.settings.tab_size = 1 + setup % 8;
    editor.settings.font_cp = setup & 0x80 ? 65001 : 437;
    std::string original = input.bytes(input.byte() % 48);
    if (setup & 0x40) original = long_line_from(original, (setup & 0x20) != 0);
    // The document reads its unedited lines from the file, in pieces of a
    // few bytes through a cache of two.
    const bool from_file = (setup & 0x10) != 0;
    if (from_file) {
        editor.load_policy.in_memory_limit = 0;
        editor.load_policy.piece_bytes = 1 + (setup >> 3) % 2 * 6;
        editor.load_policy.cache_bytes =
            2 * (std::uint64_t{editor.load_policy.piece_bytes} + LineTable::packed_length_limit);
    }
    const WideString path = u"C:\\Files\\a.txt";
    files.contents[path] = original;
    require(build_empty_document(editor), "the first document builds");
    load_file(editor, path);
    require(document_bytes(editor) == original, "the document loads");

    int plays = 0;
    KeptRanges ranges;
    ranges.fill(whole_document(editor.document.lines()));
    while (!input.empty() && document_bytes(editor).size() <= max_document) {
        step(editor, ports.clipboard, ranges, input, plays);
        check_document(editor);
    }
    if (editor.flags.macro_recording) toggle_macro_recording(editor, editor.macro);

    exhaust(editor, false);
    const std::string edited = document_bytes(editor);
    if (from_file) {
        // The document then reads from the saved file; undo still gives back
        // the loaded bytes.
        require(save_file(editor), "the edited document saves");
        require(files.contents.at(path) == edited, "the saved file holds the edited bytes");
        require(document_bytes(editor) == edited, "the saved document reads the same bytes");
    }
    exhaust(editor, true);
    require(document_bytes(editor) == original, "undoing everything gives back the loaded bytes");
    exhaust(editor, false);
    require(document_bytes(editor) == edited, "redoing everything gives back the edited bytes");
    return 0;
}
