#include "support/picture.h"

#include <gtest/gtest.h>

#include "document/positions.h"
#include "support/document_builder.h"
#include "view/caret_motion.h"

namespace lumaret::testing {
namespace {

BytePos position_of(const std::string& bytes, std::size_t index) {
    BytePos at;
    for (std::size_t i = 0; i < index; ++i) {
        if (bytes[i] == '\n') {
            ++at.line;
            at.offset = 0;
        } else {
            ++at.offset;
        }
    }
    return at;
}

std::size_t index_of(const Editor& editor, std::int32_t offset, std::int32_t line) {
    std::size_t index = 0;
    for (std::int32_t i = 0; i < line; ++i) index += static_cast<std::size_t>(editor.state.lines[i]->length);
    return index + static_cast<std::size_t>(offset);
}

}  // namespace

void load_picture(EditorFixture& fixture, const TempDir& dir, const std::string& picture) {
    std::string bytes;
    std::size_t caret = std::string::npos;
    std::size_t anchor = std::string::npos;
    for (char c : picture) {
        if (c == '|') {
            caret = bytes.size();
        } else if (c == '[') {
            anchor = bytes.size();
        } else {
            bytes += c;
        }
    }
    load_bytes(fixture, dir, bytes);
    Editor& editor = fixture.editor;
    if (caret == std::string::npos) caret = 0;
    const BytePos from = position_of(bytes, anchor == std::string::npos ? caret : anchor);
    const BytePos to = position_of(bytes, caret);
    move_caret_to_byte(editor, from.offset, from.line, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    move_caret_to_byte(editor, to.offset, to.line,
                       {.reset_anchor = anchor == std::string::npos, .forget_search_origin = true, .notify = true});
}

std::string picture_of(const Editor& editor) {
    std::string bytes = document_bytes(editor);
    const EditorState& s = editor.state;
    const std::size_t caret = index_of(editor, caret_offset(editor), s.caret_line);
    std::size_t anchor = std::string::npos;
    if (s.sel_start() != s.sel_end()) {
        const bool caret_at_end = s.sel_end() == TextPos{caret_char_column(editor), s.caret_line};
        const TextPos other = caret_at_end ? s.sel_start() : s.sel_end();
        anchor = index_of(editor, offset_of_column(editor, other.col, other.line), other.line);
    }
    std::string out;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == anchor) out += '[';
        if (i == caret) out += '|';
        if (i < bytes.size()) out += bytes[i];
    }
    return out;
}

}  // namespace lumaret::testing
