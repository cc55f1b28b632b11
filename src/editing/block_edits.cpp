/*
 * Applies one edit to every line of a column rectangle, and copies or pastes its rows as text.
 * Each operation reads the rectangle's bounds first, because the edits themselves go through the
 * ordinary caret and selection and so overwrite them. The lines are then edited from top to bottom
 * inside one UndoGroup. Typing and deleting end by rebuilding the rectangle as a caret across the
 * same lines, while pasting leaves a plain caret at the top of the pasted rows.
 */
#include "editing/block_edits.h"

#include <algorithm>
#include <cstring>

#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/block_selection.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"
#include "view/text_selection.h"

namespace lumaret {
namespace {

constexpr std::uint8_t byte_space = 0x20;

constexpr InsertOptions block_edit{
    .record_undo = true, .select_inserted = false, .notify = false, .keep_search_origin = false};

// Puts bytes in place of those from `from` to `to` on one line.
bool replace_on_line(DocumentView& editor, std::int32_t line, std::int32_t from, std::int32_t to,
                     const std::uint8_t* bytes, std::int32_t count) {
    // insert_bytes works on the current selection, so the range is selected first. With `from`
    // equal to `to` this is a plain insertion, and with a count of 0 a plain deletion. A false
    // result makes the callers stop at that line.
    place_caret_at(editor, {from, line}, no_caret_column);
    editor.selection.anchor = {from, line};
    set_selection_bytes(editor, {from, line}, {to, line});
    return insert_bytes(editor, bytes, count, block_edit);
}

// The rectangle again as a caret across the same lines at `column`.
void keep_block_at(DocumentView& editor, const BlockBounds& bounds, bool caret_on_top, std::int32_t column) {
    Selection& s = editor.selection;
    // The anchor goes to the end opposite the caret, so the rectangle keeps the direction it was
    // made in.
    const std::int32_t anchor_line = caret_on_top ? bounds.bottom : bounds.top;
    const std::int32_t caret_line = caret_on_top ? bounds.top : bounds.bottom;
    clear_selection(editor);
    s.anchor = {offset_of_column(editor, column, anchor_line), anchor_line};
    s.anchor_column = column;
    s.block = true;
    move_block_caret(editor, column, caret_line, true);
}

}  // namespace

void type_into_block(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count) {
    const BlockBounds bounds = block_bounds(editor);
    // Must be read before the first edit, since replace_on_line moves both the caret and the
    // anchor to the line it works on.
    const bool caret_on_top = editor.selection.caret.line < editor.selection.anchor.line;
    // A rectangle with width has its row replaced in either mode; overwriting matters only at
    // width 0.
    const bool overwrite = !editor.settings.insert_mode && bounds.left == bounds.right;
    // One buffer serves all lines: the padding is at most bounds.left, so padding and typed bytes
    // fit on each of them.
    auto* buffer = static_cast<std::uint8_t*>(
        allocate_or_report(editor, static_cast<std::size_t>(bounds.left) + static_cast<std::size_t>(count) + 1));
    if (buffer == nullptr) return;
    std::int32_t column = bounds.left;
    {
        UndoGroup group(editor.document.history());
        for (std::int32_t line = bounds.top; line <= bounds.bottom; ++line) {
            const BlockRow row = block_row(editor, bounds, line);
            const std::int32_t length = line_text_length(editor, line);
            const std::int32_t width = line_width(editor, line);
            const std::int32_t pad = row.from == length && bounds.left > width ? bounds.left - width : 0;
            std::memset(buffer, byte_space, static_cast<std::size_t>(pad));
            if (count > 0) std::memcpy(buffer + pad, bytes, static_cast<std::size_t>(count));
            // Capped at the text's length, so the terminator is never overwritten: with row.from
            // 4, 3 typed bytes and a length of 5, one byte is replaced and the text grows by two.
            const std::int32_t to = overwrite ? std::min(row.from + count, length) : row.to;
            if (!replace_on_line(editor, line, row.from, to, buffer, pad + count)) break;
            // Measured after the edit, on the top line alone; that column then holds for the whole
            // rectangle.
            if (line == bounds.top) column = column_of_offset(editor, row.from + pad + count, line);
        }
    }
    editor.platform.heap.release(buffer);
    keep_block_at(editor, bounds, caret_on_top, column);
}

void delete_in_block(DocumentView& editor, bool before) {
    const BlockBounds bounds = block_bounds(editor);
    const bool caret_on_top = editor.selection.caret.line < editor.selection.anchor.line;
    const bool wide = bounds.left != bounds.right;
    // Nothing lies before column 0, so no undo group is opened and the rectangle stays as it is.
    if (!wide && before && bounds.left == 0) return;
    // A provisional column, kept when the top line is skipped. Otherwise it is measured again
    // below from the offset where the bytes were removed, which may lie more than one column back.
    std::int32_t column = wide || !before ? bounds.left : bounds.left - 1;
    {
        UndoGroup group(editor.document.history());
        for (std::int32_t line = bounds.top; line <= bounds.bottom; ++line) {
            const BlockRow row = block_row(editor, bounds, line);
            std::int32_t from = row.from;
            std::int32_t to = row.to;
            if (!wide) {
                // A line that ends left of the column keeps its bytes.
                if (bounds.left > line_width(editor, line)) continue;
                if (before) {
                    if (row.from == 0) continue;
                    from = row.from - 1;
                } else {
                    // At the end of the text there is no character to delete, and going on would
                    // reach into the terminator.
                    if (row.from >= line_text_length(editor, line)) continue;
                    to = row.from + 1;
                }
            }
            // A row without bytes in the rectangle needs no edit, and the lines after it are still
            // visited.
            if (from == to) continue;
            if (!replace_on_line(editor, line, from, to, nullptr, 0)) break;
            if (line == bounds.top) column = column_of_offset(editor, from, line);
        }
    }
    keep_block_at(editor, bounds, caret_on_top, column);
}

ByteBlock copy_block_rows(DocumentView& editor) {
    const BlockBounds bounds = block_bounds(editor);
    std::int64_t size = 0;
    for (std::int32_t line = bounds.top; line <= bounds.bottom; ++line) {
        const BlockRow row = block_row(editor, bounds, line);
        // The 2 is for CR LF, which even an empty row gets: rows of 3 and 0 bytes make a size of
        // 7, and the NUL brings the allocation to 8. The returned size leaves the NUL out.
        size += row.to - row.from + 2;
    }
    auto* block = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(size) + 1));
    if (block == nullptr) return {};
    std::uint8_t* out = block;
    for (std::int32_t line = bounds.top; line <= bounds.bottom; ++line) {
        const BlockRow row = block_row(editor, bounds, line);
        const LineBytes bytes = editor.document.lines().bytes(line);
        for (std::int32_t i = row.from; i < row.to; ++i) *out++ = bytes[i];
        *out++ = byte_cr;
        *out++ = byte_lf;
    }
    *out = 0;
    return {block, size};
}

void paste_block_rows(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count) {
    // Opened before the rectangle is deleted, so that the deletion and the pasted rows undo
    // together. It also closes on the early returns below, with the rows put so far left in place.
    UndoGroup group(editor.document.history());
    std::int32_t column = caret_column(editor);
    std::int32_t top = editor.selection.caret.line;
    if (has_block(editor)) {
        const BlockBounds bounds = block_bounds(editor);
        // At width 0 the call would delete the character at the column on each line, so it is made
        // only for a rectangle with width.
        if (bounds.left != bounds.right) delete_in_block(editor, false);
        column = bounds.left;
        top = bounds.top;
        end_block(editor);
    }
    clear_selection(editor);
    static const std::uint8_t crlf[] = {byte_cr, byte_lf};
    std::int64_t at = 0;
    for (std::int32_t line = top; at < count; ++line) {
        const auto* lf =
            static_cast<const std::uint8_t*>(std::memchr(bytes + at, byte_lf, static_cast<std::size_t>(count - at)));
        // Without an LF the last row runs to the end of the bytes. For "ab", CR, LF, "c" the count
        // is 5: the first row stops at 3 and ends at 2, the second starts at 4 and stops at 5, and
        // `at` becomes 6, which ends the loop. A final LF therefore starts no extra row.
        const std::int64_t stop = lf != nullptr ? lf - bytes : count;
        std::int64_t row_end = stop;
        if (row_end > at && bytes[row_end - 1] == byte_cr) --row_end;
        const std::int32_t last = editor.document.lines().count() - 1;
        // Lines are taken one at a time, each added when missing, so one CR LF at the end of the
        // last text is enough to make the next.
        if (line > last) {
            const std::int32_t end = line_text_length(editor, last);
            if (!replace_on_line(editor, last, end, end, crlf, 2)) return;
        }
        const std::int32_t width = line_width(editor, line);
        const std::int32_t pad = column > width ? column - width : 0;
        const std::int64_t row_start = at;
        const auto row_length = static_cast<std::int32_t>(row_end - at);
        at = stop + 1;
        // An empty row on a line that already reaches the column changes nothing; on a shorter
        // line it still adds the padding.
        if (pad + row_length == 0) continue;
        auto* buffer = static_cast<std::uint8_t*>(
            allocate_or_report(editor, static_cast<std::size_t>(pad) + static_cast<std::size_t>(row_length) + 1));
        if (buffer == nullptr) return;
        std::memset(buffer, byte_space, static_cast<std::size_t>(pad));
        if (row_length > 0) std::memcpy(buffer + pad, bytes + row_start, static_cast<std::size_t>(row_length));
        const std::int32_t from = offset_of_column(editor, column, line);
        const bool put = replace_on_line(editor, line, from, from, buffer, pad + row_length);
        editor.platform.heap.release(buffer);
        if (!put) return;
    }
    // The row edits ran with notify off, so this closing move asks for the notification.
    move_caret(editor, column, top, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
}

}  // namespace lumaret
