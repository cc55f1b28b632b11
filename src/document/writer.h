// Storing a document's lines: every line's bytes as they are, with its own
// terminator, so an unedited document saves identical to its file.
#pragma once

#include <cstdint>

#include "document/line_table.h"
#include "platform/files.h"
#include "platform/types.h"

namespace lumaret {

// Writes the lines into a file opened for writing, which stays open; `flush`
// forces them to the disk.
ErrorCode write_document(Files& files, const LineTable& lines, FileHandle file, bool flush);

// The size of the file the lines make.
std::uint64_t document_size(const LineTable& lines);

}  // namespace lumaret
