// The document model's rules as one check, for tests that drive the editor
// through many states (fault injection, fuzzing) and must see it stay whole
// between calls the executor does not check after.
#pragma once

#include <string>

#include "app/editor.h"

namespace lumaret::testing {

// The document's bytes, every line after the other.
std::string document_bytes(const Editor& editor);

// The first rule the line table, the lines, the column extent, the caret or
// the selection break, or null when they keep every one.
const char* broken_document_rule(const Editor& editor);

}  // namespace lumaret::testing
