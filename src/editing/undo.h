// Making the edit history's records, and undoing and redoing them. Where
// bytes go is a byte position, not a column: an edit can turn a CR into
// part of a line's terminator or back, and no column lies between a CR and its
// LF.
#pragma once

#include <cstdint>

#include "document/undo_records.h"

namespace lumaret {

class Editor;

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
