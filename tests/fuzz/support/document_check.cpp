#include "support/document_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumaret::fuzzing {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

std::string document_bytes(const Editor& editor) {
    std::string out;
    for (std::int32_t i = 0; i < editor.state.line_count; ++i) {
        const Line& line = *editor.state.lines[i];
        if (line.length > 0) out.append(reinterpret_cast<const char*>(line.data), static_cast<std::size_t>(line.length));
    }
    return out;
}

namespace {

void check_line(const EditorState& s, std::int32_t index) {
    const Line* line = s.lines[index];
    require(line != nullptr, "every entry of the table is a line");
    require(line->length >= 0, "a line has a length of at least 0");
    require(line->length == 0 || line->data != nullptr, "a line with bytes has data");
    if (line->own_buffer != nullptr) {
        require(line->data == line->own_buffer, "a line with its own buffer points at it");
        require(line->capacity >= line->length, "a line's own buffer holds its bytes");
    } else if (line->length > 0) {
        const std::uint8_t* start = s.loaded_file_buffer;
        require(start != nullptr && line->data >= start && line->data + line->length <= start + s.loaded_file_size,
                "a line without its own buffer lies inside the loaded file");
    }
    const void* lf = line->length > 0 ? std::memchr(line->data, byte_lf, static_cast<std::size_t>(line->length)) : nullptr;
    if (index + 1 < s.line_count) {
        require(lf == line->data + line->length - 1, "a line before the last ends with its only LF");
    } else {
        require(lf == nullptr, "the last line holds no LF");
    }
}

bool on_a_line(const EditorState& s, std::int32_t col, std::int32_t line) {
    return col >= 0 && line >= 0 && line < s.line_count;
}

}  // namespace

void check_document(const Editor& editor) {
    const EditorState& s = editor.state;
    require(s.lines != nullptr && s.line_count >= 1, "a document has at least one line");
    require(s.line_capacity >= s.line_count, "the table holds every line");
    for (std::int32_t i = 0; i < s.line_count; ++i) check_line(s, i);
    require(on_a_line(s, s.caret_col, s.caret_line), "the caret lies on a line");
    require(on_a_line(s, s.sel_anchor_col, s.sel_anchor_line), "the anchor lies on a line");
    const bool empty = s.sel_start_col == 0 && s.sel_start_line == 0 && s.sel_end_col == 0 && s.sel_end_line == 0;
    if (!empty) {
        require(on_a_line(s, s.sel_start_col, s.sel_start_line) && on_a_line(s, s.sel_end_col, s.sel_end_line),
                "the selection lies on lines");
        require(s.sel_start() < s.sel_end(), "the selection starts before it ends");
    }
}

}  // namespace lumaret::fuzzing
