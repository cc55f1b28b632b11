/*
 * Keeps copied texts in a doubly linked list from oldest to newest, each entry holding its own
 * copy of the bytes. Linking and unlinking adjust the neighbours, the two ends and the count
 * together, so the other functions change the list only through them. An entry must be unlinked
 * before it is freed, because freeing leaves the list untouched.
 */
#include "editing/clip_ring.h"

#include <cstring>
#include <limits>
#include <new>

#include "view/document_view.h"
#include "view/memory.h"

namespace lumaret {
namespace {

void insert_before(ClipRing& ring, ClipRingEntry* entry, ClipRingEntry* before) {
    // A null `before` appends at the newest end. Its old prev link is read before it is
    // overwritten below.
    entry->next = before;
    entry->prev = before != nullptr ? before->prev : ring.last;
    (entry->prev != nullptr ? entry->prev->next : ring.first) = entry;
    (before != nullptr ? before->prev : ring.last) = entry;
    ++ring.count;
}

ClipRingEntry* new_entry(DocumentView& editor, const std::uint8_t* bytes, std::int32_t length) {
    void* block = allocate_or_report(editor, sizeof(ClipRingEntry));
    if (block == nullptr) return nullptr;
    auto* copy = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(length) + 1));
    if (copy == nullptr) {
        // The entry's block has no owner yet, so it is given back here when the copy fails.
        editor.platform.heap.release(block);
        return nullptr;
    }
    if (length > 0) std::memcpy(copy, bytes, static_cast<std::size_t>(length));
    copy[length] = 0;
    return new (block) ClipRingEntry{copy, length, nullptr, nullptr, false};
}

}  // namespace

void ClipRing::clear() {
    while (first != nullptr) {
        ClipRingEntry* entry = first;
        // Unlinking moves `first` on to the next entry, which is what ends the loop.
        unlink_ring_entry(*this, entry);
        free_ring_entry(*this, entry);
    }
}

void add_to_ring(DocumentView& editor, ClipRing& ring, const std::uint8_t* bytes, std::int64_t size, bool block) {
    const std::int32_t keep = editor.settings.clipboard_ring_size;
    const void* nul = size > 0 ? std::memchr(bytes, 0, static_cast<std::size_t>(size)) : nullptr;
    const std::int64_t length = nul != nullptr ? static_cast<const std::uint8_t*>(nul) - bytes : size;
    // Longer than an entry can count is no text the ring could give back.
    if (length > std::numeric_limits<std::int32_t>::max()) return;

    ClipRingEntry* entry = nullptr;
    if (keep >= 1) {
        // Made before anything is dropped, so a failed allocation leaves the ring as it was.
        entry = new_entry(editor, bytes, static_cast<std::int32_t>(length));
        if (entry == nullptr) return;
        entry->block = block;
    }
    // A loop rather than one drop, so that a ring kept under a larger size
    // still ends within the current one.
    const std::int32_t room = keep >= 1 ? keep - 1 : 0;
    // Leaves a place for the new entry: with a setting of 3 and 5 entries held, three go and the
    // new one makes 3. With a setting below 1 the ring is emptied.
    while (ring.count > room) {
        ClipRingEntry* oldest = ring.first;
        unlink_ring_entry(ring, oldest);
        free_ring_entry(ring, oldest);
    }
    if (entry != nullptr) insert_before(ring, entry, nullptr);
}

void unlink_ring_entry(ClipRing& ring, ClipRingEntry* entry) {
    (entry->prev != nullptr ? entry->prev->next : ring.first) = entry->next;
    (entry->next != nullptr ? entry->next->prev : ring.last) = entry->prev;
    entry->next = entry->prev = nullptr;
    --ring.count;
}

void free_ring_entry(ClipRing& ring, ClipRingEntry* entry) {
    ring.heap.release(entry->bytes);
    entry->~ClipRingEntry();
    ring.heap.release(entry);
}

void turn_ring(ClipRing& ring) {
    ClipRingEntry* newest = ring.last;
    if (newest == nullptr || newest == ring.first) return;
    unlink_ring_entry(ring, newest);
    // ring.first is still the oldest entry here, as at least two were linked. A, B, C becomes C,
    // A, B, so the next turn finds B as the newest.
    insert_before(ring, newest, ring.first);
}

}  // namespace lumaret
