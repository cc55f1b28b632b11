#include "app/memory.h"

#include "app/editor.h"

namespace lumaret {

void report_out_of_memory(Editor& editor) {
    editor.platform.messages.show_message(u"Lumaret", u"Out Of Memory", MessageButtons::ok, MessageIcon::none,
                                          MessageOwner::none);
}

void* allocate_or_report(Editor& editor, std::size_t bytes) {
    void* block = editor.platform.heap.allocate(bytes);
    if (block == nullptr) report_out_of_memory(editor);
    return block;
}

}  // namespace lumaret
