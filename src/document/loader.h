// Opening a file: its bytes become the document exactly as they are on disk.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

class DocumentParts;
class Editor;

// Replaces the document with the file's contents. A file that cannot be read
// gets the "Failed to open" box and leaves an untitled empty document; running
// out of memory part way gets the out-of-memory box and keeps the current one;
// a load the user cancels with Escape keeps it too, with no box.
void load_file(Editor& editor, const WideString& path);

// Cuts the bytes already in `parts.buffer` into lines and builds the table,
// by the same rules and in the same pieces as a load; false when a line is
// too long for the model or memory runs out. Lets a document be built from
// bytes in memory exactly as if they had been read from a file.
bool cut_into_lines(DocumentParts& parts, std::int32_t tab_size);

}  // namespace lumaret
