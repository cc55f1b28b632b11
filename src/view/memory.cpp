/*
 * Forwards to the overloads in common/memory.h, handing them the heap and message boxes found in
 * editor.platform.
 */
#include "view/memory.h"

#include "view/document_view.h"

namespace lumaret {

void report_out_of_memory(DocumentView& editor) { report_out_of_memory(editor.platform.messages); }

void* allocate_or_report(DocumentView& editor, std::size_t bytes) {
    return allocate_or_report(editor.platform.heap, editor.platform.messages, bytes);
}

}  // namespace lumaret
