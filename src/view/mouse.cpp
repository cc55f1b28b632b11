/*
 * Turns mouse input into caret moves, selections and scrolling. Clicks and drags go through
 * hit_test, which gives the nearest character edge, and then through move_caret, whose options
 * decide whether the anchor follows the caret or stays to span a selection. A double click returns
 * the word it selected, and the caller hands that back to drag_to on each move so that the word
 * stays selected while the drag grows. Block selections take their column from column_at instead,
 * as they may reach past a line's end. Wheel handlers keep the unused part of a notch in the
 * caller's WheelCarry.
 */
#include "view/mouse.h"

#include <algorithm>
#include <climits>

#include "document/words.h"
#include "view/block_selection.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/selection.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

// Resetting the anchor drops the selection; keeping it makes the move select from the anchor to
// the new caret. The quiet form is for moves that another move or a status update follows.
constexpr CaretMove collapse_quietly{.reset_anchor = true, .forget_search_origin = true, .notify = false};
constexpr CaretMove collapse{.reset_anchor = true, .forget_search_origin = true, .notify = true};
constexpr CaretMove extend{.reset_anchor = false, .forget_search_origin = true, .notify = true};

// One notch of a wheel reports this distance.
constexpr int wheel_delta = 120;

}  // namespace

// The user's reversal would otherwise first have to undo a part that never showed.
int whole_wheel_steps(std::int64_t& carry, int delta, int step) {
    if ((carry > 0 && delta < 0) || (carry < 0 && delta > 0)) carry = 0;
    carry += std::int64_t{delta} * step;
    // Division rounds toward zero, so the rest keeps the direction's sign. With a step of 3, a
    // delta of -50 makes -150: one step back, and -30 is carried to the next call.
    const std::int64_t whole = carry / wheel_delta;
    carry -= whole * wheel_delta;
    return static_cast<int>(whole);
}

TextPos hit_test(const DocumentView& editor, int x, int y) {
    const int cell_width = editor.font.cell_width;
    const int hpos = get_hscroll_pos(editor);
    const std::int32_t cx = (x - editor.font.text_area_left) / cell_width;
    const std::int32_t ry = y / editor.font.cell_height;
    const std::int32_t line = std::clamp(ry + get_vscroll_pos(editor), 0, editor.document.lines().count() - 1);
    const std::int32_t width = line_width(editor, line);
    // Columns past the text are held to the line's width, so a click to the right of a line lands
    // at its end.
    const std::int32_t target = std::clamp(cx + hpos, 0, width);

    const std::int32_t offset = offset_of_column(editor, target, line);
    const std::int32_t start = column_of_offset(editor, offset, line);
    // At the end of the text there is no next character, so both edges are the same column.
    const std::int32_t end =
        offset < line_text_length(editor, line) ? column_of_offset(editor, offset + 1, line) : start;
    const std::int64_t past_start = x - (std::int64_t{start - hpos} * cell_width + editor.font.text_area_left);
    // The nearer edge of the whole character wins, not that of one cell. A tab over columns 0 to 4
    // with 8-pixel cells is 32 pixels wide: 16 pixels in still gives column 0, 17 gives column 4.
    const std::int32_t column = std::int64_t{cell_width} * (end - start) / 2 < past_start ? end : start;
    return {column, line};
}

// The handlers below do not ask this themselves, so a caller has to ask it first.
bool clicks_ignored(const DocumentView& editor) { return editor.flags.macro_recording; }

void left_click(DocumentView& editor, PixelPoint point, bool extend_selection) {
    const TextPos at = hit_test(editor, point.x, point.y);
    move_caret(editor, at.col, at.line, extend_selection ? extend : collapse);
}

DragWord double_click(DocumentView& editor, PixelPoint point) {
    const TextPos at = hit_test(editor, point.x, point.y);
    const std::int32_t offset = offset_of_column(editor, at.col, at.line);
    const WordRange word = word_range_at(editor.document.lines(), offset, at.line);
    // No word here: the caret stays where it is, and line -1 tells drag_to to extend from the
    // existing anchor.
    if (word.start >= word.end) return {word.start, word.end, -1};
    move_caret_to_byte(editor, word.start, at.line, collapse_quietly);
    // The first move put the anchor at the word's start; this one keeps it there and selects up to
    // the word's end.
    move_caret_to_byte(editor, word.end, at.line, extend);
    return {word.start, word.end, at.line};
}

void drag_to(DocumentView& editor, const DragWord& word, PixelPoint point) {
    const TextPos at = hit_test(editor, point.x, point.y);
    if (word.line != -1) {
        const std::int32_t word_start = column_of_offset(editor, word.start, word.line);
        const std::int32_t word_end = column_of_offset(editor, word.end, word.line);
        const TextPos start{word_start, word.line};
        const TextPos end{word_end, word.line};
        // The anchor goes to the word's far side, so the word stays selected whichever way the
        // drag goes. For a word over columns 4 to 9, a drag to 12 selects 4 to 12, one to 2
        // selects 2 to 9, and one to 6 selects just the word.
        if (end < at) {
            move_caret(editor, word_start, word.line, collapse_quietly);
        } else if (at < start) {
            move_caret(editor, word_end, word.line, collapse_quietly);
        } else {
            move_caret(editor, word_start, word.line, collapse_quietly);
            move_caret(editor, word_end, word.line, extend);
            return;
        }
    }
    move_caret(editor, at.col, at.line, extend);
}

namespace {

// The column edge nearest to the point, past the end of the line too.
std::int32_t column_at(const DocumentView& editor, PixelPoint point) {
    const int width = editor.font.cell_width;
    const std::int64_t px =
        std::int64_t{point.x} - editor.font.text_area_left + std::int64_t{get_hscroll_pos(editor)} * width;
    // Adding half a cell rounds to the nearest edge: with 8-pixel cells, 11 pixels gives column 1
    // and 12 gives column 2. Points left of the text give 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((px + width / 2) / width, 0, INT32_MAX - 1));
}

}  // namespace

void block_click(DocumentView& editor, PixelPoint point) {
    const TextPos at = hit_test(editor, point.x, point.y);
    move_caret(editor, at.col, at.line, collapse);
    const std::int32_t column = column_at(editor, point);
    // The move above was given a column within the line's text. The column under the pointer
    // replaces it, so that the caret can stand past the line's end, and the block starts from
    // there.
    editor.selection.caret_column = column;
    move_block_caret(editor, column, at.line, true);
}

void block_drag_to(DocumentView& editor, PixelPoint point) {
    const TextPos at = hit_test(editor, point.x, point.y);
    // Without a block from block_click there is nothing to extend, and the drag is ignored.
    if (!has_block(editor)) return;
    move_block_caret(editor, column_at(editor, point), at.line, true);
}

void cancel_drag(DocumentView& editor) {
    // Puts the caret back at the anchor, the end that stayed fixed during the drag, which empties
    // the selection.
    move_caret_to_byte(editor, editor.selection.anchor.offset, editor.selection.anchor.line, collapse_quietly);
    // The move is quiet so that the view stays where the drag left it, but
    // the status must not keep the drag's last position.
    update_status_position(editor);
}

bool point_in_selection(const DocumentView& editor, PixelPoint point) {
    if (!has_selection(editor)) return false;
    const int cell_width = editor.font.cell_width;
    const int cell_height = editor.font.cell_height;
    // In document pixels, which pass 2^31 on long lines and in long documents.
    const std::int64_t row = (point.y + std::int64_t{get_vscroll_pos(editor)} * cell_height) / cell_height;
    const std::int64_t px = point.x + std::int64_t{get_hscroll_pos(editor)} * cell_width - editor.font.text_area_left;
    const TextPos start = column_position(editor, editor.selection.start);
    const TextPos end = column_position(editor, editor.selection.end);
    // Just the first and last rows are checked sideways. A row between them counts across its full
    // width, even to the right of its text.
    if (row < start.line || row > end.line) return false;
    if (row == start.line && px < std::int64_t{start.col} * cell_width) return false;
    if (row == end.line && px > std::int64_t{end.col} * cell_width) return false;
    return true;
}

void right_click(DocumentView& editor, PixelPoint point) {
    // A click inside the selection must leave it alone, since the collapsing move below would
    // empty it.
    if (point_in_selection(editor, point)) return;
    const TextPos at = hit_test(editor, point.x, point.y);
    move_caret(editor, at.col, at.line, collapse);
}

PixelPoint keyboard_menu_point(const DocumentView& editor) {
    const Rect caret = get_caret_rect(editor);
    return {caret.left, caret.bottom};
}

// Both bars are written before the pixels move, so a diagonal pan scrolls the
// window once instead of once per axis.
bool pan_view(DocumentView& editor, PixelPoint origin, PixelPoint pointer) {
    if (pointer == origin) return false;
    ViewState& state = editor.view_state;
    const int old_h = get_hscroll_pos(editor);
    const int old_v = get_vscroll_pos(editor);
    // The pointer's distance in pixels is used as a number of cells: 5 pixels right of the origin
    // moves the view 5 columns on each call, so a longer distance pans faster.
    if (pointer.x != origin.x) state.horizontal.set_pos(old_h + pointer.x - origin.x);
    if (pointer.y != origin.y) state.vertical.set_pos(old_v + pointer.y - origin.y);
    // The shift comes from the positions read back, not from the pointer, so the pixels move
    // exactly as far as the scroll positions did.
    scroll_pixels_by_cells(editor, std::int64_t{old_h} - get_hscroll_pos(editor),
                           std::int64_t{old_v} - get_vscroll_pos(editor));
    present_unless_held(editor);
    return true;
}

int wheel_step(int setting, int page) {
    // On Windows -1 is the setting for a page at a time. Other steps are cut to the page, so that
    // one notch does not skip lines unseen: a setting of 5 with a page of 2 scrolls 2.
    if (setting == -1) return page;
    const int step = setting < 1 ? 3 : setting;
    return std::min(step, page);
}

void wheel_scroll(DocumentView& editor, WheelCarry& carry, int delta) {
    const int step = wheel_step(editor.platform.window.wheel_scroll_lines(), get_vscroll_page(editor));
    // Turning the wheel forward gives a positive delta and must move toward the document's start,
    // hence the minus. The horizontal wheel adds instead, as a positive delta there means right.
    set_vscroll_pos(editor, get_vscroll_pos(editor) - whole_wheel_steps(carry.vertical, delta, step));
}

void horizontal_wheel_scroll(DocumentView& editor, WheelCarry& carry, int delta) {
    const int step = wheel_step(editor.platform.window.wheel_scroll_chars(), get_hscroll_page(editor));
    set_hscroll_pos(editor, get_hscroll_pos(editor) + whole_wheel_steps(carry.horizontal, delta, step));
}

}  // namespace lumaret
