// The process heap and committed virtual memory.
#pragma once

#include "platform/heap.h"

namespace lumaret::win32 {

class Win32Heap : public Heap {
public:
    void* allocate(std::size_t bytes) override;
    void release(void* block) override;
    std::uint8_t* commit_block(std::uint64_t bytes, ErrorCode& error) override;
    void release_block(std::uint8_t* block, std::uint64_t bytes) override;
    std::uint64_t physical_memory() override;

    // Blocks given out and not yet released, so a test can tell that
    // shutdown gave everything back.
    std::int64_t live_blocks() const { return live_; }

private:
    std::int64_t live_ = 0;
};

}  // namespace lumaret::win32
