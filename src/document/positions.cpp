#include "document/positions.h"

#include <cstring>
#include <utility>

namespace lumaret {
namespace {

// Walks the text of a line until the character covering `column`; reports its
// offset and start column. Past the end: the text length and the line width.
struct ColumnHit {
    std::int32_t offset;
    std::int32_t start_column;
};

// Runs between TABs are one column a byte, so memchr steps over them: at the
// end of a 300 MiB line without TABs 39 ms instead of 214 ms byte by byte
// (medians of 7, -O2), which every caret move and status refresh there pays.
ColumnHit find_column(const Line& line, std::int32_t column, std::int32_t tab_size) {
    const std::int32_t length = text_length(line);
    const std::uint8_t* data = line.data;
    std::int64_t c = 0;
    std::int32_t i = 0;
    while (i < length) {
        const auto* tab =
            static_cast<const std::uint8_t*>(std::memchr(data + i, byte_tab, static_cast<std::size_t>(length - i)));
        const std::int32_t run_end = tab != nullptr ? static_cast<std::int32_t>(tab - data) : length;
        if (column >= c && column < c + (run_end - i)) return {i + static_cast<std::int32_t>(column - c), column};
        c += run_end - i;
        if (run_end == length) break;
        const std::int64_t stop = next_tab_stop(c, tab_size);
        if (column >= c && column < stop) return {run_end, static_cast<std::int32_t>(c)};
        c = stop;
        i = run_end + 1;
    }
    return {length, static_cast<std::int32_t>(c)};
}

// The part of a line that lies between two positions.
std::pair<std::int32_t, std::int32_t> span_of(const LineTable& lines, BytePos from, BytePos to, std::int32_t line) {
    return {line == from.line ? from.offset : 0, line == to.line ? to.offset : lines[line]->length};
}

}  // namespace

std::int64_t advance_column(std::int64_t column, const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size) {
    for (;;) {
        const void* tab = count > 0 ? std::memchr(bytes, byte_tab, static_cast<std::size_t>(count)) : nullptr;
        if (tab == nullptr) return column + count;
        const std::int64_t before = static_cast<const std::uint8_t*>(tab) - bytes;
        column = next_tab_stop(column + before, tab_size);
        bytes += before + 1;
        count -= before + 1;
    }
}

std::int32_t line_text_length(const LineTable& lines, std::int32_t line) { return text_length(*lines[line]); }

std::int32_t column_of_offset(const LineTable& lines, std::int32_t tab_size, std::int32_t offset, std::int32_t line) {
    const Line& l = *lines[line];
    std::int32_t count = text_length(l);
    if (offset < count) count = offset < 0 ? 0 : offset;
    return static_cast<std::int32_t>(visual_width(l.data, count, tab_size));
}

std::int32_t offset_of_column(const LineTable& lines, std::int32_t tab_size, std::int32_t column, std::int32_t line) {
    return find_column(*lines[line], column, tab_size).offset;
}

std::int32_t char_start_column(const LineTable& lines, std::int32_t tab_size, std::int32_t column, std::int32_t line) {
    return find_column(*lines[line], column, tab_size).start_column;
}

std::int32_t line_width(const LineTable& lines, std::int32_t tab_size, std::int32_t line) {
    return column_of_offset(lines, tab_size, line_text_length(lines, line), line);
}

std::int64_t byte_count(const LineTable& lines, BytePos from, BytePos to) {
    std::int64_t count = 0;
    for (std::int32_t line = from.line; line <= to.line; ++line) {
        const auto [begin, end] = span_of(lines, from, to, line);
        count += end - begin;
    }
    return count;
}

ByteBlock copy_bytes(const LineTable& lines, Heap& heap, BytePos from, BytePos to) {
    const std::int64_t count = byte_count(lines, from, to);
    if (count <= 0) return {};
    auto* block = static_cast<std::uint8_t*>(heap.allocate(static_cast<std::size_t>(count) + 1));
    if (block == nullptr) return {};
    std::uint8_t* out = block;
    for (std::int32_t line = from.line; line <= to.line; ++line) {
        const auto [begin, end] = span_of(lines, from, to, line);
        if (end > begin) {
            std::memcpy(out, lines[line]->data + begin, static_cast<std::size_t>(end - begin));
            out += end - begin;
        }
    }
    *out = 0;
    return {block, count};
}

BytePos advance_bytes(const LineTable& lines, BytePos from, std::int64_t count) {
    std::int32_t line = from.line;
    std::int64_t offset = from.offset;
    const std::int32_t last = lines.count() - 1;
    while (count > 0) {
        const std::int64_t length = lines[line]->length;
        if (offset + count < length) return {static_cast<std::int32_t>(offset + count), line};
        if (line == last) return {static_cast<std::int32_t>(length), last};
        count = offset + count - length;
        offset = 0;
        ++line;
    }
    return {static_cast<std::int32_t>(offset), line};
}

}  // namespace lumaret
