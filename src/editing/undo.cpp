#include "editing/undo.h"

#include <algorithm>
#include <new>

#include "editing/edit_session.h"
#include "editing/mutation.h"
#include "editing/undo_batch.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

void append(RecordList& list, UndoRecord* record) {
    record->prev = list.last;
    record->next = nullptr;
    if (list.last != nullptr) {
        list.last->next = record;
    } else {
        list.first = record;
    }
    list.last = record;
}

void unlink(RecordList& list, UndoRecord* record) {
    (record->prev != nullptr ? record->prev->next : list.first) = record->next;
    (record->next != nullptr ? record->next->prev : list.last) = record->prev;
}

// A record holding the current caret, anchor and selection.
UndoRecord* new_record(EditSession& editor) {
    void* memory = allocate_or_report(editor, sizeof(UndoRecord));
    if (memory == nullptr) return nullptr;
    const EditorState& s = editor.state;
    return new (memory) UndoRecord{nullptr,     0,
                                   {},          {s.sel_anchor_col, s.sel_anchor_line},
                                   s.caret(),   s.sel_start(),
                                   s.sel_end(), 0,
                                   {},          false,
                                   false,       false,
                                   false,       nullptr,
                                   nullptr};
}

// Replaces the bytes a record inserted with the bytes it removed, and returns
// the mirror record that turns it back; null when memory ran out. The removed
// bytes go back where the inserted ones begin, so one replace swaps them; it
// changes nothing when memory runs out, where a delete followed by an insert
// could lose the bytes the delete took.
UndoRecord* reverse(EditSession& editor, const UndoRecord& record) {
    UndoRecord* mirror = new_record(editor);
    if (mirror == nullptr) return nullptr;
    const BytePos end = advance_bytes(editor, record.insert_pos, record.inserted_length);
    mirror->inserted_length = record.removed_length;
    mirror->insert_pos = record.restore_pos;
    mirror->restore_pos = record.insert_pos;
    if (!(end == record.insert_pos)) {
        const ByteBlock removed = copy_bytes(editor, record.insert_pos, end);
        if (removed.data == nullptr) {
            free_record(editor.platform.heap, mirror);
            return nullptr;
        }
        mirror->removed_bytes = removed.data;
        mirror->removed_length = static_cast<std::int32_t>(removed.size);
    }
    mirror->saved_mark = record.saved_mark;
    if (!replace_bytes(editor, record.insert_pos, end, record.removed_bytes, record.removed_length)) {
        free_record(editor.platform.heap, mirror);
        return nullptr;
    }
    return mirror;
}

void finish_step(EditSession& editor) {
    ensure_caret_visible(editor);
    update_status_position(editor);
}

void clear_modified(EditSession& editor) {
    if (!editor.state.modified) return;
    editor.state.modified = false;
    editor.state.observer->modified_changed();
}

}  // namespace

bool push_undo_record(EditSession& editor, std::int32_t inserted_length, UndoCapture capture) {
    UndoRecord* record = new_record(editor);
    if (record == nullptr) return false;
    if (capture == UndoCapture::selection && has_selection(editor)) {
        const ByteBlock removed = copy_selection(editor);
        if (removed.data == nullptr) {
            free_record(editor.platform.heap, record);
            return false;
        }
        record->removed_bytes = removed.data;
        record->removed_length = static_cast<std::int32_t>(removed.size);
        // A selection may start inside a tab, which it then takes in whole;
        // the bytes go back where that tab begins.
        const TextPos start = editor.state.sel_start();
        record->restore_pos = record->insert_pos = {offset_of_column(editor, start.col, start.line), start.line};
    } else {
        record->restore_pos = record->insert_pos = {caret_offset(editor), editor.state.caret_line};
    }
    record->inserted_length = inserted_length;
    append(editor.state.history.undo_list, record);
    free_records(editor.platform.heap, editor.state.history.redo_list);
    return true;
}

void UndoGroup::close() {
    UndoRecord* first = before_ != nullptr ? before_->next : list_.first;
    if (first == nullptr) return;
    for (UndoRecord* record = first; record != nullptr; record = record->next) {
        record->group_with_next = record->next != nullptr;
    }
    if (join_previous_ && before_ != nullptr) before_->group_with_next = true;
}

void append_undo_record(EditSession& editor, UndoRecord* record) {
    append(editor.state.history.undo_list, record);
    free_records(editor.platform.heap, editor.state.history.redo_list);
}

namespace {

// whole_groups lets a large group go in one pass per line.
void undo_steps(EditSession& editor, bool whole_groups) {
    UndoHistory& history = editor.state.history;
    if (history.undo_list.empty()) {
        editor.platform.messages.beep();
    } else if (whole_groups && reverse_group_at_once(editor, true)) {
        finish_step(editor);
    } else {
        bool first_pass = true;
        while (UndoRecord* record = history.undo_list.last) {
            if (!first_pass) history.redo_list.last->group_with_next = true;
            UndoRecord* mirror = reverse(editor, *record);
            if (mirror == nullptr) break;
            append(history.redo_list, mirror);
            EditorState& s = editor.state;
            place_caret(editor, record->caret_before.col,
                        std::clamp(record->caret_before.line, 0, s.lines.count() - 1));
            forget_search_origin(editor);
            s.sel_anchor_col = record->anchor_before.col;
            s.sel_anchor_line = record->anchor_before.line;
            set_selection(editor, record->sel_start_before.col, record->sel_start_before.line,
                          record->sel_end_before.col, record->sel_end_before.line);
            unlink(history.undo_list, record);
            free_record(editor.platform.heap, record);
            first_pass = false;
            if (history.undo_list.empty() || !history.undo_list.last->group_with_next) break;
        }
        finish_step(editor);
    }
    const UndoRecord* newest = history.undo_list.last;
    if (newest != nullptr ? newest->saved_mark : !history.saved_mark_present) clear_modified(editor);
}

void redo_steps(EditSession& editor, bool whole_groups) {
    UndoHistory& history = editor.state.history;
    if (whole_groups && !history.redo_list.empty() && reverse_group_at_once(editor, false)) {
        finish_step(editor);
    } else if (!history.redo_list.empty()) {
        bool first_pass = true;
        while (RedoRecord* record = history.redo_list.last) {
            if (!first_pass) history.undo_list.last->group_with_next = true;
            UndoRecord* mirror = reverse(editor, *record);
            if (mirror == nullptr) break;
            append(history.undo_list, mirror);
            unlink(history.redo_list, record);
            free_record(editor.platform.heap, record);
            first_pass = false;
            if (history.redo_list.empty() || !history.redo_list.last->group_with_next) break;
        }
        finish_step(editor);
    }
    const UndoRecord* newest = history.undo_list.last;
    if (newest != nullptr && newest->saved_mark) clear_modified(editor);
}

}  // namespace

void undo(EditSession& editor) { undo_steps(editor, true); }
void redo(EditSession& editor) { redo_steps(editor, true); }
void undo_one_record_at_a_time(EditSession& editor) { undo_steps(editor, false); }
void redo_one_record_at_a_time(EditSession& editor) { redo_steps(editor, false); }

void note_saved_state(EditSession& editor) {
    UndoHistory& history = editor.state.history;
    if (history.saved_mark_present) {
        for (RecordList* list : {&history.undo_list, &history.redo_list}) {
            for (UndoRecord* record = list->first; record != nullptr; record = record->next) record->saved_mark = false;
        }
    }
    if (!history.undo_list.empty()) {
        history.undo_list.last->saved_mark = true;
        history.saved_mark_present = true;
    } else {
        history.saved_mark_present = false;
    }
}

}  // namespace lumaret
