// The clipboard ring: the texts most recently copied in this editor, oldest
// first, which cycling steps back through. It lives for the process and is
// never saved; a new document leaves it alone.
#pragma once

#include <cstdint>

#include "platform/heap.h"

namespace lumaret {

struct DocumentView;

// One copied text, cut at its first NUL: the clipboard keeps all the bytes,
// the ring only what a NUL-terminated string can hold.
struct ClipRingEntry {
    std::uint8_t* bytes;  // heap, NUL-terminated
    std::int32_t length;  // bytes before the NUL
    ClipRingEntry* next;  // newer
    ClipRingEntry* prev;  // older
    bool block;           // the rows of a column block
};

// Owns its entries and gives them back to the heap when it goes.
class ClipRing {
public:
    explicit ClipRing(Heap& heap) : heap(heap) {}
    ~ClipRing() { clear(); }
    ClipRing(const ClipRing&) = delete;
    ClipRing& operator=(const ClipRing&) = delete;

    // Frees every entry.
    void clear();

    ClipRingEntry* first = nullptr;  // oldest
    ClipRingEntry* last = nullptr;   // newest
    std::int32_t count = 0;
    Heap& heap;
};

// Adds the `size` bytes at `bytes`, up to their first NUL, as the newest
// entry, dropping the oldest ones beyond the setting `clipboard_ring_size`. A
// size below 1 keeps no entry at all. Nothing changes after the out-of-memory
// box.
void add_to_ring(DocumentView& editor, ClipRing& ring, const std::uint8_t* bytes, std::int64_t size,
                 bool block = false);
// Takes an entry out of the ring without freeing it.
void unlink_ring_entry(ClipRing& ring, ClipRingEntry* entry);
// Frees an entry that is no longer in the ring.
void free_ring_entry(ClipRing& ring, ClipRingEntry* entry);
// Moves the newest entry to the oldest end; the count stays.
void turn_ring(ClipRing& ring);

}  // namespace lumaret
