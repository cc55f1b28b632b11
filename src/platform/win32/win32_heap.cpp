#include "platform/win32/win32_heap.h"

#include <windows.h>

namespace lumaret::win32 {

void* Win32Heap::allocate(std::size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void Win32Heap::release(void* block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

std::uint8_t* Win32Heap::commit_block(std::uint64_t bytes, ErrorCode& error) {
    void* block = VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    error = block != nullptr ? ERROR_SUCCESS : GetLastError();
    return static_cast<std::uint8_t*>(block);
}

void Win32Heap::release_block(std::uint8_t* block, std::uint64_t) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace lumaret::win32
