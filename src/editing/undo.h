// The edit history: every recorded edit says which bytes it removed, how many
// it inserted and where, and what the caret and selection were before it.
// Where bytes go is a byte position, not a column: an edit can turn a CR into
// part of a line's terminator or back, and no column lies between a CR and its
// LF.
// Records tied by group_with_next undo and redo as one step.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

class Editor;

struct UndoRecord {
    std::uint8_t* removed_bytes;  // heap copy, NUL-terminated; null when none were removed
    std::int32_t removed_length;
    BytePos restore_pos;  // where removed_bytes go back on undo
    TextPos anchor_before;
    TextPos caret_before;  // as stored, not snapped
    TextPos sel_start_before;
    TextPos sel_end_before;
    std::int32_t inserted_length;
    BytePos insert_pos;    // where the inserted bytes begin
    bool group_with_next;  // undone and redone together with the record after it
    bool typing;           // made by typing a character
    bool ring_paste;       // made by cycling the clipboard ring
    bool saved_mark;       // the document was saved right after this record
    UndoRecord* prev;
    UndoRecord* next;
};

// Redo records have the same shape; typing and ring_paste stay clear.
using RedoRecord = UndoRecord;

struct RecordList {
    UndoRecord* first = nullptr;  // oldest
    UndoRecord* last = nullptr;   // newest
    bool empty() const { return last == nullptr; }
};

struct UndoHistory {
    RecordList undo_list;
    RecordList redo_list;
    std::int32_t last_typing_col = 0;  // the caret right after the last typed character
    std::int32_t last_typing_line = 0;
    bool saved_mark_present = false;  // some record of either list carries saved_mark
};

// Gives a record and the bytes it holds back to the heap.
void free_record(Editor& editor, UndoRecord* record);

// Whether a record is undone and redone in one step with the record after it.
enum class UndoGrouping { alone, with_next };
// Whether a record holds the selected bytes the coming edit removes.
enum class UndoCapture { nothing, selection };

// Appends a record of the coming edit and discards the redo list. With a
// selection and UndoCapture::selection, the record holds the selected bytes.
// A record with no inserted bytes that captures nothing is a grouping record:
// undoing it only puts back the caret and selection. False after the
// out-of-memory box, nothing changed.
bool push_undo_record(Editor& editor, std::int32_t inserted_length, UndoGrouping grouping, UndoCapture capture);

// Appends a record the caller took from the heap and filled (its bytes too)
// and discards the redo list, as push_undo_record does.
void append_undo_record(Editor& editor, UndoRecord* record);

// Undoes the newest group of edits; beeps when there is none.
void undo(Editor& editor);
// Redoes the group undone last; silent when there is none.
void redo(Editor& editor);
// The same, always one record at a time: what the one-pass way for large
// groups must agree with.
void undo_one_record_at_a_time(Editor& editor);
void redo_one_record_at_a_time(Editor& editor);
// Marks the current point of the history as the saved state.
void note_saved_state(Editor& editor);
// Frees both lists.
void clear_history(Editor& editor);

}  // namespace lumaret
