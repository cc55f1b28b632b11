#include "editing/mutation.h"

#include "view/document_view.h"
#include "editing/undo.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// The selected bytes, or none.
bool selected_range(const DocumentView& editor, BytePos& from, BytePos& to) {
    if (!has_selection(editor)) return false;
    from = {offset_of_column(editor, editor.selection.start.col, editor.selection.start.line),
            editor.selection.start.line};
    to = {offset_of_column(editor, editor.selection.end.col, editor.selection.end.line), editor.selection.end.line};
    return true;
}

// Moves a search origin for the removal of the bytes from `from` to `to`.
void move_origin_for_removal(SearchState& search, BytePos from, BytePos to) {
    const BytePos origin{search.search_origin_offset, search.search_origin_line};
    if (origin > from && origin <= to) {
        search.search_origin_line = from.line;
        search.search_origin_offset = from.offset;
    } else if (origin.line == to.line && origin.offset > to.offset) {
        search.search_origin_line = from.line;
        search.search_origin_offset = from.offset + (origin.offset - to.offset);
    } else if (origin.line > to.line) {
        search.search_origin_line -= to.line - from.line;
    }
}

// What the editor does before bytes from `from` to `to` are removed: the
// search origin moves with the text or is forgotten, and the caret goes to
// where the bytes are removed with nothing selected. A start column inside a
// tab snaps to the tab, so what follows is inserted where the tab was.
void prepare_caret_for_removal(DocumentView& editor, BytePos from, BytePos to, bool keep_search_origin) {
    if (keep_search_origin && editor.search.has_origin()) move_origin_for_removal(editor.search, from, to);
    hide_caret_for_edit(editor);
    place_caret(editor, column_of_offset(editor, from.offset, from.line), from.line);
    if (!keep_search_origin) forget_search_origin(editor);
    editor.selection.anchor.col = editor.selection.caret.col;
    editor.selection.anchor.line = editor.selection.caret.line;
    clear_selection(editor);
}

// Moves a search origin after `at` for bytes put there that end at `end`.
void move_origin_for_insert(SearchState& search, BytePos at, BytePos end) {
    if (search.search_origin_line == at.line) {
        search.search_origin_line = end.line;
        search.search_origin_offset += end.offset - at.offset;
    } else {
        search.search_origin_line += end.line - at.line;
    }
}

}  // namespace

void hide_caret_for_edit(DocumentView& editor) {
    if (!editor.flags.caret_visible) return;
    editor.flags.caret_visible = false;
    editor.platform.window.invalidate(get_caret_rect(editor));
}

bool next_char_position(const DocumentView& editor, BytePos from, BytePos& next) {
    if (from.offset < line_text_length(editor, from.line)) {
        next = {from.offset + 1, from.line};
        return true;
    }
    if (from.line + 1 < editor.document.lines().count()) {
        next = {0, from.line + 1};
        return true;
    }
    return false;
}

bool delete_selection(DocumentView& editor, bool keep_search_origin) {
    BytePos from;
    BytePos to;
    if (!selected_range(editor, from, to)) return true;
    Document::Replacement removal;
    if (!editor.document.prepare_remove(from, to, removal)) {
        report_out_of_memory(editor);
        return false;
    }
    prepare_caret_for_removal(editor, from, to, keep_search_origin);
    editor.document.replace(removal, editor.settings.tab_size);
    return true;
}

namespace {

// Puts bytes in place of those from `from` to `to`; the caret ends right
// after them. A selection removed (`removes`) moves the caret to its start
// first, even one that covers no whole byte, such as part of a tab.
bool splice(DocumentView& editor, BytePos from, BytePos to, bool removes, const std::uint8_t* bytes, std::int32_t count,
            InsertOptions options) {
    Document::Replacement replacement;
    if (!editor.document.prepare_replace(from, to, bytes, count, replacement)) {
        report_out_of_memory(editor);
        return false;
    }
    if (options.record_undo && !push_undo_record(editor, count, UndoCapture::selection)) return false;

    const bool origin_moves = options.keep_search_origin && editor.search.has_origin() &&
                              from < BytePos{editor.search.search_origin_offset, editor.search.search_origin_line};
    if (removes) prepare_caret_for_removal(editor, from, to, options.keep_search_origin);
    hide_caret_for_edit(editor);
    editor.selection.anchor.col = editor.selection.caret.col;
    editor.selection.anchor.line = from.line;
    const BytePos end = editor.document.replace(replacement, editor.settings.tab_size);
    if (origin_moves) move_origin_for_insert(editor.search, from, end);
    move_caret(editor, column_of_offset(editor, end.offset, end.line), end.line,
               {.reset_anchor = !options.select_inserted,
                .forget_search_origin = !options.keep_search_origin,
                .notify = options.notify});
    editor.document.set_modified(true);
    return true;
}

}  // namespace

bool insert_bytes(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count, InsertOptions options) {
    BytePos from;
    BytePos to;
    const bool removes = selected_range(editor, from, to);
    if (!removes)
        from = to = {offset_of_column(editor, editor.selection.caret.col, editor.selection.caret.line),
                     editor.selection.caret.line};
    return splice(editor, from, to, removes, bytes, count, options);
}

bool replace_bytes(DocumentView& editor, BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count) {
    return splice(editor, from, to, !(from == to), bytes, count,
                  {.record_undo = false, .select_inserted = false, .notify = false, .keep_search_origin = false});
}

}  // namespace lumaret
