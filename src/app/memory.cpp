/*
 * Passing the platform's heap and messages selects the overloads from common/memory.h, so neither
 * function calls itself.
 */
#include "app/memory.h"

#include "app/editor.h"

namespace lumaret {

void report_out_of_memory(Editor& editor) { report_out_of_memory(editor.platform.messages); }

void* allocate_or_report(Editor& editor, std::size_t bytes) {
    return allocate_or_report(editor.platform.heap, editor.platform.messages, bytes);
}

}  // namespace lumaret
