#include "editing/mutation.h"

#include "editing/undo.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// The caret goes to where the bytes from `from` on are removed, with nothing
// selected, before they go; a start inside a tab has snapped to the tab, so
// what follows is inserted where the tab was. The search origin follows the
// text by itself.
void prepare_caret_for_removal(DocumentView& editor, BytePos from, bool keep_search_origin) {
    hide_caret_for_edit(editor);
    const BytePos at = within_text(editor, from);
    place_caret_at(editor, at, column_of_offset(editor, at.offset, at.line));
    if (!keep_search_origin) forget_search_origin(editor.search);
    editor.selection.anchor = editor.selection.caret;
    clear_selection(editor);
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
    if (!has_selection(editor)) return true;
    const BytePos from = editor.selection.start;
    const BytePos to = editor.selection.end;
    Document::Replacement removal;
    if (!editor.document.prepare_remove(from, to, removal)) {
        report_out_of_memory(editor);
        return false;
    }
    prepare_caret_for_removal(editor, from, keep_search_origin);
    editor.document.replace(removal);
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

    if (removes) prepare_caret_for_removal(editor, from, options.keep_search_origin);
    hide_caret_for_edit(editor);
    editor.selection.anchor = within_text(editor, from);
    const BytePos end = editor.document.replace(replacement);
    move_caret_to_byte(editor, end.offset, end.line,
                       {.reset_anchor = !options.select_inserted,
                        .forget_search_origin = !options.keep_search_origin,
                        .notify = options.notify});
    editor.document.set_modified(true);
    return true;
}

}  // namespace

bool insert_bytes(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count, InsertOptions options) {
    const bool removes = has_selection(editor);
    const BytePos from = removes ? editor.selection.start : editor.selection.caret;
    const BytePos to = removes ? editor.selection.end : from;
    return splice(editor, from, to, removes, bytes, count, options);
}

bool replace_bytes(DocumentView& editor, BytePos from, BytePos to, const std::uint8_t* bytes, std::int32_t count) {
    return splice(editor, from, to, !(from == to), bytes, count,
                  {.record_undo = false, .select_inserted = false, .notify = false, .keep_search_origin = false});
}

}  // namespace lumaret
