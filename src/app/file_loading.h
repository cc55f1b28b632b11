// Opening a file in the editor.
#pragma once

#include "document/loader.h"
#include "platform/types.h"

namespace lumaret {

class Editor;

// Replaces the document with the file's contents. A file that cannot be read
// gets the "Failed to open" box and leaves an untitled empty document; running
// out of memory part way gets the out-of-memory box and keeps the current one;
// a load the user cancels with Escape keeps it too, with no box.
void load_file(Editor& editor, const WideString& path);

// Reads the open file again. The new contents replace the document only once
// read in full; the caret then keeps its line and column and the view its top
// line, or both go to the new end when the caret was at the end. A file that
// cannot be read gets the "Failed to open" box and leaves the document, its
// stamp and its undo history as they were.
void reload_file(Editor& editor);

// Whether the document reads from a file that another program may write:
// Lumaret then never writes it, and follows what is added to it.
bool is_read_only(const Editor& editor);

// The box "Failed to open file: NAME (CODE)" over the main window, with a
// line naming the model's limit the file passed, when it passed one.
void show_open_error(Editor& editor, const WideString& path, ErrorCode error, LoadLimit limit = LoadLimit::none);

}  // namespace lumaret
