/*
 * Keeps the edit history in doubly linked lists whose links lie in the records themselves, so
 * adding and unlinking allocate nothing and whoever takes a record out then holds it.
 */
#include "document/undo_records.h"

namespace lumaret {

void RecordList::push(UndoRecord* record) {
    record->prev = last_;
    record->next = nullptr;
    (last_ != nullptr ? last_->next : first_) = record;
    last_ = record;
}

UndoRecord* RecordList::pop() {
    UndoRecord* record = last_;
    if (record != nullptr) unlink(record);
    return record;
}

void RecordList::unlink(UndoRecord* record) {
    (record->prev != nullptr ? record->prev->next : first_) = record->next;
    (record->next != nullptr ? record->next->prev : last_) = record->prev;
    record->prev = record->next = nullptr;
}

void RecordList::free_all(Heap& heap) {
    for (UndoRecord* record = first_; record != nullptr;) {
        // The link lies inside the record, so it is read before the record is released.
        UndoRecord* next = record->next;
        free_record(heap, record);
        record = next;
    }
    first_ = last_ = nullptr;
}

void free_record(Heap& heap, UndoRecord* record) {
    heap.release(record->removed_bytes);
    heap.release(record);
}

void free_history(Heap& heap, UndoHistory& history) {
    history.undo_list.free_all(heap);
    history.redo_list.free_all(heap);
    // With both lists empty no record can carry the mark, so start_is_saved alone answers for the
    // state.
    history.saved_mark_present = false;
    history.start_is_saved = true;
}

}  // namespace lumaret
