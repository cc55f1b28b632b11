// The records of a document's edit history. Every recorded edit says which
// bytes it removed, how many it inserted and where, and what the caret and
// selection were before it. Records tied by group_with_next undo and redo as
// one step. How they are made and played back is the editing layer's.
#pragma once

#include <cstdint>

#include "document/line.h"
#include "platform/heap.h"

namespace lumaret {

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
void free_record(Heap& heap, UndoRecord* record);
// Frees every record of the list and empties it.
void free_records(Heap& heap, RecordList& list);
// Frees both lists and forgets the saved mark.
void free_history(Heap& heap, UndoHistory& history);

}  // namespace lumaret
