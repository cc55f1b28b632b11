// Storing a document's lines: every line's bytes as they are, with its own
// terminator, so an unedited document saves identical to its file.
#pragma once

#include "document/line_table.h"
#include "platform/files.h"
#include "platform/types.h"

namespace lumaret {

// Writes the lines into a new or truncated file; `flush` forces it to the
// disk before the handle is closed.
ErrorCode write_document(Files& files, const LineTable& lines, const WideString& path, bool flush);

}  // namespace lumaret
