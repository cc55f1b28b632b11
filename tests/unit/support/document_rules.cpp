/*
 * Walks the document from the outside in: the line table, then each line, then the caret, the
 * anchor and the selection. The order matters, since the later checks index the table and follow
 * pointers that the earlier ones have tested. The first broken rule ends the walk, and its text, a
 * string literal the caller need not free, is the result.
 */
#include "support/document_rules.h"

#include <cstring>

namespace lumaret::testing {
namespace {

const char* broken_line_rule(const DocumentView& s, std::int32_t index) {
    const Line* line = s.document.lines()[index];
    if (line == nullptr) return "every entry of the table is a line";
    if (line->length < 0) return "a line has a length of at least 0";
    if (line->length > 0 && line->data == nullptr) return "a line with bytes has data";
    if (line->own_buffer != nullptr) {
        if (line->data < line->own_buffer || line->data + line->length > line->own_buffer + line->capacity) {
            return "a line's own buffer holds its bytes";
        }
    } else if (line->length > 0) {
        // Such a line borrows its bytes from the loaded file, so both its ends must fall within
        // that buffer.
        const std::uint8_t* start = s.document.loaded_file_buffer();
        if (start == nullptr || line->data < start ||
            line->data + line->length > start + s.document.loaded_file_size()) {
            return "a line without its own buffer lies inside the loaded file";
        }
    }
    // A line of length 0 may have null data, so memchr is kept away from it.
    const void* lf =
        line->length > 0 ? std::memchr(line->data, byte_lf, static_cast<std::size_t>(line->length)) : nullptr;
    if (index + 1 < s.document.lines().count()) {
        // memchr finds the first LF, so one comparison proves both that the line ends with LF and
        // that it holds no earlier one. For "ab\n" the match must be at data + 2.
        if (lf != line->data + line->length - 1) return "a line before the last ends with its only LF";
    } else if (lf != nullptr) {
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
    for (std::int32_t i = 0; i < editor.document.lines().count(); ++i) {
        const Line& line = *editor.document.lines()[i];
        if (line.length > 0) {
            out.append(reinterpret_cast<const char*>(line.data), static_cast<std::size_t>(line.length));
        }
    }
    return out;
}

const char* broken_document_rule(const Editor& editor) {
    if (editor.document.lines().entries() == nullptr || editor.document.lines().count() < 1)
        return "a document has at least one line";
    if (editor.document.lines().free_entries() < 0) return "the table holds every line";
    for (std::int32_t i = 0; i < editor.document.lines().count(); ++i) {
        if (const char* broken = broken_line_rule(editor, i)) return broken;
    }
    if (!on_a_line(editor, editor.selection.caret.col, editor.selection.caret.line)) return "the caret lies on a line";
    if (!on_a_line(editor, editor.selection.anchor.col, editor.selection.anchor.line))
        return "the anchor lies on a line";
    // All four values at zero mean that nothing is selected. Without this exception the test for
    // start before end would fail on every document with no selection.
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
