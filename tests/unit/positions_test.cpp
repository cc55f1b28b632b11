/*
 * Checks how byte offsets in a line, screen columns and caret positions are turned into one
 * another, and what a selection copies. The tests load literal bytes into a fresh fixture, set the
 * caret or selection directly and compare the answers with numbers worked out by hand. A position
 * is a column and a line, in that order, while offsets count bytes, so the two part after a TAB;
 * stops lie every 4 columns.
 */
#include "view/editor_positions.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

class Positions : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    Editor& editor() { return fixture.editor; }
    DocumentView& state() { return fixture.editor.view; }
    void select(TextPos start, TextPos end) { testing::put_selection(editor(), start, end); }

    EditorFixture fixture;
};

TEST_F(Positions, ATabRunsToTheNextStop) {
    load("a\tb");
    // Offset 3 is the end of the line. The TAB at offset 1 starts at column 1 and ends at the stop
    // at 4, where b begins.
    const std::int32_t columns[] = {0, 1, 4, 5};
    for (std::int32_t offset = 0; offset <= 3; ++offset) {
        EXPECT_EQ(column_of_offset(editor(), offset, 0), columns[offset]) << "offset " << offset;
    }
    // Columns 1 to 3 all lie in the TAB, and those past the end give the end, offset 3.
    const std::int32_t offsets[] = {0, 1, 1, 1, 2, 3, 3, 3};
    for (std::int32_t column = 0; column < 8; ++column) {
        EXPECT_EQ(offset_of_column(editor(), column, 0), offsets[column]) << "column " << column;
    }
}

TEST_F(Positions, EveryColumnOfRunsAndTabsFindsTheCharacterCoveringIt) {
    load("ab\t\tcd");  // a b, TAB to 4, TAB to 8, c d, the end at 10
    const std::int32_t offsets[] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 5, 6, 6};
    const std::int32_t starts[] = {0, 1, 2, 2, 4, 4, 4, 4, 8, 9, 10, 10};
    for (std::int32_t column = 0; column < 12; ++column) {
        testing::put_caret(editor(), {column, 0});
        EXPECT_EQ(caret_offset(editor()), offsets[column]) << "column " << column;
        EXPECT_EQ(caret_char_column(editor()), starts[column]) << "column " << column;
    }
}

TEST_F(Positions, TerminatorsHaveNoColumns) {
    load("ab\r\nab\n\tab\r");
    EXPECT_EQ(line_text_length(editor(), 0), 2);
    // The stored length counts the CR LF that the text length leaves out.
    EXPECT_EQ(state().document.lines()[0]->length, 4);
    EXPECT_EQ(line_text_length(editor(), 1), 2);
    // A CR without LF is text and takes a column.
    EXPECT_EQ(line_text_length(editor(), 2), 4);
    // TAB to 4, then a, b and the lone CR: 7 columns.
    EXPECT_EQ(line_width(editor(), 2), 7);
    EXPECT_EQ(column_of_offset(editor(), 99, 0), 2);
}

TEST_F(Positions, AnEmptyDocumentHasOneEmptyLine) {
    EXPECT_EQ(state().document.lines().count(), 1);
    EXPECT_EQ(state().document.lines()[0]->length, 0);
    EXPECT_EQ(offset_of_column(editor(), 5, 0), 0);
    EXPECT_EQ(column_of_offset(editor(), 5, 0), 0);
}

TEST_F(Positions, TheCaretSnapsToTheCharacterUnderIt) {
    load("\tx\nab");
    struct Case {
        TextPos caret;
        std::int32_t char_column;
        std::int32_t offset;
    };
    // Column 2 falls in the TAB and snaps back to its start; column 9 lies past x and gives the
    // line's end at column 5, offset 2.
    const Case cases[] = {
        {{0, 0}, 0, 0}, {{2, 0}, 0, 0}, {{4, 0}, 4, 1}, {{9, 0}, 5, 2}, {{7, 1}, 2, 2},
    };
    for (const Case& c : cases) {
        testing::put_caret(editor(), c.caret);
        EXPECT_EQ(caret_char_column(editor()), c.char_column) << c.caret.col << "," << c.caret.line;
        EXPECT_EQ(caret_offset(editor()), c.offset) << c.caret.col << "," << c.caret.line;
    }
}

TEST_F(Positions, AdvanceCountsTerminatorBytesAndCrossesLines) {
    load("ab\r\ncd\nef");
    struct Case {
        TextPos from;
        std::int64_t count;
        TextPos expected;
    };
    // From 0,0 a count of 5 uses up a, b, CR and LF, then c, which gives 1,1.
    const Case cases[] = {
        {{0, 0}, 0, {0, 0}}, {{0, 0}, 1, {1, 0}},
        {{2, 0}, 1, {2, 0}},  // between CR and LF: still the end of the text
        {{2, 0}, 2, {0, 1}}, {{0, 0}, 5, {1, 1}},
        {{1, 1}, 2, {0, 2}}, {{0, 0}, 100, {2, 2}},  // past the end stops at the end of the last line
        {{2, 2}, 1, {2, 2}},
    };
    for (const Case& c : cases) {
        const TextPos result = advance_position(editor(), c.from, c.count);
        EXPECT_EQ(result, c.expected) << "from " << c.from.col << "," << c.from.line << " by " << c.count << " gave "
                                      << result.col << "," << result.line;
    }
}

TEST_F(Positions, CopySelectionTakesTerminatorsOfLinesItCrosses) {
    load("hello\r\nworld\n\tend");
    struct Case {
        TextPos start;
        TextPos end;
        std::string bytes;
    };
    // A TAB is copied only when the selection reaches its end: column 3 snaps back to its start at
    // 0, column 4 takes it in. Column 99 stops at the end of the text, without the LF.
    const Case cases[] = {
        {{2, 0}, {0, 1}, "llo\r\n"},
        {{0, 0}, {3, 2}, "hello\r\nworld\n"},  // column 3 lies inside the tab
        {{0, 0}, {4, 2}, "hello\r\nworld\n\t"},
        {{4, 2}, {6, 2}, "en"},
        {{1, 1}, {99, 1}, "orld"},
    };
    for (const Case& c : cases) {
        select(c.start, c.end);
        EXPECT_EQ(selection_byte_count(editor()), static_cast<std::int64_t>(c.bytes.size()));
        const ByteBlock block = copy_selection(editor());
        ASSERT_NE(block.data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data), static_cast<std::size_t>(block.size)), c.bytes);
        // A zero byte follows the data and is not counted in the size.
        EXPECT_EQ(block.data[block.size], 0);
        // The block belongs to the caller, who gives it back to the heap.
        fixture.fake.heap.release(block.data);
    }
    select({0, 0}, {0, 0});
    EXPECT_EQ(copy_selection(editor()).data, nullptr);
}

TEST_F(Positions, CopySelectionReportsMemoryItCannotGet) {
    load("abc");
    select({0, 0}, {2, 0});
    // Null also stands for an empty selection, so the message is what tells a failed allocation
    // apart.
    fixture.fake.heap.fail_allocation(1);
    EXPECT_EQ(copy_selection(editor()).data, nullptr);
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    EXPECT_EQ(fixture.fake.messages.shown[0].caption, "Out Of Memory");
    EXPECT_EQ(fixture.fake.messages.shown[0].text, "Lumaret");
    EXPECT_EQ(fixture.fake.messages.shown[0].owner, MessageOwner::none);
}

}  // namespace
}  // namespace lumaret
