#include "support/document_rules.h"

#include <cstring>

namespace lumaret::testing {
namespace {

// Reads the line where it lies, so that checking leaves a line gap open.
const char* broken_line_rule(const DocumentView& s, std::int32_t index) {
    const LineTable& lines = s.document.lines();
    const Line* line = lines.with_gap(index);
    if (line == nullptr) return "every entry of the table is a line";
    if (line->length < 0) return "a line has a length of at least 0";
    if (line->length > 0 && line->data == nullptr) return "a line with bytes has data";
    const std::int32_t gap = lines.line_gap().line == index ? lines.line_gap().size : 0;
    if (line->own_buffer != nullptr) {
        if (line->data < line->own_buffer || line->data + line->length + gap > line->own_buffer + line->capacity) {
            return "a line's own buffer holds its bytes";
        }
    } else if (line->length > 0) {
        const std::uint8_t* start = s.document.loaded_file_buffer();
        if (start == nullptr || line->data < start ||
            line->data + line->length > start + s.document.loaded_file_size()) {
            return "a line without its own buffer lies inside the loaded file";
        }
    }
    std::int32_t lf = -1;
    lines.bytes(index).for_each_stretch(
        0, line->length, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t offset) {
            const void* found = lf < 0 ? std::memchr(bytes, byte_lf, static_cast<std::size_t>(count)) : nullptr;
            if (found != nullptr)
                lf = offset + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(found) - bytes);
        });
    if (index + 1 < lines.count()) {
        if (lf != line->length - 1) return "a line before the last ends with its only LF";
    } else if (lf >= 0) {
        return "the last line holds no LF";
    }
    return nullptr;
}

bool on_a_line(const DocumentView& s, std::int32_t col, std::int32_t line) {
    return col >= 0 && line >= 0 && line < s.document.lines().count();
}

}  // namespace

std::string document_bytes(const Editor& editor) {
    std::string out;
    // Read where the bytes lie, so that reading leaves a line gap open.
    const LineTable& lines = editor.document.lines();
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        lines.bytes(i).for_each_stretch(
            0, lines.length(i), [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
                out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
            });
    }
    return out;
}

const char* broken_document_rule(const Editor& editor) {
    if (editor.document.lines().entries() == nullptr || editor.document.lines().count() < 1)
        return "a document has at least one line";
    if (editor.document.lines().free_entries() < 0) return "the table holds every line";
    const LineGap gap = editor.document.lines().line_gap();
    if (gap.line >= 0) {
        if (gap.line >= editor.document.lines().count()) return "the line gap lies in a line";
        const Line& line = *editor.document.lines().with_gap(gap.line);
        if (gap.size <= 0 || gap.at < 0 || gap.at > line.length) return "the line gap lies in its line's bytes";
        if (line.own_buffer == nullptr || line.data < line.own_buffer ||
            line.data + line.length + gap.size > line.own_buffer + line.capacity) {
            return "the line gap lies in its line's own buffer";
        }
    }
    for (std::int32_t i = 0; i < editor.document.lines().count(); ++i) {
        if (const char* broken = broken_line_rule(editor, i)) return broken;
    }
    if (!on_a_line(editor, editor.selection.caret.col, editor.selection.caret.line)) return "the caret lies on a line";
    if (!on_a_line(editor, editor.selection.anchor.col, editor.selection.anchor.line))
        return "the anchor lies on a line";
    const bool empty = editor.selection.start.col == 0 && editor.selection.start.line == 0 &&
                       editor.selection.end.col == 0 && editor.selection.end.line == 0;
    if (!empty) {
        if (!on_a_line(editor, editor.selection.start.col, editor.selection.start.line) ||
            !on_a_line(editor, editor.selection.end.col, editor.selection.end.line)) {
            return "the selection lies on lines";
        }
        if (!(editor.selection.start < editor.selection.end)) return "the selection starts before it ends";
    }
    return nullptr;
}

}  // namespace lumaret::testing
