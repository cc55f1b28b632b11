#include "editing/word_actions.h"

#include "document/words.h"
#include "editing/edit_session.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {

void move_by_word(EditSession& editor, WordDirection direction, bool extend) {
    const BytePos from{caret_offset(editor), editor.state.caret_line};
    const WordMove to =
        direction == WordDirection::left ? word_left(editor.state.lines(), from) : word_right(editor.state.lines(), from);
    move_caret_to_byte(editor, to.pos.offset, to.pos.line,
                       {.reset_anchor = !extend, .forget_search_origin = true, .notify = true});
}

void delete_word_left(EditSession& editor) {
    UndoGroup group(editor.state.history);
    bool deleted = false;
    if (has_selection(editor)) {
        if (!push_undo_record(editor, 0, UndoCapture::selection) || !delete_selection(editor, false)) return;
        deleted = true;
    }
    const WordMove to = word_left(editor.state.lines(), {caret_offset(editor), editor.state.caret_line});
    if (!to.moved && !deleted) return;
    if (!deleted && !push_undo_record(editor, 0, UndoCapture::selection)) return;
    set_selection(editor, caret_char_column(editor), editor.state.caret_line,
                  column_of_offset(editor, to.pos.offset, to.pos.line), to.pos.line);
    insert_bytes(editor, nullptr, 0,
                 {.record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false});
}

}  // namespace lumaret
