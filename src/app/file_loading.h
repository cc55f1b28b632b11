// Opening a file in the editor.
#pragma once

#include "platform/types.h"

namespace lumaret {

class Editor;

// Replaces the document with the file's contents. A file that cannot be read
// gets the "Failed to open" box and leaves an untitled empty document; running
// out of memory part way gets the out-of-memory box and keeps the current one;
// a load the user cancels with Escape keeps it too, with no box.
void load_file(Editor& editor, const WideString& path);

}  // namespace lumaret
