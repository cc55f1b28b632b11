// Checks the fuzz targets share: a failed one names the rule and aborts, so
// libFuzzer keeps the input that broke it.
#pragma once

#include <string>

#include "app/editor.h"

namespace lumaret::fuzzing {

void require(bool condition, const char* what);

// The document's bytes, every line after the other.
std::string document_bytes(const Editor& editor);

// The line table, every line's bytes and terminator, the caret and the
// selection agree with the document model's rules.
void check_document(const Editor& editor);

}  // namespace lumaret::fuzzing
