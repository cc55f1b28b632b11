#include "common/memory.h"

namespace lumaret {
namespace {

// Made at start-up, so that telling of a failed allocation needs none.
const WideString box_text = u"Lumaret";
const WideString box_caption = u"Out Of Memory";

}  // namespace

void report_out_of_memory(MessageBoxPort& messages) {
    messages.show_message(box_text, box_caption, MessageButtons::ok, MessageIcon::none, MessageOwner::none);
}

void* allocate_or_report(Heap& heap, MessageBoxPort& messages, std::size_t bytes) {
    void* block = heap.allocate(bytes);
    if (block == nullptr) report_out_of_memory(messages);
    return block;
}

}  // namespace lumaret
