/*
 * Turns a marked string into a document with a caret and selection, and an editor's state back
 * into such a string, so a test can compare the two. On the way in the marks are stripped, the
 * document is made from the remaining bytes, and only then are the marks placed, through the
 * editor's own caret moves. put_caret and put_selection write the selection fields directly
 * instead.
 */
#include "support/picture.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"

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

// The way back from position_of. Nothing is added for line ends, so each line's length has to
// include its own.
std::size_t index_of(const Editor& editor, std::int32_t offset, std::int32_t line) {
    std::size_t index = 0;
    for (std::int32_t i = 0; i < line; ++i) index += static_cast<std::size_t>(editor.document.lines()[i]->length);
    return index + static_cast<std::size_t>(offset);
}

// The picture's bytes with the marks taken out, and where the marks were.
struct Marked {
    std::string bytes;
    std::size_t caret = 0;  // at the start when the picture has no "|"
    std::size_t anchor = std::string::npos;
};

Marked read_marks(const std::string& picture) {
    Marked marked;
    for (char c : picture) {
        if (c == '|') {
            // The size so far is the index of the byte after the mark: "ab[cd|ef" gives anchor 2
            // and caret 4 in "abcdef". A repeated mark overrides the earlier one.
            marked.caret = marked.bytes.size();
        } else if (c == '[') {
            marked.anchor = marked.bytes.size();
        } else {
            marked.bytes += c;
        }
    }
    return marked;
}

void place_marks(Editor& editor, const Marked& marked) {
    const bool selects = marked.anchor != std::string::npos;
    const BytePos from = position_of(marked.bytes, selects ? marked.anchor : marked.caret);
    const BytePos to = position_of(marked.bytes, marked.caret);
    // The first move sets the anchor, and the second keeps it when there is a selection. Without
    // one, both go to the caret.
    move_caret_to_byte(editor, from.offset, from.line,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    move_caret_to_byte(editor, to.offset, to.line,
                       {.reset_anchor = !selects, .forget_search_origin = true, .notify = true});
}

}  // namespace

void make_picture(EditorFixture& fixture, const std::string& picture) {
    const Marked marked = read_marks(picture);
    make_document(fixture, marked.bytes);
    place_marks(fixture.editor, marked);
}

void load_picture(EditorFixture& fixture, const TempDir& dir, const std::string& picture) {
    const Marked marked = read_marks(picture);
    load_bytes(fixture, dir, marked.bytes);
    place_marks(fixture.editor, marked);
}

std::string picture_of(const Editor& editor) {
    std::string bytes = document_bytes(editor);
    const std::size_t caret = index_of(editor, caret_offset(editor), editor.selection.caret.line);
    std::size_t anchor = std::string::npos;
    if (editor.selection.start != editor.selection.end) {
        // The anchor is the end the caret is not at. With start 2, end 4 and the caret at 2, it is
        // 4, and "abcdef" comes out as "ab|cd[ef".
        const bool caret_at_end = editor.selection.end == editor.selection.caret;
        const BytePos other = caret_at_end ? editor.selection.start : editor.selection.end;
        anchor = index_of(editor, other.offset, other.line);
    }
    std::string out;
    // Runs one step past the last byte, so that marks at the end of the document are written too.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == anchor) out += '[';
        if (i == caret) out += '|';
        if (i < bytes.size()) out += bytes[i];
    }
    return out;
}

void put_caret(Editor& editor, TextPos at) {
    editor.selection.caret = byte_position(editor, at);
    editor.selection.caret_column = at.col;
}

// The caret is not moved, so picture_of takes `start` as the anchor only if the caret already
// stands at `end`.
void put_selection(Editor& editor, TextPos start, TextPos end) {
    editor.selection.start = byte_position(editor, start);
    editor.selection.end = byte_position(editor, end);
}

}  // namespace lumaret::testing
