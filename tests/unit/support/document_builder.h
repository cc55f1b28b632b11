// Puts given bytes into an editor's document: built in memory where loading
// is not what a test is about, or saved to a file and loaded where it is.
#pragma once

#include <string>

#include "support/fake_platform.h"

namespace lumaret::testing {

// Leaves the editor as a load of `bytes` would, the lines cut by the
// loader's own rules, but untitled: no file, no path, no stamp.
void make_document(EditorFixture& fixture, const std::string& bytes);

void load_bytes(EditorFixture& fixture, const TempDir& dir, const std::string& bytes,
                const std::string& name = "document.txt");

// `count` lines of `width` times `fill`, joined by CR LF with no terminator
// after the last, so the document has exactly `count` lines.
std::string block_text(int count, int width, char fill = 'x');

}  // namespace lumaret::testing
