// The caret, the anchor, the selection and the search origin follow the
// document's bytes through every change, whoever makes it.
#include "view/text_selection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

struct MapCase {
    const char* what;
    const char* bytes;
    BytePos position;
    BytePos from;
    BytePos to;
    const char* inserted;
    BytePos expected;
};

// An insert right at a position leaves it in front of the new bytes. A position inside or at the
// end of a replaced range goes to the end of what replaced it: "XYZ" put in at byte 1 ends at 4.
// Once the x between CR and LF is gone the two are one line break, and a position cannot stay
// inside it, so it falls back to byte 1. A line rewritten together with its break keeps the byte
// offset, cut to the new text: 4 becomes 2 in "ab".
const MapCase map_cases[] = {
    {"an insert before it on its line", "abcdef", {4, 0}, {1, 0}, {1, 0}, "xy", {6, 0}},
    {"an insert right at it", "abcdef", {4, 0}, {4, 0}, {4, 0}, "xy", {4, 0}},
    {"an insert after it", "abcdef", {2, 0}, {4, 0}, {4, 0}, "xy", {2, 0}},
    {"a removal around it", "abcdef", {3, 0}, {1, 0}, {5, 0}, "", {1, 0}},
    {"a replacement around it", "abcdef", {3, 0}, {1, 0}, {5, 0}, "XYZ", {4, 0}},
    {"a removal ending at it", "abcdef", {5, 0}, {1, 0}, {5, 0}, "", {1, 0}},
    {"a line break before it", "abcdef", {4, 0}, {2, 0}, {2, 0}, "\r\n", {2, 1}},
    {"lines above it removed", "a\nb\nc\nd", {1, 3}, {0, 1}, {0, 3}, "", {1, 1}},
    {"its line joined to the one above", "ab\r\ncd", {1, 1}, {2, 0}, {0, 1}, "", {3, 0}},
    {"the byte between a CR and its LF removed", "a\rx\nb", {3, 0}, {2, 0}, {3, 0}, "", {1, 0}},
    {"a line rewritten whole", "\tabc\r\nd", {3, 0}, {0, 0}, {6, 0}, "abc\r\n", {3, 0}},
    {"a line rewritten shorter than it", "\tabc\r\nd", {4, 0}, {0, 0}, {6, 0}, "ab\r\n", {2, 0}},
};

TEST(TextSelection, EveryPositionFollowsTheBytesItStandsAt) {
    for (const MapCase& c : map_cases) {
        SCOPED_TRACE(c.what);
        testing::EditorFixture fixture;
        testing::make_document(fixture, c.bytes);
        Editor& editor = fixture.editor;
        editor.selection.caret = editor.selection.anchor = c.position;
        // The start stays at the document's first byte, so the end can move either way without
        // passing it.
        editor.selection.start = {0, 0};
        editor.selection.end = c.position;
        editor.search.origin = c.position;
        const std::string inserted = c.inserted;
        Document::Replacement replacement;
        ASSERT_TRUE(editor.document.prepare_replace(c.from, c.to,
                                                    reinterpret_cast<const std::uint8_t*>(inserted.data()),
                                                    static_cast<std::int32_t>(inserted.size()), replacement));
        // Nothing after this call touches the selection, so the change itself has to move all the
        // positions.
        editor.document.replace(replacement);
        EXPECT_EQ(editor.selection.caret, c.expected);
        EXPECT_EQ(editor.selection.anchor, c.expected);
        EXPECT_EQ(editor.search.origin, c.expected);
        EXPECT_EQ(editor.selection.end, c.expected);
        // A null result means that no rule of the selection is broken.
        EXPECT_EQ(check_invariants(editor.selection, editor.document.lines()), nullptr);
    }
}

// The column the caret was put at survives edits that leave its byte where
// it is, so Down past a short line and back returns to it; an edit that
// moves its byte gives it the column of that byte.
TEST(TextSelection, TheCaretKeepsItsColumnUntilAnEditMovesItsByte) {
    testing::EditorFixture fixture;
    testing::make_document(fixture, "abc\r\nlonger line");
    Editor& editor = fixture.editor;
    editor.selection.caret = {3, 0};
    // The line has three bytes, so column 9 lies past its text, as after a move down from a longer
    // line.
    editor.selection.caret_column = 9;
    // The assertion returns from the lambda alone, and strlen ends the bytes at the first zero.
    const auto replace = [&](BytePos from, BytePos to, const char* bytes) {
        Document::Replacement replacement;
        ASSERT_TRUE(editor.document.prepare_replace(from, to, reinterpret_cast<const std::uint8_t*>(bytes),
                                                    static_cast<std::int32_t>(std::strlen(bytes)), replacement));
        editor.document.replace(replacement);
    };
    // This edit is on the line below the caret, so column 9 stays.
    replace({0, 1}, {6, 1}, "");
    EXPECT_EQ(caret_position(editor), (TextPos{9, 0}));
    // The insert moves the caret from byte 3 to byte 4, and the column becomes 4 rather than 9 or
    // 10.
    replace({0, 0}, {0, 0}, "x");
    EXPECT_EQ(editor.selection.caret, (BytePos{4, 0}));
    EXPECT_EQ(caret_position(editor), (TextPos{4, 0}));
}

}  // namespace
}  // namespace lumaret
