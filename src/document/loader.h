// Reading a file into a document's lines: its bytes become the document
// exactly as they are on disk.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/types.h"

namespace lumaret {

class DocumentParts;

// The bytes a load asks for in one read and scans before the next. Each read
// is a trip to the system that costs the same whatever its size under some
// systems, so a piece is large; it is still small enough for the progress
// and Escape to be looked at several times a second.
inline constexpr std::uint32_t load_piece_bytes = 4u << 20;

enum class LoadFailure { none, file_error, out_of_memory, cancelled };

struct ReadOutcome {
    LoadFailure failure = LoadFailure::none;
    ErrorCode error = error_code::success;
};

// Hears how far a read has come and says whether it may go on.
class ReadProgress {
public:
    // Called after each piece read; false to stop reading.
    virtual bool keep_loading(std::uint64_t bytes_read, std::uint64_t file_size) = 0;

protected:
    ~ReadProgress() = default;
};

// Reads an open file into `parts.buffer` and cuts it into lines as it comes,
// then builds the table.
ReadOutcome read_lines(Files& files, Heap& heap, FileHandle file, std::int32_t tab_size, DocumentParts& parts,
                       ReadProgress& progress);

// Cuts the bytes already in `parts.buffer` into lines and builds the table,
// by the same rules and in the same pieces as a load; false when a line is
// too long for the model or memory runs out. Lets a document be built from
// bytes in memory exactly as if they had been read from a file.
bool cut_into_lines(DocumentParts& parts, std::int32_t tab_size);

}  // namespace lumaret
