/*
 * Each command here reads the selection or caret, works out new text or a line range, and passes
 * it to a shared edit routine. Case change, integer step, date insertion and the last stage of
 * line deletion go through insert_bytes, which pushes the undo record, replaces the selection and
 * places the caret. Changing the indent instead hands whole lines to indent_lines_at_once and then
 * rebuilds the selection itself.
 */
#include "editing/transforms.h"

#include "common/utf8.h"
#include "view/document_view.h"
#include "editing/indent_lines.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr InsertOptions keep_selected{
    .record_undo = true, .select_inserted = true, .notify = true, .keep_search_origin = false};
constexpr InsertOptions plain_edit{
    .record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false};
// Time and date texts are cut where a fixed buffer of this size would end.
constexpr std::size_t max_formatted_bytes = 1040;

bool starts_with_tab(const DocumentView& editor, std::int32_t line) {
    const LineBytes l = editor.document.lines().bytes(line);
    return l.length > 0 && l[0] == byte_tab;
}

}  // namespace

void make_case(DocumentView& editor, CaseChange change) {
    const ByteBlock text = copy_selection(editor);
    if (text.data == nullptr) return;
    change_case(text.data, text.size, change);
    insert_bytes(editor, text.data, static_cast<std::int32_t>(text.size), keep_selected);
    editor.platform.heap.release(text.data);
}

void step_selected_integer(DocumentView& editor, IntegerStep step) {
    const ByteBlock text = copy_selection(editor);
    if (text.data == nullptr) return;
    const DecimalBytes result = stepped_integer_text(text.data, text.size, step);
    // The stepped text is held in `result`, so the copy can go back to the heap before the insert.
    editor.platform.heap.release(text.data);
    insert_bytes(editor, result.bytes.data(), result.size, keep_selected);
}

void change_line_indent(DocumentView& editor, bool outdent) {
    const bool selection = has_selection(editor);
    const std::int32_t first = selection ? editor.selection.start.line : editor.selection.caret.line;
    std::int32_t last = selection ? editor.selection.end.line : editor.selection.caret.line;
    if (selection && editor.selection.end.offset == 0 && last > first) --last;
    const std::int32_t caret_line = editor.selection.caret.line;
    const std::int32_t anchor_line = editor.selection.anchor.line;
    std::int32_t caret = editor.selection.caret.offset;
    std::int32_t anchor = editor.selection.anchor.offset;

    const auto loses_tab = [&](std::int32_t line) {
        return line >= first && line <= last && starts_with_tab(editor, line);
    };
    // Offsets are adjusted before the lines change, because loses_tab must still see the old
    // leading tabs. An offset of 3 becomes 2, while 0 stays 0.
    if (outdent) {
        bool any = false;
        for (std::int32_t line = first; line <= last && !any; ++line) any = starts_with_tab(editor, line);
        if (!any) return;
        if (loses_tab(caret_line) && caret > 0) --caret;
        if (loses_tab(anchor_line) && anchor > 0) --anchor;
    } else {
        // An end at offset 0 stays before the new tab, so the selection takes the tab in. No line
        // check is needed: an end on the line left out is at offset 0 anyway.
        if (caret > 0) ++caret;
        if (anchor > 0) ++anchor;
    }
    if (!indent_lines_at_once(editor, first, last, outdent, selection)) return;
    // The anchor goes first, since this move resets it; the second move leaves it there and so
    // spans the selection again.
    move_caret_to_byte(editor, anchor, anchor_line,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = false});
    move_caret_to_byte(editor, caret, caret_line,
                       {.reset_anchor = false, .forget_search_origin = true, .notify = true});
}

void delete_line(DocumentView& editor) {
    if (!has_selection(editor) && editor.selection.caret.line == editor.document.lines().count() - 1 &&
        editor.document.lines().length(editor.selection.caret.line) == 0)
        return;
    UndoGroup group(editor.document.history());
    // delete_selection records nothing itself, so its bytes are captured here first. Without a
    // selection this record only keeps the caret for undo.
    if (!push_undo_record(editor, 0, UndoCapture::selection)) return;
    if (!delete_selection(editor, false)) return;
    set_selection(editor, {0, editor.selection.caret.line}, {0, editor.selection.caret.line + 1});
    // Inserting no bytes removes the selected line and pushes the group's second record.
    insert_bytes(editor, nullptr, 0, plain_edit);
}

void insert_time_and_date(DocumentView& editor) {
    const std::optional<TimeAndDate> now = editor.platform.clock.local_time_and_date();
    if (!now) return;
    std::string time = wide_to_utf8(now->time);
    std::string date = wide_to_utf8(now->date);
    // Taking the minimum keeps resize from padding a shorter text with zero bytes.
    time.resize(std::min(time.size(), max_formatted_bytes));
    date.resize(std::min(date.size(), max_formatted_bytes));
    const std::string text = time + " " + date;
    insert_bytes(editor, reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()),
                 plain_edit);
}

}  // namespace lumaret
