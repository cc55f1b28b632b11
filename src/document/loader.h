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

// The model's limit a file passed, which its "Failed to open" box names.
enum class LoadLimit { none, line_length, line_count };

struct ReadOutcome {
    LoadFailure failure = LoadFailure::none;
    ErrorCode error = error_code::success;
    LoadLimit limit = LoadLimit::none;
};

// Hears how far a read has come and says whether it may go on.
class ReadProgress {
public:
    // Called after each piece read; false to stop reading.
    virtual bool keep_loading(std::uint64_t bytes_read, std::uint64_t file_size) = 0;

protected:
    ~ReadProgress() = default;
};

// Which files a load holds in memory and how it reads the others.
struct LoadPolicy {
    // A file up to this size is read into one block in memory; a larger one
    // stays in the file and its lines are read from it on demand, where the
    // system can read a file at an offset.
    std::uint64_t in_memory_limit = std::uint64_t{64} << 20;
    // The pieces a file read on demand is cut into and the cache that holds
    // the pieces last read.
    std::uint32_t piece_bytes = load_piece_bytes;
    std::uint64_t cache_bytes = std::uint64_t{256} << 20;
    // A large file that another program has open for writing is copied into
    // memory up to this size; a larger one is read from the file, read-only.
    std::uint64_t copy_limit = UINT64_MAX;
};

// The largest file being written elsewhere that is copied into memory: half
// of the memory (`physical_memory` 0: not known, any size).
std::uint64_t copy_limit_for(std::uint64_t physical_memory);

// The cache for this machine: 256 MiB, or an eighth of the memory when that
// is smaller (`physical_memory` 0: not known).
std::uint64_t cache_bytes_for(std::uint64_t physical_memory);

// Reads an open file and cuts it into lines as it comes, then builds the
// table: into `parts.buffer`, or, for a large file, from a window read after
// window, leaving the bytes in the file, whose handle `parts.file_bytes`
// then owns (the caller closes it only when that is null).
ReadOutcome read_lines(Files& files, Heap& heap, FileHandle file, std::int32_t tab_size, DocumentParts& parts,
                       ReadProgress& progress, const LoadPolicy& policy = {});

// Cuts the bytes already in `parts.buffer` into lines and builds the table,
// by the same rules and in the same pieces as a load; false when a line is
// too long for the model or memory runs out. Lets a document be built from
// bytes in memory exactly as if they had been read from a file.
bool cut_into_lines(DocumentParts& parts, std::int32_t tab_size);

}  // namespace lumaret
