#include "app/executor.h"

#include <algorithm>
#include <cstring>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/editor_invariants.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "editing/clipboard.h"
#include "editing/editing_actions.h"
#include "editing/macro.h"
#include "editing/mutation.h"
#include "editing/transforms.h"
#include "editing/undo.h"
#include "editing/word_actions.h"
#include "find/search.h"
#include "view/caret_motion.h"
#include "view/deferred_window.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// A UTF-16 path given as bytes, up to its NUL.
WideString path_from_payload(const std::uint8_t* data, std::int32_t length) {
    WideString path;
    for (std::int32_t i = 0; i + 1 < length; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        path += unit;
    }
    return path;
}

std::int32_t save_as(Editor& editor, const std::uint8_t* data, std::int32_t length, bool direct) {
    editor.document.set_file_path(path_from_payload(data, length));
    editor.document.set_file_stamp(std::nullopt);
    update_title(editor);
    return (direct ? save_file_direct(editor) : save_file(editor)) ? 1 : 0;
}

// Moves of the caret from the keyboard: they forget the search, and
// collapse or extend the selection.
void move_to(Editor& editor, std::int32_t col, std::int32_t line, bool extend, bool notify = true) {
    move_caret(editor, col, line, {.reset_anchor = !extend, .forget_search_origin = true, .notify = notify});
}

void move_to_byte(Editor& editor, BytePos to, bool extend) {
    move_caret_to_byte(editor, to.offset, to.line,
                       {.reset_anchor = !extend, .forget_search_origin = true, .notify = true});
}

void left(Editor& editor, bool extend) {
    if (!extend && has_selection(editor))
        return move_to(editor, editor.selection.start.col, editor.selection.start.line, false);
    const std::int32_t offset = caret_offset(editor);
    if (offset == 0 && editor.selection.caret.line == 0)
        return move_to(editor, editor.selection.caret.col, editor.selection.caret.line, extend);
    if (offset > 0) return move_to_byte(editor, {offset - 1, editor.selection.caret.line}, extend);
    move_to_byte(editor, {line_text_length(editor, editor.selection.caret.line - 1), editor.selection.caret.line - 1},
                 extend);
}

void right(Editor& editor, bool extend) {
    if (!extend && has_selection(editor))
        return move_to(editor, editor.selection.end.col, editor.selection.end.line, false);
    BytePos next;
    if (!next_char_position(editor, {caret_offset(editor), editor.selection.caret.line}, next)) {
        return move_to(editor, editor.selection.caret.col, editor.selection.caret.line, extend);
    }
    move_to_byte(editor, next, extend);
}

void vertical(Editor& editor, std::int32_t step, bool extend) {
    if (!extend && has_selection(editor)) {
        return move_to(editor, editor.selection.caret.col,
                       (step < 0 ? editor.selection.start.line : editor.selection.end.line) + step, false);
    }
    move_to(editor, editor.selection.caret.col, editor.selection.caret.line + step, extend);
}

void scroll_line(Editor& editor, std::int32_t step) {
    set_vscroll_pos(editor, get_vscroll_pos(editor) + step);
    const int top = get_vscroll_pos(editor);
    if (step < 0) {
        const int bottom = top + get_vscroll_page(editor) - 1;
        if (editor.selection.caret.line > bottom) move_to(editor, editor.selection.caret.col, bottom, false);
    } else if (editor.selection.caret.line < top) {
        move_to(editor, editor.selection.caret.col, top, false);
    }
}

void page(Editor& editor, std::int32_t direction, bool extend) {
    const int top = get_vscroll_pos(editor);
    const int lines = get_vscroll_page(editor);
    // Upward moves leave the status and blink alone until the next move.
    move_to(editor, editor.selection.caret.col, editor.selection.caret.line + direction * lines, extend, direction > 0);
    set_vscroll_pos(editor, top + direction * lines);
}

void move_caret_action(Editor& editor, ActionCode code) {
    switch (code) {
        case ActionCode::left:
        case ActionCode::shift_left: return left(editor, code == ActionCode::shift_left);
        case ActionCode::right:
        case ActionCode::shift_right: return right(editor, code == ActionCode::shift_right);
        case ActionCode::up:
        case ActionCode::shift_up: return vertical(editor, -1, code == ActionCode::shift_up);
        case ActionCode::down:
        case ActionCode::shift_down: return vertical(editor, 1, code == ActionCode::shift_down);
        case ActionCode::scroll_up: return scroll_line(editor, -1);
        case ActionCode::scroll_down: return scroll_line(editor, 1);
        case ActionCode::page_up:
        case ActionCode::shift_page_up: return page(editor, -1, code == ActionCode::shift_page_up);
        case ActionCode::page_down:
        case ActionCode::shift_page_down: return page(editor, 1, code == ActionCode::shift_page_down);
        case ActionCode::view_top:
        case ActionCode::shift_view_top:
            return move_to(editor, editor.selection.caret.col, get_vscroll_pos(editor),
                           code == ActionCode::shift_view_top, false);
        case ActionCode::view_bottom:
        case ActionCode::shift_view_bottom:
            return move_to(editor, editor.selection.caret.col,
                           get_vscroll_pos(editor) + std::max(get_vscroll_page(editor) - 1, 1),
                           code == ActionCode::shift_view_bottom);
        case ActionCode::document_end:
        case ActionCode::shift_document_end: {
            const std::int32_t last = editor.document.lines().count() - 1;
            return move_to_byte(editor, {line_text_length(editor, last), last}, code == ActionCode::shift_document_end);
        }
        case ActionCode::line_end:
        case ActionCode::shift_line_end:
            return move_to_byte(editor,
                                {line_text_length(editor, editor.selection.caret.line), editor.selection.caret.line},
                                code == ActionCode::shift_line_end);
        case ActionCode::document_start:
        case ActionCode::shift_document_start: return move_to(editor, 0, 0, code == ActionCode::shift_document_start);
        case ActionCode::line_start:
        case ActionCode::shift_line_start:
            return move_to(editor, 0, editor.selection.caret.line, code == ActionCode::shift_line_start);
        default: return;
    }
}

void go_to_line(Editor& editor, const std::uint8_t* data, std::int32_t length) {
    if (data == nullptr || length < 4) return;
    std::int32_t line = 0;
    std::memcpy(&line, data, sizeof line);
    move_to(editor, 0, std::clamp(line, 0, editor.document.lines().count() - 1), false);
}

void toggle_white_space(Editor& editor) {
    editor.settings.view_white_space = editor.settings.view_white_space ? 0 : 1;
    editor.platform.window.invalidate_all();
}

// Within a line TAB inserts itself; over several lines it indents them, and
// Shift+TAB outdents them.
void tab_key(Editor& editor, bool shift) {
    if (editor.selection.start.line == editor.selection.end.line) {
        const std::uint8_t tab = byte_tab;
        insert_payload(editor, &tab, 1);
    } else {
        change_line_indent(editor, shift);
    }
}

// The actions of the find window and its keys; nothing for the others.
void perform_search(Editor& editor, ActionCode action, const std::uint8_t* data, std::int32_t length) {
    switch (action) {
        case ActionCode::replace:
            replace_command(editor, editor.search_texts, editor.histories, editor.find_lists, false);
            break;
        case ActionCode::replace_all:
            replace_command(editor, editor.search_texts, editor.histories, editor.find_lists, true);
            break;
        case ActionCode::find_previous:
            find_command(editor, editor.search_texts, editor.histories, editor.find_lists, -1);
            break;
        case ActionCode::find_next:
            find_command(editor, editor.search_texts, editor.histories, editor.find_lists, 1);
            break;
        case ActionCode::set_find_text: set_find_text(editor, editor.search_texts, data, length); break;
        case ActionCode::set_replace_text: set_replace_text(editor, editor.search_texts, data, length); break;
        case ActionCode::match_case_on: set_match_case(editor, editor.search_texts, true); break;
        case ActionCode::match_case_off: set_match_case(editor, editor.search_texts, false); break;
        case ActionCode::whole_word_on: set_match_whole_word(editor, editor.search_texts, true); break;
        case ActionCode::whole_word_off: set_match_whole_word(editor, editor.search_texts, false); break;
        default: break;
    }
}

std::int32_t perform(Editor& editor, ActionCode action, const std::uint8_t* data, std::int32_t length) {
    switch (action) {
        case ActionCode::new_document: new_document(editor, true); break;
        case ActionCode::open_path: load_file(editor, path_from_payload(data, length)); break;
        case ActionCode::save: return editor.document.file_path() && save_file(editor) ? 1 : 0;
        case ActionCode::save_direct: return editor.document.file_path() && save_file_direct(editor) ? 1 : 0;
        case ActionCode::save_as_path: return save_as(editor, data, length, false);
        case ActionCode::save_direct_as_path: return save_as(editor, data, length, true);
        case ActionCode::undo: undo(editor); break;
        case ActionCode::redo: redo(editor); break;
        case ActionCode::cut: cut(editor, editor.clip_ring); break;
        case ActionCode::copy: copy_to_clipboard(editor, editor.clip_ring); break;
        case ActionCode::paste: paste_from_clipboard(editor, false); break;
        case ActionCode::cycle_clipboard_ring: cycle_clipboard_ring(editor, editor.clip_ring); break;
        case ActionCode::delete_forward: delete_forward(editor); break;
        case ActionCode::select_all: select_all(editor); break;
        case ActionCode::go_to_line: go_to_line(editor, data, length); break;
        case ActionCode::toggle_white_space: toggle_white_space(editor); break;
        case ActionCode::delete_line: delete_line(editor); break;
        case ActionCode::make_uppercase: make_case(editor, CaseChange::upper); break;
        case ActionCode::make_lowercase: make_case(editor, CaseChange::lower); break;
        case ActionCode::increment_integer: step_selected_integer(editor, IntegerStep::increment); break;
        case ActionCode::decrement_integer: step_selected_integer(editor, IntegerStep::decrement); break;
        case ActionCode::tab: tab_key(editor, false); break;
        case ActionCode::shift_tab: tab_key(editor, true); break;
        case ActionCode::increase_indent: change_line_indent(editor, false); break;
        case ActionCode::decrease_indent: change_line_indent(editor, true); break;
        case ActionCode::word_left: move_by_word(editor, WordDirection::left, false); break;
        case ActionCode::shift_word_left: move_by_word(editor, WordDirection::left, true); break;
        case ActionCode::word_right: move_by_word(editor, WordDirection::right, false); break;
        case ActionCode::shift_word_right: move_by_word(editor, WordDirection::right, true); break;
        case ActionCode::delete_word_left: delete_word_left(editor); break;
        case ActionCode::insert_time_and_date: insert_time_and_date(editor); break;
        case ActionCode::type_text: type_text(editor, data, length); break;
        case ActionCode::backspace: backspace(editor); break;
        case ActionCode::new_line: insert_new_line(editor, false, false); break;
        case ActionCode::open_line_above: insert_new_line(editor, true, false); break;
        case ActionCode::open_line_below: insert_new_line(editor, true, true); break;
        case ActionCode::toggle_insert_mode: set_insert_mode(editor, editor.settings.insert_mode ? 0 : 1); break;
        case ActionCode::insert_bytes: insert_payload(editor, data, length); break;
        default:
            if (action >= ActionCode::left && action <= ActionCode::shift_line_start) {
                move_caret_action(editor, action);
            } else {
                perform_search(editor, action, data, length);
            }
            break;
    }
    return 0;
}

}  // namespace

std::int32_t execute_action(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length) {
    if (editor.flags.macro_recording) record_macro_step(editor, editor.macro, code, data, length);
    if (code < 0 || code >= action_code_count) return 0;
    const std::int32_t result = perform(editor, static_cast<ActionCode>(code), data, length);
    // Some actions move the caret without a refresh (a deleted selection
    // leaves it where the final move finds it already, an upward page moves
    // quietly), so the position parts are brought up to date once here.
    update_status_position(editor);
    check_after_action(editor, code);
    return result;
}

void play_macro(Editor& editor) {
    if (!can_play_macro(editor, editor.macro)) return;
    // Under Wine each step spent 7 ms in the window's system calls, most of
    // it in the two scroll-bar redraws of a layout (2.3 ms each): 15 s for
    // 2000 Delete Lines. The steps read the bars they would have read; the
    // window catches up once at the end.
    DeferredWindowUpdates deferred(editor);
    // Recording is off, and no action turns it on, so the steps cannot
    // change under the loop.
    for (const MacroStep& step : editor.macro.steps) {
        execute_action(editor, step.code, step.data.empty() ? nullptr : step.data.data(),
                       static_cast<std::int32_t>(step.data.size()));
    }
}

}  // namespace lumaret
