/*
 * Checks the rectangular selection from the keys and mouse that make it, through edits on all its
 * lines, to its way over the clipboard. The tests build a document from a small picture, drive it
 * with actions or mouse calls, and compare a picture of the result. Pictures from block_picture
 * show the rectangle, those from picture_of the caret and the ordinary selection. Most groups are
 * tables of cases, and each case gets a fresh fixture, so no clipboard or undo history passes from
 * one to the next.
 */
#include "view/block_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "app/executor.h"
#include "editing/clipboard.h"
#include "support/fake_platform.h"
#include "support/picture.h"
#include "view/editor_positions.h"
#include "view/mouse.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using A = ActionCode;
using testing::EditorFixture;

// The document's lines with the rectangle's row on each marked "[" ... "]",
// a TAB shown as ">" and the cells the rectangle reaches past a line's end
// as ".".
std::string block_picture(const Editor& editor) {
    const LineTable& lines = editor.document.lines();
    // Taken whether or not there is a rectangle; the values are used only behind has_block below.
    const BlockBounds bounds = block_bounds(editor);
    std::string out;
    for (std::int32_t line = 0; line < lines.count(); ++line) {
        const LineBytes bytes = lines.bytes(line);
        const std::int32_t length = line_text_length(editor, line);
        std::string text;
        // One character for each byte, so the byte offsets of a row can index `text` directly. A
        // CR that does not end the line is part of the text and shows up in the picture.
        for (std::int32_t i = 0; i < length; ++i) text += bytes[i] == '\t' ? '>' : static_cast<char>(bytes[i]);
        if (has_block(editor) && line >= bounds.top && line <= bounds.bottom) {
            // A row has two measures: `from` and `to` are byte offsets into the line,
            // `from_column` and `to_column` are screen columns, which may lie past the line's end.
            const BlockRow row = block_row(editor, bounds, line);
            const std::int32_t width = line_width(editor, line);
            std::string inside = text.substr(row.from, row.to - row.from);
            std::string before = text.substr(0, row.from);
            // Cells between the line's end and the left edge: for "a" with a rectangle over
            // columns 3 to 4, the width is 1 and two dots come before the bracket, giving
            // "a..[.]".
            if (row.from_column > width) before += std::string(row.from_column - width, '.');
            // Counting starts at the later of the line's end and the left edge, so that the dots
            // already put before the bracket are not counted again. For "ab" and columns 1 to 4
            // that is 4 - 2, two dots: "a[b..]".
            if (row.to_column > std::max(width, row.from_column))
                inside += std::string(row.to_column - std::max(width, row.from_column), '.');
            text = before + "[" + inside + "]" + text.substr(row.to);
        }
        // Lines are joined with a bare LF whatever their terminators are, so the expected pictures
        // hold "\n" even where the document has CR LF.
        out += text + (line + 1 < lines.count() ? "\n" : "");
    }
    return out;
}

// `before` may also hold "[" for the anchor of an ordinary selection. `size` reads columns, a
// multiplication sign, then lines.
struct MakeCase {
    const char* name;
    const char* before;  // "|" is the caret
    std::vector<A> keys;
    const char* after;
    const char* size;  // the status bar's character part
};

// Tab size 4.
const MakeCase make_cases[] = {
    {"down and right",
     "ab|cdef\r\nghijkl\r\nmn",
     {A::block_down, A::block_right, A::block_right},
     "ab[cd]ef\ngh[ij]kl\nmn",
     "2\u00d72"},
    {"a width of 0 is a caret across lines",
     "ab|cd\nefgh\nijkl",
     {A::block_down, A::block_down},
     "ab[]cd\nef[]gh\nij[]kl",
     "0\u00d73"},
    {"up and left from the anchor",
     "abcd\nefgh\nij|kl",
     {A::block_up, A::block_left},
     "abcd\ne[f]gh\ni[j]kl",
     "1\u00d72"},
    {"past the end of a short line",
     "abcdef|\nab\nabcdef",
     {A::block_down, A::block_down},
     "abcdef[]\nab....[]\nabcdef[]",
     "0\u00d73"},
    {"a short line inside the rectangle",
     "a|bcdef\nab\nabcdef",
     {A::block_right, A::block_right, A::block_right, A::block_down, A::block_down},
     "a[bcd]ef\na[b..]\na[bcd]ef",
     "3\u00d73"},
    {"a short line left of the rectangle",
     "abc|def\na\nabcdef",
     {A::block_right, A::block_down, A::block_down},
     "abc[d]ef\na..[.]\nabc[d]ef",
     "1\u00d73"},
    // "a>b": the TAB covers columns 1 to 3.
    {"an edge inside a TAB takes the TAB",
     "abcdef\na\tb\nabcdef",
     {A::block_right, A::block_right, A::block_down, A::block_down},
     "[ab]cdef\n[a>]b\n[ab]cdef",
     "2\u00d73"},
    {"a left edge inside a TAB takes the TAB",
     "ab|cdef\na\tb\n",
     {A::block_right, A::block_down},
     "ab[c]def\na[>]b\n",
     "1\u00d72"},
    {"home and end", "ab|cd\nabcdef", {A::block_down, A::block_line_end}, "ab[cd..]\nab[cdef]", "4\u00d72"},
    {"home", "ab|cd\nabcdef", {A::block_down, A::block_line_start}, "[ab]cd\n[ab]cdef", "2\u00d72"},
    {"CR-only and LF-only lines",
     "a|bc\rd\nabc\nabc\r\n",
     {A::block_down, A::block_down, A::block_right},
     "a[b]c\rd\na[b]c\na[b]c\n",
     "1\u00d73"},
    {"across the last line without a terminator",
     "ab\r\na|bc",
     {A::block_up, A::block_right},
     "a[b]\na[b]c",
     "1\u00d72"},
    {"from a selection's anchor", "a[bc|d\nabcd", {A::block_down}, "a[bc]d\na[bc]d", "2\u00d72"},
};

TEST(BlockSelection, AltShiftKeysMakeAndExtendARectangle) {
    for (const MakeCase& c : make_cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture;
        fixture.editor.settings.tab_size = 4;
        testing::make_picture(fixture, c.before);
        for (A key : c.keys) execute_action(fixture.editor, key);
        EXPECT_EQ(block_picture(fixture.editor), c.after);
        EXPECT_EQ(fixture.fake.window.status[3], c.size);
        // A rectangle does not count as an ordinary selection, not even when it grew out of one,
        // as in the last case.
        EXPECT_FALSE(has_selection(fixture.editor));
    }
}

TEST(BlockSelection, APlainMoveOrAClickEndsTheRectangle) {
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "move");
        EditorFixture fixture;
        testing::make_picture(fixture, "ab|cd\nabcd\nabcd");
        execute_action(fixture.editor, A::block_down);
        execute_action(fixture.editor, A::block_right);
        // Drops the repaints that making the rectangle caused, so that only those of the move or
        // click are judged below.
        fixture.fake.window.invalidated.clear();
        if (click) {
            left_click(fixture.editor, {2 + 8 * 3, 16 * 2 + 1}, false);
        } else {
            execute_action(fixture.editor, A::right);
        }
        EXPECT_FALSE(has_block(fixture.editor));
        EXPECT_EQ(block_picture(fixture.editor), "abcd\nabcd\nabcd");
        EXPECT_EQ(fixture.fake.window.status[3], click ? "Ch 4" : "Ch 5");
        // The rows it covered are repainted.
        bool repainted = false;
        for (const Rect& rect : fixture.fake.window.invalidated) repainted |= rect.top <= 0 && rect.bottom >= 32;
        EXPECT_TRUE(repainted);
    }
}

TEST(BlockSelection, ShiftMovesFromARectangleSelectAsUsual) {
    EditorFixture fixture;
    testing::make_picture(fixture, "ab|cd\nabcd");
    execute_action(fixture.editor, A::block_down);
    execute_action(fixture.editor, A::shift_right);
    EXPECT_FALSE(has_block(fixture.editor));
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab[cd\nabc|d");
}

}  // namespace
}  // namespace lumaret

namespace lumaret {
namespace {

// `after` is in the notation of block_picture, so it also fixes where the rectangle stands once
// the edit is done.
struct EditCase {
    const char* name;
    const char* before;   // "|" is the caret the rectangle starts from
    std::vector<A> keys;  // making the rectangle
    const char* typed;    // typed bytes, or null for the action
    A action;
    const char* after;  // the document and the rectangle afterwards
};

// Typing pads a short line up to the rectangle's column: "a" at column 3 gets two spaces, then the
// X. Backspace and Delete leave a line alone where it has nothing to remove. When an empty
// rectangle's column falls inside a TAB, the text goes in before the TAB and the TAB stays, hence
// "aX[]>b".
const EditCase edit_cases[] = {
    {"typing at a width of 0 goes on every line",
     "ab|cd\nabcd\nabcd",
     {A::block_down, A::block_down},
     "X",
     A::type_text,
     "abX[]cd\nabX[]cd\nabX[]cd"},
    {"typing replaces a wider block",
     "a|bcd\nabcd",
     {A::block_down, A::block_right, A::block_right},
     "XY",
     A::type_text,
     "aXY[]d\naXY[]d"},
    {"a short line is padded before typed text",
     "abc|d\na\nabcd",
     {A::block_down, A::block_down},
     "X",
     A::type_text,
     "abcX[]d\na  X[]\nabcX[]d"},
    {"Backspace at a width of 0 on every line",
     "ab|cd\nabcd\na",
     {A::block_down, A::block_down},
     nullptr,
     A::backspace,
     "a[]cd\na[]cd\na[]"},
    {"Delete at a width of 0 on every line",
     "ab|cd\nabcd\nab",
     {A::block_down, A::block_down},
     nullptr,
     A::delete_forward,
     "ab[]d\nab[]d\nab[]"},
    {"Delete of a wider block",
     "a|bcd\r\nab\r\nabcd",
     {A::block_down, A::block_down, A::block_right, A::block_right},
     nullptr,
     A::delete_forward,
     "a[]d\na[]\na[]d"},
    {"Backspace never pads a short line",
     "abc|d\na\nabcd",
     {A::block_down, A::block_down, A::block_right},
     nullptr,
     A::backspace,
     "abc[]\na..[]\nabc[]"},
    {"a block over a TAB takes it whole", "ab|cd\na\tb", {A::block_down}, "X", A::type_text, "abX[]cd\naX[]>b"},
    {"CR-only and LF-only lines",
     "a|bc\rd\nabc\nabc\r\n",
     {A::block_down, A::block_down, A::block_right},
     "X",
     A::type_text,
     "aX[]c\rd\naX[]c\naX[]c\n"},
    {"across the last line without a terminator", "ab\r\na|bc", {A::block_up}, "X", A::type_text, "aX[]b\naX[]bc"},
};

TEST(BlockSelection, EditsActOnEveryLineAsOneUndoStep) {
    for (const EditCase& c : edit_cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture;
        Editor& editor = fixture.editor;
        testing::make_picture(fixture, c.before);
        // Taken before the keys run, so it holds no brackets; the comparison after undo therefore
        // also shows that the rectangle is gone.
        const std::string original = block_picture(editor);
        for (A key : c.keys) execute_action(editor, key);
        const auto* typed = reinterpret_cast<const std::uint8_t*>(c.typed);
        // A null `typed` is passed on with length 0, for the actions that take no text.
        execute_action(editor, c.action, typed, c.typed ? static_cast<std::int32_t>(std::strlen(c.typed)) : 0);
        EXPECT_EQ(block_picture(editor), c.after);
        // A single undo has to bring back every line, padding included.
        execute_action(editor, A::undo);
        EXPECT_EQ(block_picture(editor), original);
        execute_action(editor, A::redo);
        // Redo brings back the text but no rectangle, so the brackets and the dots past line ends
        // are stripped from the expected picture: "abc[]", "a..[]", "abc[]" become "abc", "a",
        // "abc". This works only while no case uses a bracket or a dot as document text.
        std::string redone = c.after;
        std::erase_if(redone, [](char ch) { return ch == '[' || ch == ']'; });
        EXPECT_EQ(block_picture(editor), std::regex_replace(redone, std::regex("\\.+"), ""));
    }
}

// The two typed bytes replace "bc" on the first two lines. The last line ends at the rectangle's
// column, so there is nothing to overwrite and the text is appended.
TEST(BlockSelection, OverwriteModeOverwritesOnEveryLine) {
    EditorFixture fixture;
    testing::make_picture(fixture, "a|bcd\nabcd\na");
    fixture.editor.settings.insert_mode = 0;
    execute_action(fixture.editor, A::block_down);
    execute_action(fixture.editor, A::block_down);
    execute_action(fixture.editor, A::type_text, reinterpret_cast<const std::uint8_t*>("XY"), 2);
    EXPECT_EQ(block_picture(fixture.editor), "aXY[]d\naXY[]d\naXY[]");
}

TEST(BlockSelection, EnterEndsTheRectangleFirst) {
    EditorFixture fixture;
    testing::make_picture(fixture, "ab|cd\nabcd");
    execute_action(fixture.editor, A::block_down);
    execute_action(fixture.editor, A::new_line);
    EXPECT_FALSE(has_block(fixture.editor));
    EXPECT_EQ(testing::picture_of(fixture.editor), "abcd\nab\r\n|cd");
}

}  // namespace
}  // namespace lumaret

namespace lumaret {
namespace {

std::string bytes_of(const std::optional<std::vector<std::uint8_t>>& block) {
    if (!block) return "(none)";
    const auto bytes = private_block_bytes(*block);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(unsound)";
}

// The rectangle covers columns 1 to 3. The short line gives just its "b", without padding, and the
// third gives its whole TAB because the right edge falls inside it. Each row ends in CR LF, the
// last one too, although the document uses LF. Copying leaves the rectangle in place.
TEST(BlockClipboard, CopyPutsTheRowsAsTextPrivateBytesAndTheBlockMark) {
    EditorFixture fixture;
    fixture.editor.settings.tab_size = 4;
    testing::make_picture(fixture, "a|bcd\nab\na\tbc");
    for (A key : {A::block_down, A::block_down, A::block_right, A::block_right}) execute_action(fixture.editor, key);
    execute_action(fixture.editor, A::copy);
    const auto& clipboard = fixture.fake.clipboard;
    EXPECT_EQ(bytes_of(clipboard.private_data), "bc\r\nb\r\n\t\r\n");
    EXPECT_EQ(bytes_of(clipboard.block_data), "bc\r\nb\r\n\t\r\n");
    EXPECT_EQ(testing::narrow(clipboard.unicode.value_or(u"")), "bc\r\nb\r\n\t\r\n");
    EXPECT_TRUE(has_block(fixture.editor));
}

TEST(BlockClipboard, CutRemovesTheBlockAndPasteGivesItBackAsOneUndoStep) {
    EditorFixture fixture;
    testing::make_picture(fixture, "a|bcd\nabcd\nabcd");
    for (A key : {A::block_down, A::block_down, A::block_right, A::block_right}) execute_action(fixture.editor, key);
    execute_action(fixture.editor, A::cut);
    EXPECT_EQ(block_picture(fixture.editor), "a[]d\na[]d\na[]d");
    // The cut left an empty rectangle at column 1 of the three lines, and each row returns to its
    // own line. Unlike typing, pasting a block ends the rectangle, with the caret at the top left
    // of what came in.
    execute_action(fixture.editor, A::paste);
    EXPECT_FALSE(has_block(fixture.editor));
    EXPECT_EQ(testing::picture_of(fixture.editor), "a|bcd\nabcd\nabcd");
    // One undo takes back all three pasted rows and stops there: the cut remains in force.
    execute_action(fixture.editor, A::undo);
    EXPECT_EQ(block_picture(fixture.editor), "ad\nad\nad");
}

// The caret in `after` stands where it stood in `before`, ahead of the first pasted row.
struct PasteCase {
    const char* name;
    const char* before;
    const char* rows;  // the block's bytes on the clipboard
    const char* after;
};

// In the third case the caret is on the last line, at column 1. X goes there, while Y and Z need
// new lines, each padded with one space to reach column 1 and set off by CR LF. The terminator
// after the last row adds no further line.
const PasteCase paste_cases[] = {
    {"row i goes on line caret + i", "a|bc\nabc\nabc", "X\r\nY\r\n", "a|Xbc\naYbc\nabc"},
    {"short lines are padded", "abc|d\na\nabcd", "X\r\nY\r\n", "abc|Xd\na  Y\nabcd"},
    {"lines are added at the end", "ab\r\na|b", "X\r\nY\r\nZ\r\n", "ab\r\na|Xb\r\n Y\r\n Z"},
    {"LF-only rows", "|ab\nab", "X\nY\n", "|Xab\nYab"},
};

TEST(BlockClipboard, APastedBlockGoesRowByRowAtTheCaretsColumn) {
    for (const PasteCase& c : paste_cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture;
        testing::make_picture(fixture, c.before);
        const std::string rows = c.rows;
        // Sets by hand both the block mark and the same rows as text, two of the forms that
        // copying a rectangle leaves on the clipboard.
        fixture.fake.clipboard.block_data = make_private_block(reinterpret_cast<const std::uint8_t*>(rows.data()),
                                                               static_cast<std::int32_t>(rows.size()));
        fixture.fake.clipboard.unicode = testing::wide(rows);
        execute_action(fixture.editor, A::paste);
        EXPECT_EQ(testing::picture_of(fixture.editor), c.after);
        execute_action(fixture.editor, A::undo);
        // Only the text is compared after undo, so the caret mark is removed from both sides and
        // its place is left unchecked.
        const auto without_caret = [](const std::string& picture) {
            return std::regex_replace(picture, std::regex("\\|"), "");
        };
        EXPECT_EQ(without_caret(testing::picture_of(fixture.editor)), without_caret(c.before));
    }
}

// With plain text on the clipboard and no block mark, paste acts like typing: the text is repeated
// on each line and the rectangle stays, now empty behind the text at column 3.
TEST(BlockClipboard, TextOfOneLineGoesOnEveryLineOfTheRectangle) {
    EditorFixture fixture;
    testing::make_picture(fixture, "a|bc\nabc");
    execute_action(fixture.editor, A::block_down);
    fixture.fake.clipboard.unicode = u"XY";
    execute_action(fixture.editor, A::paste);
    EXPECT_EQ(block_picture(fixture.editor), "aXY[]bc\naXY[]bc");
}

TEST(BlockClipboard, TheRingKeepsABlockAsABlock) {
    EditorFixture fixture;
    testing::make_picture(fixture, "a|bc\nabc");
    execute_action(fixture.editor, A::block_down);
    execute_action(fixture.editor, A::block_right);
    execute_action(fixture.editor, A::copy);
    execute_action(fixture.editor, A::document_start);
    // With the clipboard emptied, the rows can come only from the ring. They land one to a line at
    // column 0; pasted as ordinary text, the line ends between them would have split the first
    // line.
    fixture.fake.clipboard.empty();
    execute_action(fixture.editor, A::cycle_clipboard_ring);
    EXPECT_EQ(testing::picture_of(fixture.editor), "|babc\nbabc");
}

}  // namespace
}  // namespace lumaret

namespace lumaret {
namespace {

// The left edge of column `column` on row `row`, a pixel into the cell's height.
PixelPoint at_cell(int column, int row) { return {2 + 8 * column, 16 * row + 1}; }

// Both points are in pixels; `after` is the picture while the drag is still going on, as no case
// releases the button.
struct DragCase {
    const char* name;
    PixelPoint press;
    PixelPoint drag;
    const char* after;
};

// A press past a line's end keeps its column instead of snapping back to the text, so on "ab"
// column 4 stays 4. In the last case the press is 5 pixels into the 8 of cell 1 and rounds up to
// column 2, while the drag is 2 pixels into cell 3 and rounds down to column 3.
const DragCase drag_cases[] = {
    {"down and right", at_cell(1, 0), at_cell(6, 2), "a[bcdef]\na[b....]\na[bcdef]"},
    {"up and left", at_cell(5, 2), at_cell(2, 0), "ab[cde]f\nab[...]\nab[cde]f"},
    {"a press past the end of a short line", at_cell(4, 1), at_cell(5, 2), "abcdef\nab..[.]\nabcd[e]f"},
    {"the nearer edge of a cell", {2 + 8 * 1 + 5, 1}, {2 + 8 * 3 + 2, 16 + 1}, "ab[c]def\nab[.]\nabcdef"},
};

// The press fixes one corner and the drag sets the opposite one. Their order does not matter: from
// column 5 of row 2 up to column 2 of row 0 still gives columns 2 to 5 on all three lines.
TEST(BlockMouse, AnAltDragSelectsTheRectangleFromThePressToThePointer) {
    for (const DragCase& c : drag_cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture;
        testing::make_picture(fixture, "abcdef\nab\nabcdef");
        block_click(fixture.editor, c.press);
        block_drag_to(fixture.editor, c.drag);
        EXPECT_EQ(block_picture(fixture.editor), c.after);
    }
}

TEST(BlockMouse, EscapeDuringTheDragEndsTheRectangle) {
    EditorFixture fixture;
    testing::make_picture(fixture, "abcdef\nab\nabcdef");
    block_click(fixture.editor, at_cell(1, 0));
    block_drag_to(fixture.editor, at_cell(3, 2));
    cancel_drag(fixture.editor);
    EXPECT_FALSE(has_block(fixture.editor));
    EXPECT_EQ(testing::picture_of(fixture.editor), "a|bcdef\nab\nabcdef");
}

}  // namespace
}  // namespace lumaret
