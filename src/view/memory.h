// The memory helpers on the editor's own heap and message boxes.
#pragma once

#include <cstddef>

#include "common/memory.h"

namespace lumaret {

struct DocumentView;

void* allocate_or_report(DocumentView& editor, std::size_t bytes);
void report_out_of_memory(DocumentView& editor);

}  // namespace lumaret
