#include "document/undo_records.h"

namespace lumaret {
void free_records(Heap& heap, RecordList& list) {
    for (UndoRecord* record = list.first; record != nullptr;) {
        UndoRecord* next = record->next;
        free_record(heap, record);
        record = next;
    }
    list = RecordList{};
}

void free_record(Heap& heap, UndoRecord* record) {
    heap.release(record->removed_bytes);
    heap.release(record);
}

void free_history(Heap& heap, UndoHistory& history) {
    free_records(heap, history.undo_list);
    free_records(heap, history.redo_list);
    history.saved_mark_present = false;
}

}  // namespace lumaret
