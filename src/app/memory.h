// Heap allocation that tells the user when memory runs out.
#pragma once

#include <cstddef>

namespace lumaret {

class Editor;

// A block from the process heap, or null after the "Out Of Memory" box.
void* allocate_or_report(Editor& editor, std::size_t bytes);
// The box alone, for failures found elsewhere.
void report_out_of_memory(Editor& editor);

}  // namespace lumaret
