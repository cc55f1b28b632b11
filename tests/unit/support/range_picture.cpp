/*
 * Converts between a text range and a string with the range's markers drawn into the bytes. One
 * function parses such a picture, another draws one from a line table, and the last loads the
 * parsed bytes into a fixture's editor.
 */
#include "support/range_picture.h"

#include "support/document_builder.h"

namespace lumaret::testing {

RangePicture read_range_picture(const std::string& picture) {
    RangePicture read;
    BytePos at;
    for (const char c : picture) {
        if (c == '[' || c == '|') read.range.start = at;
        if (c == ']' || c == '|') read.range.end = at;
        if (c == '[' || c == ']' || c == '|') continue;
        read.bytes += c;
        ++at.offset;
        if (c == '\n') at = {0, at.line + 1};
    }
    return read;
}

std::string range_picture(const LineTable& lines, TextRange range) {
    std::string picture;
    const auto mark = [&](BytePos at) {
        if (range.start == range.end) {
            if (at == range.start) picture += '|';
            return;
        }
        if (at == range.start) picture += '[';
        if (at == range.end) picture += ']';
    };
    for (std::int32_t line = 0; line < lines.count(); ++line) {
        const Line& l = *lines[line];
        for (std::int32_t offset = 0; offset < l.length; ++offset) {
            // Offsets inside a line's terminator get no marker: in "ab\r\n" positions 0 to 2 are
            // marked but 3, between CR and LF, is not, so a range end there would be absent from
            // the picture.
            if (offset <= text_length(l)) mark({offset, line});
            picture += static_cast<char>(l.data[offset]);
        }
        if (line == lines.count() - 1) mark({l.length, line});
    }
    return picture;
}

TextRange make_range_document(EditorFixture& fixture, const std::string& picture) {
    const RangePicture read = read_range_picture(picture);
    make_document(fixture, read.bytes);
    return read.range;
}

}  // namespace lumaret::testing
