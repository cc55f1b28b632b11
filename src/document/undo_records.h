// The records of a document's edit history. Every recorded edit says which
// bytes it removed, how many it inserted and where, and what the caret and
// selection were before it. Records tied by group_with_next undo and redo as
// one step. How they are made and played back is the editing layer's.
#pragma once

#include <cstdint>

#include "document/line.h"
#include "platform/heap.h"

namespace lumaret {

// The caret and selection an edit found, which undoing it puts back.
struct RecordedSelection {
    BytePos anchor;
    BytePos caret;
    std::int32_t caret_column;  // the column the caret was put at, or -1 for that of its byte
    BytePos start;
    BytePos end;
};

struct UndoRecord {
    std::uint8_t* removed_bytes;  // heap copy, NUL-terminated; null when none were removed
    std::int32_t removed_length;
    BytePos restore_pos;       // where removed_bytes go back on undo
    RecordedSelection before;  // the caret and selection the edit found
    std::int32_t inserted_length;
    BytePos insert_pos;    // where the inserted bytes begin
    bool group_with_next;  // undone and redone together with the record after it
    bool typing;           // made by typing a character
    bool ring_paste;       // made by cycling the clipboard ring
    bool saved_mark;       // the document was saved right after this record
    UndoRecord* prev;
    UndoRecord* next;

    // A record of `inserted_length` bytes put at `at` in place of none, made
    // with the caret and selection `before`; its removed bytes are the
    // caller's to add.
    static UndoRecord insertion(BytePos at, std::int32_t inserted_length, const RecordedSelection& before) {
        return UndoRecord{nullptr, 0, at, before, inserted_length, at, false, false, false, false, nullptr, nullptr};
    }
    // The record that turns `record` back once it is reversed: it inserts
    // what `record` removed, where `record` had put its bytes, and keeps its
    // saved mark.
    static UndoRecord mirror_of(const UndoRecord& record, const RecordedSelection& before) {
        UndoRecord mirror = insertion(record.restore_pos, record.removed_length, before);
        mirror.restore_pos = record.insert_pos;
        mirror.saved_mark = record.saved_mark;
        return mirror;
    }
};

// Redo records have the same shape; typing and ring_paste stay clear.
using RedoRecord = UndoRecord;

// A list of records, oldest first. Only these calls link and unlink them.
class RecordList {
public:
    bool empty() const { return last_ == nullptr; }
    UndoRecord* first() const { return first_; }  // oldest
    UndoRecord* last() const { return last_; }    // newest

    // Appends a record as the newest.
    void push(UndoRecord* record);
    // Unlinks the newest record and returns it; null when the list is empty.
    UndoRecord* pop();
    // Unlinks a record of the list.
    void unlink(UndoRecord* record);
    // Frees every record and empties the list.
    void free_all(Heap& heap);

private:
    UndoRecord* first_ = nullptr;
    UndoRecord* last_ = nullptr;
};

struct UndoHistory {
    RecordList undo_list;
    RecordList redo_list;
    BytePos last_typing;              // the caret right after the last typed character
    bool saved_mark_present = false;  // some record of either list carries saved_mark
    // Without a saved mark, whether the state before the oldest record is
    // the file's as last saved: not for a recovered document until it is
    // saved, as its bytes are the journal's.
    bool start_is_saved = true;
};

// Gives a record and the bytes it holds back to the heap.
void free_record(Heap& heap, UndoRecord* record);
// Frees both lists and forgets the saved mark.
void free_history(Heap& heap, UndoHistory& history);

}  // namespace lumaret
