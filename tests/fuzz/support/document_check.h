// Checks the fuzz targets share: a failed one names the rule and aborts, so
// libFuzzer keeps the input that broke it.
#pragma once

#include <string>

#include "app/editor.h"
#include "support/document_rules.h"

namespace lumaret::fuzzing {

void require(bool condition, const char* what);

using testing::document_bytes;

// The line table, every line's bytes and terminator, the caret and the
// selection agree with the document model's rules.
void check_document(const Editor& editor);

}  // namespace lumaret::fuzzing
