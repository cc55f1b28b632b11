#include "support/document_rules.h"

#include <cstring>

namespace lumaret::testing {
namespace {

const char* broken_line_rule(const EditorState& s, std::int32_t index) {
    const Line* line = s.lines()[index];
    if (line == nullptr) return "every entry of the table is a line";
    if (line->length < 0) return "a line has a length of at least 0";
    if (line->length > 0 && line->data == nullptr) return "a line with bytes has data";
    if (line->own_buffer != nullptr) {
        if (line->data != line->own_buffer) return "a line with its own buffer points at it";
        if (line->capacity < line->length) return "a line's own buffer holds its bytes";
    } else if (line->length > 0) {
        const std::uint8_t* start = s.loaded_file_buffer;
        if (start == nullptr || line->data < start || line->data + line->length > start + s.loaded_file_size) {
            return "a line without its own buffer lies inside the loaded file";
        }
    }
    const void* lf =
        line->length > 0 ? std::memchr(line->data, byte_lf, static_cast<std::size_t>(line->length)) : nullptr;
    if (index + 1 < s.lines().count()) {
        if (lf != line->data + line->length - 1) return "a line before the last ends with its only LF";
    } else if (lf != nullptr) {
        return "the last line holds no LF";
    }
    return nullptr;
}

bool on_a_line(const EditorState& s, std::int32_t col, std::int32_t line) {
    return col >= 0 && line >= 0 && line < s.lines().count();
}

}  // namespace

std::string document_bytes(const Editor& editor) {
    std::string out;
    for (std::int32_t i = 0; i < editor.state.lines().count(); ++i) {
        const Line& line = *editor.state.lines()[i];
        if (line.length > 0) {
            out.append(reinterpret_cast<const char*>(line.data), static_cast<std::size_t>(line.length));
        }
    }
    return out;
}

const char* broken_document_rule(const Editor& editor) {
    const EditorState& s = editor.state;
    if (s.lines().entries() == nullptr || s.lines().count() < 1) return "a document has at least one line";
    if (s.lines().free_entries() < 0) return "the table holds every line";
    for (std::int32_t i = 0; i < s.lines().count(); ++i) {
        if (const char* broken = broken_line_rule(s, i)) return broken;
    }
    if (!on_a_line(s, s.caret_col, s.caret_line)) return "the caret lies on a line";
    if (!on_a_line(s, s.sel_anchor_col, s.sel_anchor_line)) return "the anchor lies on a line";
    const bool empty = s.sel_start_col == 0 && s.sel_start_line == 0 && s.sel_end_col == 0 && s.sel_end_line == 0;
    if (!empty) {
        if (!on_a_line(s, s.sel_start_col, s.sel_start_line) || !on_a_line(s, s.sel_end_col, s.sel_end_line)) {
            return "the selection lies on lines";
        }
        if (!(s.sel_start() < s.sel_end())) return "the selection starts before it ends";
    }
    return nullptr;
}

}  // namespace lumaret::testing
