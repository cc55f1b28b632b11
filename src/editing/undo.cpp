#include "editing/undo.h"

#include <algorithm>
#include <new>

#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo_batch.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

RecordedSelection current_selection(const DocumentView& s) {
    const Selection& now = s.selection;
    return {now.anchor, now.caret, now.caret_column, now.start, now.end};
}

// A record of `made` on the heap; null after the out-of-memory box.
UndoRecord* new_record(DocumentView& editor, const UndoRecord& made) {
    void* memory = allocate_or_report(editor, sizeof(UndoRecord));
    if (memory == nullptr) return nullptr;
    return new (memory) UndoRecord(made);
}

// Replaces the bytes a record inserted with the bytes it removed, and returns
// the mirror record that turns it back; null when memory ran out. The removed
// bytes go back where the inserted ones begin, so one replace swaps them; it
// changes nothing when memory runs out, where a delete followed by an insert
// could lose the bytes the delete took.
UndoRecord* reverse(DocumentView& editor, const UndoRecord& record) {
    UndoRecord* mirror = new_record(editor, UndoRecord::mirror_of(record, current_selection(editor)));
    if (mirror == nullptr) return nullptr;
    const BytePos end = advance_bytes(editor, record.insert_pos, record.inserted_length);
    if (!(end == record.insert_pos)) {
        const ByteBlock removed = copy_bytes(editor, record.insert_pos, end);
        if (removed.data == nullptr) {
            free_record(editor.platform.heap, mirror);
            return nullptr;
        }
        mirror->removed_bytes = removed.data;
        mirror->removed_length = static_cast<std::int32_t>(removed.size);
    }
    if (!replace_bytes(editor, record.insert_pos, end, record.removed_bytes, record.removed_length)) {
        free_record(editor.platform.heap, mirror);
        return nullptr;
    }
    return mirror;
}

void finish_step(DocumentView& editor) {
    ensure_caret_visible(editor);
    update_status_position(editor);
}

}  // namespace

bool push_undo_record(DocumentView& editor, std::int32_t inserted_length, UndoCapture capture) {
    UndoRecord* record = new_record(editor, UndoRecord::insertion({}, inserted_length, current_selection(editor)));
    if (record == nullptr) return false;
    if (capture == UndoCapture::selection && has_selection(editor)) {
        const ByteBlock removed = copy_selection(editor);
        if (removed.data == nullptr) {
            free_record(editor.platform.heap, record);
            return false;
        }
        record->removed_bytes = removed.data;
        record->removed_length = static_cast<std::int32_t>(removed.size);
        record->restore_pos = record->insert_pos = editor.selection.start;
    } else {
        record->restore_pos = record->insert_pos = editor.selection.caret;
    }
    append_undo_record(editor, record);
    return true;
}

void UndoGroup::close() {
    UndoRecord* first = before_ != nullptr ? before_->next : list_.first();
    if (first == nullptr) return;
    for (UndoRecord* record = first; record != nullptr; record = record->next) {
        record->group_with_next = record->next != nullptr;
    }
    if (join_previous_ && before_ != nullptr) before_->group_with_next = true;
}

void append_undo_record(DocumentView& editor, UndoRecord* record) {
    editor.document.history().undo_list.push(record);
    editor.document.history().redo_list.free_all(editor.platform.heap);
}

namespace {

// Reverses the newest record of `from`, moving its mirror to `to`; an undo
// also puts back the caret and selection the record found. False, nothing
// changed, when memory ran out.
bool reverse_newest(DocumentView& editor, RecordList& from, RecordList& to, bool undoing) {
    UndoRecord* record = from.last();
    UndoRecord* mirror = reverse(editor, *record);
    if (mirror == nullptr) return false;
    to.push(mirror);
    if (undoing) {
        place_caret_at(editor, record->before.caret, record->before.caret_column);
        forget_search_origin(editor.search);
        editor.selection.anchor = record->before.anchor;
        set_selection_bytes(editor, record->before.start, record->before.end);
    }
    free_record(editor.platform.heap, from.pop());
    return true;
}

enum class Way { undo, redo };
// Whole groups lets a large group go in one pass per line.
enum class Pace { whole_groups, one_record_at_a_time };

// Undoes or redoes the newest group.
void step(DocumentView& editor, Way way, Pace pace) {
    const bool undoing = way == Way::undo;
    const bool whole_groups = pace == Pace::whole_groups;
    UndoHistory& history = editor.document.history();
    RecordList& from = undoing ? history.undo_list : history.redo_list;
    RecordList& to = undoing ? history.redo_list : history.undo_list;
    if (from.empty()) {
        if (undoing) editor.platform.messages.beep();
    } else if (whole_groups && reverse_group_at_once(editor, undoing)) {
        finish_step(editor);
    } else {
        for (bool first_pass = true; !from.empty(); first_pass = false) {
            if (!first_pass) to.last()->group_with_next = true;
            if (!reverse_newest(editor, from, to, undoing)) break;
            if (from.empty() || !from.last()->group_with_next) break;
        }
        finish_step(editor);
    }
    // Undoing past every record reaches the state the history began with,
    // which is saved unless a save marked a record since or the history
    // began unsaved.
    const UndoRecord* newest = history.undo_list.last();
    const bool at_saved_state =
        newest != nullptr ? newest->saved_mark : undoing && !history.saved_mark_present && history.start_is_saved;
    if (at_saved_state) editor.document.set_modified(false);
}

}  // namespace

void undo(DocumentView& editor) { step(editor, Way::undo, Pace::whole_groups); }
void redo(DocumentView& editor) { step(editor, Way::redo, Pace::whole_groups); }
void undo_one_record_at_a_time(DocumentView& editor) { step(editor, Way::undo, Pace::one_record_at_a_time); }
void redo_one_record_at_a_time(DocumentView& editor) { step(editor, Way::redo, Pace::one_record_at_a_time); }

void note_saved_state(DocumentView& editor) {
    UndoHistory& history = editor.document.history();
    if (history.saved_mark_present) {
        for (RecordList* list : {&history.undo_list, &history.redo_list}) {
            for (UndoRecord* record = list->first(); record != nullptr; record = record->next)
                record->saved_mark = false;
        }
    }
    if (!history.undo_list.empty()) {
        history.undo_list.last()->saved_mark = true;
        history.saved_mark_present = true;
    } else {
        history.saved_mark_present = false;
        history.start_is_saved = true;
    }
}

void note_unsaved_start(DocumentView& editor) { editor.document.history().start_is_saved = false; }

}  // namespace lumaret
