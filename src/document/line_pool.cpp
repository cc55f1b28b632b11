/*
 * Serves slots from a queue of free runs whose headers are stored in the free slots themselves, so
 * tracking them takes no memory of its own. Allocation cuts from the head and release appends at
 * the tail. A new block is requested only when the queue is empty, and blocks stay chained in
 * order of creation until release_all.
 */
#include "document/line_pool.h"

#include <new>
#include <utility>

namespace lumaret {

struct LinePool::Block {
    Block* next;
    Line slots[slots_per_block];
};
// The 8-byte link and 2047 slots of 32 bytes make 65512 bytes, within the 65536 of a block.
static_assert(sizeof(Line) == 32);

// Written over the first slot of a stretch of consecutive free slots.
struct LinePool::FreeRun {
    std::int32_t count;
    FreeRun* next;
};

Line* LinePool::alloc_line_slot() {
    static_assert(sizeof(Block) <= block_bytes);
    static_assert(sizeof(FreeRun) <= sizeof(Line));
    if (free_head_ != nullptr) {
        FreeRun* run = free_head_;
        Line* slot = reinterpret_cast<Line*>(run);
        if (run->count > 1) {
            // The header moves up one slot: a run of 5 yields its first slot and leaves a run of 4
            // starting at the next.
            auto* rest = reinterpret_cast<FreeRun*>(slot + 1);
            rest->count = run->count - 1;
            rest->next = run->next;
            free_head_ = rest;
            if (free_tail_ == run) free_tail_ = rest;
        } else {
            free_head_ = run->next;
            if (free_head_ == nullptr) free_tail_ = nullptr;
        }
        return slot;
    }
    auto* block = static_cast<Block*>(heap_->allocate(block_bytes));
    if (block == nullptr) return nullptr;
    block->next = nullptr;
    if (last_block_ != nullptr) {
        last_block_->next = block;
    } else {
        first_block_ = block;
    }
    last_block_ = block;
    ++block_count_;
    // The queue is empty here, so the 2046 slots left after the first become all of it.
    auto* run = reinterpret_cast<FreeRun*>(&block->slots[1]);
    run->count = slots_per_block - 1;
    run->next = nullptr;
    free_head_ = free_tail_ = run;
    return &block->slots[0];
}

void LinePool::release_line_slot(Line* line) {
    // Must come before the run header is written, which overwrites the line's fields.
    heap_->release(line->own_buffer);
    auto* run = reinterpret_cast<FreeRun*>(line);
    run->count = 1;
    run->next = nullptr;
    if (free_tail_ != nullptr) {
        free_tail_->next = run;
    } else {
        free_head_ = run;
    }
    free_tail_ = run;
}

void LinePool::release_all() {
    for (Block* block = first_block_; block != nullptr;) {
        Block* next = block->next;
        heap_->release(block);
        block = next;
    }
    first_block_ = last_block_ = nullptr;
    free_head_ = free_tail_ = nullptr;
    block_count_ = 0;
}

// For 5000 lines this takes 2047, 2047 and 906 slots from three blocks.
void LinePool::list_slots_in_order(Line** out, std::int32_t count) const {
    for (const Block* block = first_block_; block != nullptr && count > 0; block = block->next) {
        const int n = count < slots_per_block ? count : slots_per_block;
        for (int i = 0; i < n; ++i) out[i] = const_cast<Line*>(&block->slots[i]);
        out += n;
        count -= n;
    }
}

void LinePool::swap(LinePool& other) {
    // The heap goes along, since blocks must return to the heap that supplied them.
    std::swap(heap_, other.heap_);
    std::swap(first_block_, other.first_block_);
    std::swap(last_block_, other.last_block_);
    std::swap(free_head_, other.free_head_);
    std::swap(free_tail_, other.free_tail_);
    std::swap(block_count_, other.block_count_);
}

}  // namespace lumaret
