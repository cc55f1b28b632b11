// The file a large document reads its unedited lines from, as saves and
// failed reads meet it.
#pragma once

#include "platform/types.h"

namespace lumaret {

class Editor;

// Whether saving to `path` writes the file the document reads from on demand
// (the same file under any name; when the system cannot tell, it is taken to
// be the same).
bool reads_from(Editor& editor, const WideString& path);
// Closes that file before a save replaces it: Windows refuses to replace a
// file that is open.
void close_document_file(Editor& editor);
// After the save: the document reads from the file now at `path`, which
// holds its bytes, or, when `saved` is false, from the old file again.
// False when that could not be opened: reads fail until the next load, and
// the next action shows the box.
bool reopen_document_file(Editor& editor, const WideString& path, bool saved);
// The error of the first read of the document's file that failed, once it
// has been shown: 0 when there is none (or it was shown already).
ErrorCode read_failure_to_show(Editor& editor);
// Shows "Failed to open file: NAME (CODE)" for a read of the document's file
// that failed since the last call; every edit stays.
void report_read_failure(Editor& editor);
// The first failed read's error, 0 when every read came in: such a document
// cannot be saved, as its unread bytes are not known.
ErrorCode unreadable(const Editor& editor);

}  // namespace lumaret
