// What every window and dialog procedure runs its message through, so that
// no exception unwinds into the system code that called the procedure: on
// x64 Windows that code may swallow it, leaving the program half way through
// a change, or end the program.
#pragma once

#include <windows.h>

#include <new>
#include <stdexcept>

namespace lumaret::win32 {

// The "Out Of Memory" box, made of literals so that it needs no memory.
inline void show_out_of_memory_box() noexcept { MessageBoxW(nullptr, L"Lumaret", L"Out Of Memory", MB_OK); }

// The core says "no memory" as false or null; only a standard container can
// throw it (std::bad_alloc, or std::length_error for more than it can hold),
// and that shows the box and gives the message `unanswered`. Any other
// exception is a fault: noexcept ends the program there.
template <typename Result, typename Handle>
Result guard_message(Result unanswered, Handle handle) noexcept {
    try {
        return handle();
    } catch (const std::bad_alloc&) {
        show_out_of_memory_box();
    } catch (const std::length_error&) {
        show_out_of_memory_box();
    }
    return unanswered;
}

}  // namespace lumaret::win32
