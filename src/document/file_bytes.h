// The bytes of a large file read from it on demand: the file stays open and
// its unedited lines are read a piece at a time into a cache of bounded size,
// in place of one copy of the whole file in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/types.h"

namespace lumaret {

class FileBytes {
public:
    // Takes over `file`, open for reading, `size` bytes long. Pieces start
    // every `piece_bytes` or so, always at a line's start, so that a line's
    // bytes lie in one piece; the cache holds at most `cache_bytes` of them.
    FileBytes(Files& files, Heap& heap, FileHandle file, std::uint64_t size, std::uint32_t piece_bytes,
              std::uint64_t cache_bytes);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // The loader tells of each line as it cuts it, in order; the pieces
    // follow from that. False when memory runs out.
    bool line_starts(std::uint64_t offset, std::int64_t length, bool packed);

    // The `length` bytes at `offset`, which lie in one piece, good until the
    // cache next reads a piece. When they cannot be read, zero bytes (blank
    // glyphs) stand in for them and failure() says why.
    const std::uint8_t* bytes_at(std::uint64_t offset, std::int32_t length) const;
    // Hands the `length` bytes at `offset` to `sink(bytes, count)` a large
    // piece at a time, read past the cache into a buffer of their own, so a
    // save streams the file's unedited stretches; stops at the first error,
    // its own or the sink's.
    template <typename Sink>
    ErrorCode stream(std::uint64_t offset, std::uint64_t length, Sink sink) const {
        while (length > 0) {
            const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, buffer_bytes_));
            std::uint8_t* buffer = stream_buffer();
            if (buffer == nullptr) return error_code::not_enough_memory;
            if (const ErrorCode error = read_into(offset, buffer, count)) return error;
            if (const ErrorCode error = sink(buffer, count)) return error;
            offset += count;
            length -= count;
        }
        return error_code::success;
    }
    // Reads bytes outside the cache, for a line too long to keep in a piece.
    ErrorCode read_into(std::uint64_t offset, std::uint8_t* out, std::uint32_t length) const;

    // Closes the file, as before a save replaces it, and lets the cache go;
    // until reopen, reads fail with `why`.
    void close_file(ErrorCode why);
    // Reads from `file` again, the same file reopened.
    void reopen(FileHandle file);
    // Whether the file is open.
    bool is_open() const { return open_; }

    // The first read that failed, 0 while every read came in whole.
    ErrorCode failure() const { return failure_; }
    // The same, once: 0 after it was taken.
    ErrorCode take_unreported_failure() {
        if (reported_ || failure_ == error_code::success) return error_code::success;
        reported_ = true;
        return failure_;
    }
    // Whether another program may write the file while it is read from: the
    // document is then read-only, as nothing keeps the file still.
    bool shared_with_writers() const { return shared_with_writers_; }
    void set_shared_with_writers() { shared_with_writers_ = true; }
    std::uint64_t size() const { return size_; }
    FileHandle handle() const { return file_; }
    // The memory the cache holds now.
    std::uint64_t cached_bytes() const { return cached_; }

private:
    struct Piece {
        std::uint64_t start;
        std::uint8_t* buffer;
        std::uint64_t last_use;
        bool read_before;
    };
    std::size_t piece_of(std::uint64_t offset) const;
    std::uint64_t piece_end(std::size_t index) const;
    bool load(std::size_t index) const;
    std::uint8_t* stream_buffer() const;
    void evict_one() const;

    Files& files_;
    Heap& heap_;
    FileHandle file_;
    std::uint64_t size_;
    std::uint32_t piece_bytes_;
    std::uint64_t cache_bytes_;
    // Every piece's buffer is this big, so an evicted one serves any other.
    std::uint64_t buffer_bytes_ = 0;
    // What the cache may hold now, up to cache_bytes_.
    mutable std::uint64_t reach_ = 0;
    mutable std::vector<Piece> pieces_;
    mutable std::vector<std::uint8_t*> spare_;
    mutable std::uint8_t* stream_buffer_ = nullptr;
    mutable std::uint64_t cached_ = 0;
    mutable std::uint64_t clock_ = 0;
    mutable std::size_t last_ = 0;
    mutable ErrorCode failure_ = error_code::success;
    bool open_ = true;
    bool ends_with_lf_ = false;
    bool reported_ = false;
    bool shared_with_writers_ = false;
    ErrorCode closed_why_ = error_code::success;
};

}  // namespace lumaret
