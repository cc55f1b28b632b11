// Heap allocation that tells the user when memory runs out.
#pragma once

#include <cstddef>

#include "platform/heap.h"
#include "platform/message_box.h"

namespace lumaret {

// A block from the heap, or null after the "Out Of Memory" box.
void* allocate_or_report(Heap& heap, MessageBoxPort& messages, std::size_t bytes);
// The box alone, for failures found elsewhere.
void report_out_of_memory(MessageBoxPort& messages);

}  // namespace lumaret
