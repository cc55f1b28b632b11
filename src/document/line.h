// The document model's vocabulary.
//
// - A line is a run of bytes that ends with its terminator: CR LF, LF, or none
//   on the last line. Only LF ends a line; a CR not followed by LF is text.
// - A byte offset counts bytes from the start of a line; it lies between two
//   bytes. Terminator bytes have offsets but no columns.
// - A visual column counts screen cells from the start of a line: every byte is
//   one cell except TAB, which runs to the next multiple of the tab size.
#pragma once

#include <compare>
#include <cstdint>

namespace lumaret {

struct Line {
    std::uint8_t* data;        // first byte: inside the loaded file, or own_buffer
    std::uint8_t* own_buffer;  // heap block this line owns; null while it points into the file
    Line* next;                // chains the new lines of an insert while they are prepared
    std::int32_t capacity;     // size of own_buffer in bytes, 0 without one
    std::int32_t length;       // bytes including the terminator
};

// A position as the user sees it: a visual column on a line.
struct TextPos {
    std::int32_t col = 0;
    std::int32_t line = 0;

    friend bool operator==(const TextPos&, const TextPos&) = default;
    // Orders by line, then column.
    friend bool operator<(const TextPos& a, const TextPos& b) {
        return a.line != b.line ? a.line < b.line : a.col < b.col;
    }
};

// A position as edits see it: a byte offset in a line.
struct BytePos {
    std::int32_t offset = 0;
    std::int32_t line = 0;

    friend bool operator==(const BytePos&, const BytePos&) = default;
    // Orders by line, then offset; written out as the members are declared
    // offset first.
    friend constexpr std::strong_ordering operator<=>(const BytePos& a, const BytePos& b) {
        if (const auto by_line = a.line <=> b.line; by_line != 0) return by_line;
        return a.offset <=> b.offset;
    }
};

inline constexpr std::uint8_t byte_tab = 0x09;
inline constexpr std::uint8_t byte_lf = 0x0A;
inline constexpr std::uint8_t byte_cr = 0x0D;

// Bytes of the terminator at the end of a line: 2, 1 or 0.
inline std::int32_t terminator_length(const Line& line) {
    const std::int32_t n = line.length;
    if (n >= 1 && line.data[n - 1] == byte_lf) {
        return (n >= 2 && line.data[n - 2] == byte_cr) ? 2 : 1;
    }
    return 0;
}

inline std::int32_t text_length(const Line& line) { return line.length - terminator_length(line); }

// A line's bytes where they lie: a long line being edited in its middle keeps
// a gap in its buffer at the place of the edits, so that each key there moves
// no other bytes (see LineTable). The bytes before `gap_at` start at `data`;
// byte i from `gap_at` on is `after[i]`.
struct LineBytes {
    const std::uint8_t* data;
    const std::uint8_t* after;
    std::int32_t gap_at;
    std::int32_t length;  // bytes including the terminator, the gap not counted

    std::uint8_t operator[](std::int32_t i) const { return (i < gap_at ? data : after)[i]; }
    // Calls run(bytes, count, offset) for each stretch lying in one piece
    // from `from` to `to`.
    template <typename Run>
    void for_each_stretch(std::int32_t from, std::int32_t to, Run run) const {
        if (from < gap_at) {
            const std::int32_t end = to < gap_at ? to : gap_at;
            if (end > from) run(data + from, end - from, from);
            from = end;
        }
        if (to > from) run(after + from, to - from, from);
    }
};

inline std::int32_t terminator_length(const LineBytes& line) {
    const std::int32_t n = line.length;
    if (n >= 1 && line[n - 1] == byte_lf) return (n >= 2 && line[n - 2] == byte_cr) ? 2 : 1;
    return 0;
}

inline std::int32_t text_length(const LineBytes& line) { return line.length - terminator_length(line); }

// The column a TAB at `column` advances to.
inline std::int64_t next_tab_stop(std::int64_t column, std::int32_t tab_size) {
    return tab_size * (column / tab_size + 1);
}

}  // namespace lumaret
