// How a long line's buffer is kept while it is edited: the room kept around
// its bytes and the line gap, shared by the document's edit calls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "document/document.h"

namespace lumaret::long_line_buffer {

// The longest a line or the lines array may get: lengths are 32-bit.
inline constexpr std::int64_t max_length = INT32_MAX;
inline constexpr std::int64_t long_line_bytes = Document::long_line_bytes;

// The room a long line's new buffer keeps: an eighth of its length, at most
// 64 MiB, so its memory stays within a small factor of its bytes.
inline constexpr std::int64_t max_room = std::int64_t{64} << 20;
inline std::int64_t room_for(std::int64_t length) { return std::min(length / 8, max_room); }

// An edit this far from both ends of its line leaves a line gap behind: the
// next keys there then move no bytes, while nearer an end moving the shorter
// side costs as little and leaves the line in one piece for its readers.
inline constexpr std::int64_t gap_worth = 65536;
// A gap takes at most this much of the room a side moves into: enough for a
// long run of typing, while every byte of it is memory touched for the first
// time, which costs page faults (a 6 MiB gap made the first key 20 ms).
inline constexpr std::int64_t gap_most = std::int64_t{1} << 20;

// The room before and after a line's bytes inside its own buffer.
inline std::int64_t room_before(const Line& line) {
    return line.own_buffer != nullptr ? line.data - line.own_buffer : 0;
}
inline std::int64_t room_after(const Line& line) {
    return line.own_buffer != nullptr ? line.capacity - room_before(line) - line.length : 0;
}

}  // namespace lumaret::long_line_buffer
