/*
 * Hands out blocks from the process heap and page ranges from VirtualAlloc, counting both in
 * live_. The count rises only when an allocation succeeds and falls only for a non-null block, so
 * each block must go back once, through the release method that matches its origin.
 */
#include "platform/win32/win32_heap.h"

#include <windows.h>

namespace lumaret::win32 {

void* Win32Heap::allocate(std::size_t bytes) {
    void* block = HeapAlloc(GetProcessHeap(), 0, bytes);
    if (block != nullptr) ++live_;
    return block;
}

void Win32Heap::release(void* block) {
    if (block == nullptr) return;
    HeapFree(GetProcessHeap(), 0, block);
    --live_;
}

std::uint8_t* Win32Heap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    void* block = VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    error = block != nullptr ? ERROR_SUCCESS : GetLastError();
    if (block != nullptr) ++live_;
    return static_cast<std::uint8_t*>(block);
}

// GlobalMemoryStatusEx fails only for a wrong dwLength; 0 then says unknown.
std::uint64_t Win32Heap::physical_memory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

void Win32Heap::release_block(std::uint8_t* block, std::uint64_t) {
    if (block == nullptr) return;
    // MEM_RELEASE demands a size of 0 and the address VirtualAlloc returned, hence the unused byte
    // count.
    VirtualFree(block, 0, MEM_RELEASE);
    --live_;
}

}  // namespace lumaret::win32
