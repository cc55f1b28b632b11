#include "document/file_bytes.h"

#include <algorithm>
#include <cstring>

#include "document/line_table.h"

namespace lumaret {
namespace {

// ReadFile's code for a read that stopped at the end of the file: the file
// was cut short after it was indexed.
constexpr ErrorCode handle_eof = 38;
constexpr ErrorCode not_enough_memory = 8;

// What a line that cannot be read shows: blank cells, never bytes the file
// did not hold, then the LF that ends every line of the file but its last.
constexpr std::size_t filler_bytes = LineTable::packed_length_limit + 1;
struct Filler {
    std::uint8_t bytes[filler_bytes] = {};
    constexpr Filler() { bytes[filler_bytes - 1] = 0x0A; }
};
constexpr Filler filler{};
const std::uint8_t zeros[filler_bytes] = {};

}  // namespace

FileBytes::FileBytes(Files& files, Heap& heap, FileHandle file, std::uint64_t size, std::uint32_t piece_bytes,
                     std::uint64_t cache_bytes)
    : files_(files),
      heap_(heap),
      file_(file),
      size_(size),
      piece_bytes_(piece_bytes),
      cache_bytes_(cache_bytes),
      buffer_bytes_(std::uint64_t{piece_bytes} + LineTable::packed_length_limit),
      reach_(std::min(cache_bytes, 4 * buffer_bytes_)) {}

FileBytes::~FileBytes() {
    for (const Piece& piece : pieces_) heap_.release(piece.buffer);
    for (std::uint8_t* buffer : spare_) heap_.release(buffer);
    heap_.release(stream_buffer_);
    if (open_) files_.close(file_);
}

std::uint8_t* FileBytes::stream_buffer() const {
    if (stream_buffer_ == nullptr) {
        stream_buffer_ = static_cast<std::uint8_t*>(heap_.allocate(static_cast<std::size_t>(buffer_bytes_)));
    }
    return stream_buffer_;
}

void FileBytes::close_file(ErrorCode why) {
    if (open_) files_.close(file_);
    open_ = false;
    closed_why_ = why;
    for (Piece& piece : pieces_) {
        heap_.release(piece.buffer);
        piece.buffer = nullptr;
    }
    for (std::uint8_t* buffer : spare_) heap_.release(buffer);
    spare_.clear();
    heap_.release(stream_buffer_);
    stream_buffer_ = nullptr;
    cached_ = 0;
}

void FileBytes::reopen(FileHandle file) {
    if (open_) files_.close(file_);
    file_ = file;
    open_ = true;
}

bool FileBytes::line_starts(std::uint64_t offset, std::int64_t length, bool packed) {
    // A piece starts at the first line past each step, and a long line (kept
    // in memory) stands alone, so a piece never outgrows its buffer.
    const bool due = pieces_.empty() || !packed || offset >= pieces_.back().start + piece_bytes_;
    // The empty line after a final LF: the file's last line ends with one.
    if (length == 0 && offset == size_ && size_ > 0) ends_with_lf_ = true;
    try {
        if (due && (pieces_.empty() || pieces_.back().start != offset)) pieces_.push_back({offset, nullptr, 0, false});
        const std::uint64_t end = offset + static_cast<std::uint64_t>(length);
        if (!packed && end < size_) pieces_.push_back({end, nullptr, 0, false});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::size_t FileBytes::piece_of(std::uint64_t offset) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                                        [](std::uint64_t at, const Piece& piece) { return at < piece.start; });
    return static_cast<std::size_t>(after - pieces_.begin()) - 1;
}

std::uint64_t FileBytes::piece_end(std::size_t index) const {
    return index + 1 < pieces_.size() ? pieces_[index + 1].start : size_;
}

void FileBytes::evict_one() const {
    Piece* oldest = nullptr;
    for (Piece& piece : pieces_) {
        if (piece.buffer != nullptr && (oldest == nullptr || piece.last_use < oldest->last_use)) oldest = &piece;
    }
    if (oldest == nullptr) return;
    spare_.push_back(oldest->buffer);
    oldest->buffer = nullptr;
    cached_ -= buffer_bytes_;
}

bool FileBytes::load(std::size_t index) const {
    Piece& piece = pieces_[index];
    const std::uint64_t bytes = piece_end(index) - piece.start;
    if (!open_) {
        if (failure_ == error_code::success) failure_ = closed_why_;
        return false;
    }
    if (bytes > buffer_bytes_) return false;
    // A scan through the file reads each piece once: a few buffers serve it,
    // each reused, as every fresh page costs the system a fault. Only a piece
    // read again after it was let go lets the cache grow towards its size.
    if (piece.read_before) reach_ = std::min(cache_bytes_, reach_ * 2);
    while (cached_ + buffer_bytes_ > reach_ && cached_ > 0) evict_one();
    std::uint8_t* buffer = nullptr;
    if (!spare_.empty()) {
        buffer = spare_.back();
        spare_.pop_back();
    } else {
        buffer = static_cast<std::uint8_t*>(heap_.allocate(static_cast<std::size_t>(buffer_bytes_)));
        if (buffer == nullptr && cached_ > 0) {
            evict_one();
            buffer = spare_.back();
            spare_.pop_back();
        }
    }
    if (buffer == nullptr) {
        if (failure_ == error_code::success) failure_ = not_enough_memory;
        return false;
    }
    std::uint32_t got = 0;
    ErrorCode error = files_.read_at(file_, piece.start, buffer, static_cast<std::uint32_t>(bytes), got);
    if (error == error_code::success && got < bytes) error = handle_eof;
    if (error != error_code::success) {
        if (failure_ == error_code::success) failure_ = error;
        spare_.push_back(buffer);
        return false;
    }
    piece.buffer = buffer;
    piece.read_before = true;
    cached_ += buffer_bytes_;
    return true;
}

const std::uint8_t* FileBytes::bytes_at(std::uint64_t offset, std::int32_t length) const {
    const std::uint64_t end = offset + static_cast<std::uint64_t>(length);
    const std::uint8_t* stand_in =
        end < size_ || ends_with_lf_ ? filler.bytes + (filler_bytes - static_cast<std::size_t>(length)) : zeros;
    if (pieces_.empty() || end > size_) return stand_in;
    // Readers go through the lines in order, so the piece of the last read
    // is most often the one asked for.
    if (last_ < pieces_.size() && pieces_[last_].buffer != nullptr && offset >= pieces_[last_].start &&
        end <= piece_end(last_)) {
        return pieces_[last_].buffer + (offset - pieces_[last_].start);
    }
    const std::size_t index = piece_of(offset);
    last_ = index;
    Piece& piece = pieces_[index];
    if (piece.buffer == nullptr && !load(index)) return stand_in;
    piece.last_use = ++clock_;
    return piece.buffer + (offset - piece.start);
}

ErrorCode FileBytes::read_into(std::uint64_t offset, std::uint8_t* out, std::uint32_t length) const {
    if (!open_) return closed_why_;
    std::uint32_t got = 0;
    ErrorCode error = files_.read_at(file_, offset, out, length, got);
    if (error == error_code::success && got < length) error = handle_eof;
    return error;
}

}  // namespace lumaret
