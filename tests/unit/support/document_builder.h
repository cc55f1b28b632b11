// Puts given bytes into an editor's document by saving them to a file and
// loading it, the way every real document is made.
#pragma once

#include <string>

#include "support/fake_platform.h"

namespace lumaret::testing {

void load_bytes(EditorFixture& fixture, const TempDir& dir, const std::string& bytes,
                const std::string& name = "document.txt");

// `count` lines of `width` times `fill`, joined by CR LF with no terminator
// after the last, so the document has exactly `count` lines.
std::string block_text(int count, int width, char fill = 'x');

}  // namespace lumaret::testing
