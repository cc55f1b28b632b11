/*
 * Wraps heap allocation so that a failure is shown to the user; the caller must still handle the
 * null block.
 */
#include "common/memory.h"

namespace lumaret {

void report_out_of_memory(MessageBoxPort& messages) {
    messages.show_message(u"Lumaret", u"Out Of Memory", MessageButtons::ok, MessageIcon::none, MessageOwner::none);
}

void* allocate_or_report(Heap& heap, MessageBoxPort& messages, std::size_t bytes) {
    void* block = heap.allocate(bytes);
    if (block == nullptr) report_out_of_memory(messages);
    return block;
}

}  // namespace lumaret
