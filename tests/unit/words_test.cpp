/*
 * Checks how bytes are sorted into words, punctuation and blanks, and how word-wise caret movement
 * and the double-click range follow from that sorting. The fixture loads literal bytes into an
 * editor, and the cases hand that document's lines straight to the functions under test. Positions
 * are {offset, line}, both counted from zero, with offsets in bytes. The two motion tests share
 * one document, so a change to its text has to be followed through both tables.
 */
#include "document/words.h"

#include <gtest/gtest.h>

#include "support/document_builder.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

class Words : public ::testing::Test {
protected:
    void load(const std::string& bytes) { testing::make_document(fixture, bytes); }
    const Editor& editor() { return fixture.editor; }

    EditorFixture fixture;
};

// One line per kind of run boundary; each case notes what it shows.
const char* const motion_document =
    "foo bar\r\n"  // 0
    "  next\n"     // 1
    "x abc   \n"   // 2
    "\n"           // 3
    "ab\xE9"
    "cd\n"       // 4
    "\t \n"      // 5
    "a.b\ry\n";  // 6, and an empty last line 7

TEST(CharClasses, OnlyAsciiLettersDigitsAndUnderscoreMakeWords) {
    struct Case {
        std::uint8_t byte;
        CharClass expected;
    };
    // The neighbours of each word range are listed beside its ends: '/' and ':' enclose the
    // digits, '@' and '[' the capitals, '`' and '{' the small letters, so a bound that is off by
    // one fails a row. 0x0B is not blank here, although isspace counts it as space.
    const Case cases[] = {
        {'0', CharClass::word},   {'9', CharClass::word},   {'A', CharClass::word},   {'Z', CharClass::word},
        {'a', CharClass::word},   {'z', CharClass::word},   {'_', CharClass::word},   {'/', CharClass::other},
        {':', CharClass::other},  {'@', CharClass::other},  {'[', CharClass::other},  {'`', CharClass::other},
        {'{', CharClass::other},  {0x00, CharClass::other}, {0x0B, CharClass::other}, {0x7F, CharClass::other},
        {0x80, CharClass::other}, {0xE9, CharClass::other}, {0xFF, CharClass::other}, {'\t', CharClass::blank},
        {'\n', CharClass::blank}, {'\r', CharClass::blank}, {' ', CharClass::blank},
    };
    for (const Case& c : cases) {
        // A uint8_t would stream as a character, so it is widened to print its number.
        EXPECT_EQ(byte_class(c.byte), c.expected) << "byte " << int{c.byte};
    }
}

TEST_F(Words, PositionsOutsideTheBytesAreBlank) {
    load("a.\tb\r\n");
    struct Case {
        std::int32_t offset;
        std::int32_t line;
        CharClass expected;
    };
    const Case cases[] = {
        {-1, 0, CharClass::blank}, {0, 0, CharClass::word},  {1, 0, CharClass::other}, {2, 0, CharClass::blank},
        {3, 0, CharClass::word},   {4, 0, CharClass::blank}, {6, 0, CharClass::blank}, {0, 1, CharClass::blank},
        {0, -1, CharClass::blank}, {0, 2, CharClass::blank},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(char_class(editor().document.lines(), c.offset, c.line), c.expected) << c.offset << "," << c.line;
    }
}

// Both tests that use this also require `moved`, so a row whose `from` equals its `to` does not
// belong here.
struct MotionCase {
    BytePos from;
    BytePos to;
    const char* shows;
};

TEST_F(Words, WordRightStopsAtTheNextRunOrTheEndOfTheText) {
    load(motion_document);
    // A move passes the rest of the current run and the blanks after it, but stops at the end of
    // the text. In "x abc   " the run from 2 ends at 5 and the blanks reach 8, so {2, 2} goes to
    // {8, 2}. A move from the end changes line and skips leading blanks, as {7, 0} to {2, 1}
    // shows.
    const MotionCase cases[] = {
        {{0, 0}, {4, 0}, "past the word and the blank after it"},
        {{4, 0}, {7, 0}, "the last word stops at the end of the text"},
        {{7, 0}, {2, 1}, "from the end, the next line's first non-blank"},
        {{3, 0}, {4, 0}, "from a blank, the next word"},
        {{6, 1}, {0, 2}, "the next line starts with a word"},
        {{2, 2}, {8, 2}, "trailing blanks run to the end of the text"},
        {{8, 2}, {0, 3}, "an empty next line"},
        {{0, 4}, {2, 4}, "0xE9 is punctuation and starts a run"},
        {{2, 4}, {3, 4}, "after the punctuation run"},
        {{5, 4}, {2, 5}, "a next line of blanks only: its end"},
        {{0, 6}, {1, 6}, "a word stops at a full stop"},
        {{1, 6}, {2, 6}, "and the full stop at a word"},
        {{2, 6}, {4, 6}, "a lone CR is blank"},
        {{5, 6}, {0, 7}, "onto the empty last line"},
    };
    for (const MotionCase& c : cases) {
        const WordMove move = word_right(editor().document.lines(), c.from);
        EXPECT_EQ(move.pos, c.to) << c.shows << ": gave " << move.pos.offset << "," << move.pos.line;
        EXPECT_TRUE(move.moved) << c.shows;
    }
}

TEST_F(Words, WordLeftStopsAtTheStartOfTheRunBefore) {
    load(motion_document);
    // Going left, blanks are passed first and then the run before them. In "a.b\ry" the step from
    // 4 passes the CR at 3 and stops at 2, the start of "b". When only blanks lie to the left in a
    // line, the move ends at its offset 0.
    const MotionCase cases[] = {
        {{7, 0}, {4, 0}, "from the end of a word, its start"},
        {{5, 0}, {4, 0}, "from inside a word, its start"},
        {{4, 0}, {0, 0}, "over the blank to the word before"},
        {{0, 1}, {4, 0}, "from offset 0, the previous line's last run"},
        {{6, 1}, {2, 1}, "the first word of a line"},
        {{2, 1}, {0, 1}, "leading blanks stop at the start of the line"},
        {{0, 3}, {2, 2}, "trailing blanks are passed to the word before"},
        {{0, 4}, {0, 3}, "below an empty line, its offset 0"},
        {{5, 4}, {3, 4}, "a word after punctuation"},
        {{3, 4}, {2, 4}, "0xE9 is a run of its own"},
        {{0, 6}, {0, 5}, "a previous line of blanks only: its start"},
        {{4, 6}, {2, 6}, "a lone CR is blank"},
        {{0, 7}, {4, 6}, "from the empty last line"},
    };
    for (const MotionCase& c : cases) {
        const WordMove move = word_left(editor().document.lines(), c.from);
        EXPECT_EQ(move.pos, c.to) << c.shows << ": gave " << move.pos.offset << "," << move.pos.line;
        EXPECT_TRUE(move.moved) << c.shows;
    }
}

TEST_F(Words, TheEndsOfTheDocumentDoNotMove) {
    load("one two");
    const WordMove left = word_left(editor().document.lines(), {0, 0});
    EXPECT_FALSE(left.moved);
    EXPECT_EQ(left.pos, (BytePos{0, 0}));
    const WordMove right = word_right(editor().document.lines(), {7, 0});
    EXPECT_FALSE(right.moved);
    EXPECT_EQ(right.pos, (BytePos{7, 0}));
}

TEST_F(Words, DoubleClickRange) {
    // The literal is broken after \xE9\xE9 because a hex escape takes in every hex digit that
    // follows, and c and d are such digits.
    load(
        "foo bar\n"  // 0
        "a  b\n"     // 1
        "x...y\n"    // 2
        " foo\n"     // 3
        "foo  \n"    // 4
        "ab\xE9\xE9"
        "cd\n"    // 5
        "a\tb");  // 6, with a TAB between
    struct Case {
        std::int32_t offset;
        std::int32_t line;
        WordRange expected;
        const char* shows;
    };
    // Ranges are half open: {0, 3} covers bytes 0 to 2. A single blank gives way to the word
    // before it, or at the start of a line to the word after, while two or more are selected
    // themselves: in "a  b" offsets 1 and 2 both give {1, 3}.
    const Case cases[] = {
        {1, 0, {0, 3}, "on a word, the word"},
        {4, 0, {4, 7}, "on the first byte of a word"},
        {3, 0, {0, 3}, "on a single space between words, the word before"},
        {7, 0, {4, 7}, "at the end of a line ending in a word, that word"},
        {99, 0, {4, 7}, "an offset past the text counts as its end"},
        {1, 1, {1, 3}, "on the first of several spaces, all of them"},
        {2, 1, {1, 3}, "on the last of several spaces, all of them"},
        {2, 2, {1, 4}, "on punctuation, its run"},
        {0, 3, {1, 4}, "a blank at the start of a line gives the word after"},
        {5, 4, {3, 5}, "at the end of trailing blanks, the blanks"},
        {3, 5, {2, 4}, "bytes above 0x7F are punctuation"},
        {1, 6, {0, 1}, "a TAB between words counts as a space"},
        {0, 7, {0, 0}, "a line that does not exist is empty"},
    };
    for (const Case& c : cases) {
        const WordRange range = word_range_at(editor().document.lines(), c.offset, c.line);
        EXPECT_EQ(range.start, c.expected.start) << c.shows;
        EXPECT_EQ(range.end, c.expected.end) << c.shows;
    }
}

TEST_F(Words, DoubleClickOnAnEmptyLineSelectsNothing) {
    load("a\n\nb");
    EXPECT_EQ(word_range_at(editor().document.lines(), 0, 1), (WordRange{0, 0}));
}

}  // namespace
}  // namespace lumaret
