// Making the edit history's records, and undoing and redoing them. Where
// bytes go is a byte position, not a column: an edit can turn a CR into
// part of a line's terminator or back, and no column lies between a CR and its
// LF.
#pragma once

#include <cstdint>

#include "document/undo_records.h"

namespace lumaret {

struct DocumentView;

// Whether a record holds the selected bytes the coming edit removes.
enum class UndoCapture { nothing, selection };

// Appends a record of the coming edit and discards the redo list. With a
// selection and UndoCapture::selection, the record holds the selected bytes.
// A record with no inserted bytes that captures nothing is a grouping record:
// undoing it only puts back the caret and selection. False after the
// out-of-memory box, nothing changed.
bool push_undo_record(DocumentView& editor, std::int32_t inserted_length, UndoCapture capture);

// Brackets the records of one step: the records appended while the group is
// open undo and redo together. Closing ties each to the next and leaves the
// newest untied, so a step that failed part way keeps what it made as one
// step of its own. Groups may nest.
class UndoGroup {
public:
    explicit UndoGroup(UndoHistory& history) : list_(history.undo_list), before_(list_.last()) {}
    ~UndoGroup() { close(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    // Makes the step before the group one with it, when the group appends
    // anything: a run of typing, or cycling the clipboard ring.
    void join_previous_step() { join_previous_ = true; }
    void close();

private:
    RecordList& list_;
    UndoRecord* before_;  // the newest record when the group opened
    bool join_previous_ = false;
};

// Appends a record the caller took from the heap and filled (its bytes too)
// and discards the redo list, as push_undo_record does.
void append_undo_record(DocumentView& editor, UndoRecord* record);

// Undoes the newest group of edits; beeps when there is none.
void undo(DocumentView& editor);
// Redoes the group undone last; silent when there is none.
void redo(DocumentView& editor);
// The same, always one record at a time: what the one-pass way for large
// groups must agree with.
void undo_one_record_at_a_time(DocumentView& editor);
void redo_one_record_at_a_time(DocumentView& editor);
// Marks the current point of the history as the saved state.
void note_saved_state(DocumentView& editor);
// The history begins here with bytes no file holds, as a recovered
// document's: undoing back to here leaves it modified.
void note_unsaved_start(DocumentView& editor);

}  // namespace lumaret
