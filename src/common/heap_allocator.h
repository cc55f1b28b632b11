// Standard containers on the heap port, so that they run out of memory where
// every other block does, tests' failing heaps included.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/heap.h"

namespace lumaret {

// A container can only say "no memory" by throwing, so this one throws
// std::bad_alloc when the heap gives null; try_allocate turns that back into
// the false every other allocation of the program returns.
template <typename T>
class HeapAllocator {
public:
    using value_type = T;

    explicit HeapAllocator(Heap& heap) noexcept : heap_(&heap) {}
    template <typename U>
    HeapAllocator(const HeapAllocator<U>& other) noexcept : heap_(other.heap()) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        void* block = heap_->allocate(count * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { heap_->release(block); }

    Heap* heap() const noexcept { return heap_; }

    template <typename U>
    friend bool operator==(const HeapAllocator& a, const HeapAllocator<U>& b) noexcept {
        return a.heap_ == b.heap();
    }

private:
    Heap* heap_;
};

template <typename T>
using HeapVector = std::vector<T, HeapAllocator<T>>;

// Runs `grow`, which grows containers on the heap, before anything it
// prepares for has changed; false when memory ran out (a container asked for
// more than it can hold counts too). The standard containers leave a failed
// push_back, insert or reserve as they were before it.
template <typename Grow>
bool try_allocate(Grow&& grow) noexcept {
    try {
        grow();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace lumaret
