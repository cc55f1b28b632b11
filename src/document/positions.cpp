#include "document/positions.h"

#include <cstring>
#include <utility>

#include "app/editor.h"
#include "common/memory.h"

namespace lumaret {
namespace {

const Line& line_at(const Editor& editor, std::int32_t line) { return *editor.state.lines[line]; }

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

// Byte offset of a selection end on `line`: its column's offset on the
// selection's own end lines, the start or the whole line elsewhere.
std::int32_t selection_offset(const Editor& editor, std::int32_t line, bool start) {
    const EditorState& s = editor.state;
    if (start) {
        return line == s.sel_start_line ? offset_of_column(editor, s.sel_start_col, line) : 0;
    }
    return line == s.sel_end_line ? offset_of_column(editor, s.sel_end_col, line) : line_at(editor, line).length;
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

std::int32_t line_text_length(const Editor& editor, std::int32_t line) { return text_length(line_at(editor, line)); }

std::int32_t column_of_offset(const Editor& editor, std::int32_t offset, std::int32_t line) {
    const Line& l = line_at(editor, line);
    std::int32_t count = text_length(l);
    if (offset < count) count = offset < 0 ? 0 : offset;
    return static_cast<std::int32_t>(visual_width(l.data, count, editor.settings.tab_size));
}

std::int32_t offset_of_column(const Editor& editor, std::int32_t column, std::int32_t line) {
    return find_column(line_at(editor, line), column, editor.settings.tab_size).offset;
}

std::int32_t line_width(const Editor& editor, std::int32_t line) {
    return column_of_offset(editor, line_text_length(editor, line), line);
}

std::int32_t caret_char_column(const Editor& editor) {
    const EditorState& s = editor.state;
    return find_column(line_at(editor, s.caret_line), s.caret_col, editor.settings.tab_size).start_column;
}

std::int32_t caret_offset(const Editor& editor) {
    return offset_of_column(editor, editor.state.caret_col, editor.state.caret_line);
}

std::int64_t selection_byte_count(const Editor& editor) {
    const EditorState& s = editor.state;
    std::int64_t total = 0;
    for (std::int32_t line = s.sel_start_line; line <= s.sel_end_line; ++line) {
        total += selection_offset(editor, line, false) - selection_offset(editor, line, true);
    }
    return total;
}

ByteBlock copy_selection(Editor& editor) {
    if (selection_byte_count(editor) <= 0) return {};
    const EditorState& s = editor.state;
    return copy_bytes(editor, {selection_offset(editor, s.sel_start_line, true), s.sel_start_line},
                      {selection_offset(editor, s.sel_end_line, false), s.sel_end_line});
}

ByteBlock copy_bytes(Editor& editor, BytePos from, BytePos to) {
    const auto span = [&](std::int32_t line) {
        return std::pair{line == from.line ? from.offset : 0,
                         line == to.line ? to.offset : line_at(editor, line).length};
    };
    std::int64_t count = 0;
    for (std::int32_t line = from.line; line <= to.line; ++line) count += span(line).second - span(line).first;
    if (count <= 0) return {};
    auto* block = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(count) + 1));
    if (block == nullptr) return {};
    std::uint8_t* out = block;
    for (std::int32_t line = from.line; line <= to.line; ++line) {
        const auto [begin, end] = span(line);
        if (end > begin) {
            std::memcpy(out, line_at(editor, line).data + begin, static_cast<std::size_t>(end - begin));
            out += end - begin;
        }
    }
    *out = 0;
    return {block, count};
}

BytePos advance_bytes(const Editor& editor, BytePos from, std::int64_t count) {
    std::int32_t line = from.line;
    std::int64_t offset = from.offset;
    const std::int32_t last = editor.state.lines.count() - 1;
    while (count > 0) {
        const std::int64_t length = line_at(editor, line).length;
        if (offset + count < length) return {static_cast<std::int32_t>(offset + count), line};
        if (line == last) return {static_cast<std::int32_t>(length), last};
        count = offset + count - length;
        offset = 0;
        ++line;
    }
    return {static_cast<std::int32_t>(offset), line};
}

TextPos advance_position(const Editor& editor, TextPos from, std::int64_t count) {
    const BytePos end = advance_bytes(editor, {offset_of_column(editor, from.col, from.line), from.line}, count);
    return {column_of_offset(editor, end.offset, end.line), end.line};
}

}  // namespace lumaret
