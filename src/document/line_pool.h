// Hands out Line records 2047 to a 64 KiB heap block, so a file of many lines
// costs one allocation per block, not one per line.
#pragma once

#include <cstdint>

#include "document/line.h"
#include "platform/heap.h"

namespace lumaret {

class LinePool {
public:
    static constexpr std::size_t block_bytes = 65536;
    static constexpr int slots_per_block = 2047;

    explicit LinePool(Heap& heap) : heap_(&heap) {}
    ~LinePool() { release_all(); }
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;

    // An uninitialised slot; the caller fills every field. Null when a new
    // block is needed and the heap cannot supply it.
    Line* alloc_line_slot();
    // Frees the line's own buffer and returns the slot to the tail of the free
    // list, so it is handed out again only after every run before it.
    void release_line_slot(Line* line);
    // Frees every block; the lines' own buffers are the caller's.
    void release_all();

    // Writes the first `count` slots in the order they were handed out; valid
    // only while no slot has been released, as in a document being built.
    void list_slots_in_order(Line** out, std::int32_t count) const;

    void swap(LinePool& other);
    int block_count() const { return block_count_; }
    Heap& heap() const { return *heap_; }

private:
    struct Block;
    struct FreeRun;

    Heap* heap_;
    Block* first_block_ = nullptr;
    Block* last_block_ = nullptr;
    FreeRun* free_head_ = nullptr;
    FreeRun* free_tail_ = nullptr;
    int block_count_ = 0;
};

}  // namespace lumaret
