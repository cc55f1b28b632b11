/*
 * Both commands ask the word search for a target from the caret: one moves the caret there, the
 * other selects up to it and replaces that with nothing.
 */
#include "editing/word_actions.h"

#include "document/words.h"
#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {

void move_by_word(DocumentView& editor, WordDirection direction, bool extend) {
    const BytePos from = editor.selection.caret;
    const WordMove to = direction == WordDirection::left ? word_left(editor.document.lines(), from)
                                                         : word_right(editor.document.lines(), from);
    move_caret_to_byte(editor, to.pos.offset, to.pos.line,
                       {.reset_anchor = !extend, .forget_search_origin = true, .notify = true});
}

void delete_word_left(DocumentView& editor) {
    // Lives until every return, so the records pushed below share one group.
    UndoGroup group(editor.document.history());
    bool deleted = false;
    if (has_selection(editor)) {
        if (!push_undo_record(editor, 0, UndoCapture::selection) || !delete_selection(editor, false)) return;
        deleted = true;
    }
    const WordMove to = word_left(editor.document.lines(), editor.selection.caret);
    // With no selection and no word to the left, this leaves before any record is pushed; after a
    // deleted selection it carries on regardless.
    if (!to.moved && !deleted) return;
    if (!deleted && !push_undo_record(editor, 0, UndoCapture::selection)) return;
    // The insertion of zero bytes below removes what is selected here.
    set_selection_bytes(editor, editor.selection.caret, to.pos);
    insert_bytes(editor, nullptr, 0,
                 {.record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false});
}

}  // namespace lumaret
