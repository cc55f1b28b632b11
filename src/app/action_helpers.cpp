/*
 * Carries out editor actions that need more than one call: path and line payloads, caret keys, Tab
 * and block selection keys. Payloads arrive as raw bytes and are decoded here before the editor is
 * touched. The caret keys work out a target from the current selection, caret and scroll position,
 * then go through move_to or move_to_byte, which apply the same selection and search rules. Block
 * keys take a separate path through move_block_caret. All state lives in the Editor passed in.
 */
#include "app/action_helpers.h"

#include <algorithm>
#include <cstring>

#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_loading.h"
#include "app/file_saving.h"
#include "app/png_export.h"
#include "editing/editing_actions.h"
#include "editing/mutation.h"
#include "editing/transforms.h"
#include "view/block_selection.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// A UTF-16 path given as bytes, up to its NUL.
WideString path_from_payload(const std::uint8_t* data, std::int32_t length) {
    // Units are built low byte first, so the bytes 0x41 0x04 give 0x0441. An odd last byte is
    // dropped, and a length below 2 gives an empty path.
    WideString path;
    for (std::int32_t i = 0; i + 1 < length; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        path += unit;
    }
    return path;
}

}  // namespace

// The new path is in place before the save runs, because both save functions receive only the
// editor. The stamp is cleared with it, so the save does not start with the one kept for the
// former path. Nothing here puts the old path back when the save returns false.
bool save_as_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length, bool direct) {
    editor.document.set_file_path(path_from_payload(data, length));
    editor.document.set_file_stamp(std::nullopt);
    update_title(editor);
    return direct ? save_file_direct(editor) : save_file(editor);
}

bool export_png_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length) {
    return export_png(editor, path_from_payload(data, length));
}

void open_payload_path(Editor& editor, const std::uint8_t* data, std::int32_t length) {
    load_file(editor, path_from_payload(data, length));
}

namespace {

// Moves of the caret from the keyboard: they forget the search, and
// collapse or extend the selection.
void move_to(Editor& editor, std::int32_t col, std::int32_t line, bool extend, bool notify = true) {
    // Leaving the anchor where it is makes the selection grow; resetting it collapses the
    // selection at the new caret.
    move_caret(editor, col, line, {.reset_anchor = !extend, .forget_search_origin = true, .notify = notify});
}

// Takes a byte offset within the line, where move_to takes a display column; the two are not
// interchangeable.
void move_to_byte(Editor& editor, BytePos to, bool extend) {
    move_caret_to_byte(editor, to.offset, to.line,
                       {.reset_anchor = !extend, .forget_search_origin = true, .notify = true});
}

void left(Editor& editor, bool extend) {
    // A plain Left on a selection only collapses it to its start, without a further step.
    if (!extend && has_selection(editor)) return move_to_byte(editor, editor.selection.start, false);
    const std::int32_t offset = caret_offset(editor);
    // At the document start the caret is still "moved" to its own place, so that the anchor,
    // search origin and notification are handled as for other moves.
    if (offset == 0 && editor.selection.caret.line == 0)
        return move_to(editor, caret_column(editor), editor.selection.caret.line, extend);
    if (offset > 0) return move_to_byte(editor, {offset - 1, editor.selection.caret.line}, extend);
    move_to_byte(editor, {line_text_length(editor, editor.selection.caret.line - 1), editor.selection.caret.line - 1},
                 extend);
}

void right(Editor& editor, bool extend) {
    if (!extend && has_selection(editor)) return move_to_byte(editor, editor.selection.end, false);
    BytePos next;
    // With no next position, the move in place still collapses or extends the selection as asked.
    if (!next_char_position(editor, editor.selection.caret, next)) {
        return move_to(editor, caret_column(editor), editor.selection.caret.line, extend);
    }
    move_to_byte(editor, next, extend);
}

void vertical(Editor& editor, std::int32_t step, bool extend) {
    if (!extend && has_selection(editor)) {
        return move_to(editor, caret_column(editor),
                       (step < 0 ? editor.selection.start.line : editor.selection.end.line) + step, false);
    }
    move_to(editor, caret_column(editor), editor.selection.caret.line + step, extend);
}

void scroll_line(Editor& editor, std::int32_t step) {
    set_vscroll_pos(editor, get_vscroll_pos(editor) + step);
    // The position is read back, as the scroll bar may not have taken the full step. The caret is
    // then pulled along only if it fell out of view: with top 9 and a page of 20, the bottom is 28
    // and a caret on 29 moves there, dropping the selection. A caret still in view keeps its
    // selection.
    const int top = get_vscroll_pos(editor);
    if (step < 0) {
        const int bottom = top + get_vscroll_page(editor) - 1;
        if (editor.selection.caret.line > bottom) move_to(editor, caret_column(editor), bottom, false);
    } else if (editor.selection.caret.line < top) {
        move_to(editor, caret_column(editor), top, false);
    }
}

void page(Editor& editor, std::int32_t direction, bool extend) {
    // Both values are read before the caret moves, so scrolling caused by that move cannot shift
    // the target. Caret and view go the same distance: with top 100, page 30 and caret 110, Page
    // Down aims at caret 140 and top 130, still ten rows down.
    const int top = get_vscroll_pos(editor);
    const int lines = get_vscroll_page(editor);
    // Upward moves leave the status and blink alone until the next move.
    move_to(editor, caret_column(editor), editor.selection.caret.line + direction * lines, extend, direction > 0);
    set_vscroll_pos(editor, top + direction * lines);
}

}  // namespace

// Each plain code shares a case with its shift twin, and comparing with the twin yields the extend
// flag. Codes not listed are ignored.
void move_caret_key(Editor& editor, ActionCode code) {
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
            return move_to(editor, caret_column(editor), get_vscroll_pos(editor), code == ActionCode::shift_view_top,
                           false);
        case ActionCode::view_bottom:
        case ActionCode::shift_view_bottom:
            // The last visible line is top + page - 1, so top 100 with a page of 30 gives 129. The
            // floor of 1 keeps the target below the top line even when the page is 0 or 1.
            return move_to(editor, caret_column(editor),
                           get_vscroll_pos(editor) + std::max(get_vscroll_page(editor) - 1, 1),
                           code == ActionCode::shift_view_bottom);
        case ActionCode::document_end:
        case ActionCode::shift_document_end: {
            // Relies on the document having at least one line; otherwise the index would be -1.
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

void go_to_payload_line(Editor& editor, const std::uint8_t* data, std::int32_t length) {
    // The payload is a zero-based 32-bit line number in the machine's byte order; a missing or
    // shorter one is ignored.
    if (data == nullptr || length < 4) return;
    std::int32_t line = 0;
    // Copied rather than cast, since the bytes need not be aligned for an int32.
    std::memcpy(&line, data, sizeof line);
    move_to(editor, 0, std::clamp(line, 0, editor.document.lines().count() - 1), false);
}

void toggle_white_space(Editor& editor) {
    editor.settings.view_white_space = editor.settings.view_white_space ? 0 : 1;
    editor.platform.window.invalidate_all();
}

void tab_key(Editor& editor, bool shift) {
    // What counts is whether the selection spans lines, not whether there is one: a selection
    // inside one line goes to insert_payload with a tab byte, and only a longer one has its lines
    // indented.
    if (editor.selection.start.line == editor.selection.end.line) {
        const std::uint8_t tab = byte_tab;
        insert_payload(editor, &tab, 1);
    } else {
        change_line_indent(editor, shift);
    }
}

void move_block_key(Editor& editor, ActionCode code) {
    const std::int32_t column = caret_column(editor);
    const std::int32_t line = editor.selection.caret.line;
    switch (code) {
        case ActionCode::block_left: return move_block_caret(editor, column - 1, line, true);
        case ActionCode::block_right:
            // Stops one short of INT32_MAX, so that repeated presses cannot overflow the column.
            return move_block_caret(editor, column < INT32_MAX - 1 ? column + 1 : column, line, true);
        case ActionCode::block_up: return move_block_caret(editor, column, line - 1, true);
        case ActionCode::block_down: return move_block_caret(editor, column, line + 1, true);
        case ActionCode::block_line_start: return move_block_caret(editor, 0, line, true);
        // Block moves count in columns, hence line_width here and not the byte length that the
        // plain End key uses.
        case ActionCode::block_line_end: return move_block_caret(editor, line_width(editor, line), line, true);
        case ActionCode::block_page_up:
        case ActionCode::block_page_down: {
            const std::int32_t direction = code == ActionCode::block_page_up ? -1 : 1;
            // Read before the caret moves, as in page(), so the view shifts by exactly one page
            // from where it was.
            const int top = get_vscroll_pos(editor);
            const int lines = get_vscroll_page(editor);
            move_block_caret(editor, column, line + direction * lines, true);
            set_vscroll_pos(editor, top + direction * lines);
            return;
        }
        default: return;
    }
}

}  // namespace lumaret
