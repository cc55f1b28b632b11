// The memory helpers on the editor's own heap and message boxes.
#pragma once

#include <cstddef>

#include "common/memory.h"

namespace lumaret {

class Editor;

void* allocate_or_report(Editor& editor, std::size_t bytes);
void report_out_of_memory(Editor& editor);

}  // namespace lumaret
