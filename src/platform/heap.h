// Memory the core asks of the system: the process heap for owned buffers and
// one large committed block for a loaded file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace lumaret {

class Heap {
public:
    virtual ~Heap() = default;

    // Returns null when the heap cannot supply the block.
    virtual void* allocate(std::size_t bytes) = 0;
    // Accepts null.
    virtual void release(void* block) = 0;

    // One committed, writable block for a whole file; null with the system's
    // error code on failure. Sized in 64 bits so files over 4 GiB open where
    // memory allows.
    virtual std::uint8_t* commit_block(std::uint64_t bytes, ErrorCode& error) = 0;
    // Accepts null; bytes is the size given to commit_block.
    virtual void release_block(std::uint8_t* block, std::uint64_t bytes) = 0;

    // The machine's physical memory in bytes, 0 when the system cannot tell.
    virtual std::uint64_t physical_memory() { return 0; }
};

}  // namespace lumaret
