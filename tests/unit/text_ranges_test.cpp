/*
 * Checks how text ranges expand to a unit, move by units, have one end moved or set, and are
 * clamped into the document. Cases are mostly pictures: loading one builds its document and
 * returns the marked range, the operation runs against the editor's line table, and the result is
 * drawn back as a picture to compare. The moving functions change the range in place and return
 * the signed number of units moved. Later tests cover stale ranges, an editor without lines, and
 * the agreement of unit boundaries walked in both directions.
 */
#include "automation/text_ranges.h"

#include <gtest/gtest.h>

#include <vector>

#include "editing/mutation.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/range_picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// Pictures of one document: `[` and `]` mark a range, `|` an empty one. Its
// lines end in CR LF, LF and nothing, with a TAB, an empty line and a lone
// CR, which is text:
//   0 "ab cd" CR LF   1 TAB "x" LF   2 LF   3 "p" CR "q r" CR LF   4 "end"
#define LINE0   "ab cd\r\n"
#define LINE1   "\tx\n"
#define LINE2   "\n"
#define LINE3   "p\rq r\r\n"
#define LINE4   "end"
// Adjacent literals join at compile time, so a case spells out the lines that carry markers and
// takes the rest of the document from these macros.
#define AFTER0  LINE1 LINE2 LINE3 LINE4
#define BEFORE4 LINE0 LINE1 LINE2 LINE3

// Within lumaret, plain "testing" finds lumaret::testing, so names from gtest need the leading
// "::". One fixture serves a whole table of cases because load() replaces its document each time.
class TextRanges : public ::testing::Test {
protected:
    TextRange load(const std::string& picture) { return testing::make_range_document(fixture, picture); }
    const LineTable& lines() { return fixture.editor.document.lines(); }
    std::string picture(TextRange range) { return testing::range_picture(lines(), range); }

    EditorFixture fixture;
};

struct ExpandCase {
    TextUnit unit;
    const char* before;
    const char* after;
};

// Only the start of the range decides the unit: "a[b cd\r\n\tx]" by character gives "a[b] cd". CR
// LF is one character, a lone CR is one as well, and a word takes the blanks after it, as in "[ab
// ]cd". At the end of the document, character and word give an empty range, while line gives the
// last line. In these cases format acts as word, paragraph as line, and page as the whole
// document.
const ExpandCase expansions[] = {
    {TextUnit::character, "|ab cd\r\n" AFTER0, "[a]b cd\r\n" AFTER0},
    {TextUnit::character, "ab cd|\r\n" AFTER0, "ab cd[\r\n]" AFTER0},
    {TextUnit::character, LINE0 "|\tx\n" LINE2 LINE3 LINE4, LINE0 "[\t]x\n" LINE2 LINE3 LINE4},
    {TextUnit::character, LINE0 LINE1 LINE2 "p|\rq r\r\n" LINE4, LINE0 LINE1 LINE2 "p[\r]q r\r\n" LINE4},
    {TextUnit::character, LINE0 LINE1 "|\n" LINE3 LINE4, LINE0 LINE1 "[\n]" LINE3 LINE4},
    {TextUnit::character, "a[b cd\r\n\tx]\n" LINE2 LINE3 LINE4, "a[b] cd\r\n" AFTER0},
    {TextUnit::character, BEFORE4 "end|", BEFORE4 "end|"},
    {TextUnit::format, "a|b cd\r\n" AFTER0, "[ab ]cd\r\n" AFTER0},
    {TextUnit::word, "a|b cd\r\n" AFTER0, "[ab ]cd\r\n" AFTER0},
    {TextUnit::word, "ab c[d]\r\n" AFTER0, "ab [cd]\r\n" AFTER0},
    // From the end of a text the next word starts after the next line's blanks.
    {TextUnit::word, "ab cd|\r\n" AFTER0, "ab cd[\r\n\t]x\n" LINE2 LINE3 LINE4},
    {TextUnit::word, "ab cd\r\n|\tx\n" LINE2 LINE3 LINE4, "ab cd[\r\n\t]x\n" LINE2 LINE3 LINE4},
    {TextUnit::word, LINE0 "\tx\n|\n" LINE3 LINE4, LINE0 "\tx\n[\n]" LINE3 LINE4},
    {TextUnit::word, LINE0 LINE1 LINE2 "p|\rq r\r\n" LINE4, LINE0 LINE1 LINE2 "[p\r]q r\r\n" LINE4},
    {TextUnit::word, LINE0 LINE1 LINE2 "p\rq |r\r\n" LINE4, LINE0 LINE1 LINE2 "p\rq [r]\r\n" LINE4},
    {TextUnit::word, BEFORE4 "end|", BEFORE4 "end|"},
    {TextUnit::line, "ab c|d\r\n" AFTER0, "[ab cd\r\n]" AFTER0},
    {TextUnit::line, "ab cd|\r\n" AFTER0, "[ab cd\r\n]" AFTER0},
    {TextUnit::line, LINE0 "\t|x\n" LINE2 LINE3 LINE4, LINE0 "[\tx\n]" LINE2 LINE3 LINE4},
    {TextUnit::line, LINE0 LINE1 "|\n" LINE3 LINE4, LINE0 LINE1 "[\n]" LINE3 LINE4},
    {TextUnit::line, LINE0 LINE1 LINE2 "p\r|q r\r\n" LINE4, LINE0 LINE1 LINE2 "[p\rq r\r\n]" LINE4},
    {TextUnit::line, "ab [cd\r\n\tx\n" LINE2 LINE3 "e]nd", "[ab cd\r\n]" AFTER0},
    // The caret at the end of the last line is still on that line.
    {TextUnit::line, BEFORE4 "end|", BEFORE4 "[end]"},
    {TextUnit::paragraph, BEFORE4 "e|nd", BEFORE4 "[end]"},
    {TextUnit::page, "a|b cd\r\n" AFTER0, "[ab cd\r\n" AFTER0 "]"},
    {TextUnit::document, BEFORE4 "end|", "[ab cd\r\n" AFTER0 "]"},
};

TEST_F(TextRanges, ExpandToUnitGivesTheUnitHoldingTheStart) {
    for (const ExpandCase& c : expansions) {
        // PrintToString escapes the control characters, so a failing case with CR, LF or TAB stays
        // readable in the output.
        SCOPED_TRACE(::testing::PrintToString(c.before) + " by unit " + std::to_string(static_cast<int>(c.unit)));
        const TextRange range = load(c.before);
        EXPECT_EQ(picture(expand_to_unit(lines(), range, c.unit)), c.after);
    }
}

TEST_F(TextRanges, AnEmptyLastLineIsAnEmptyLineUnit) {
    const TextRange end = load("ab\n|");
    EXPECT_EQ(picture(expand_to_unit(lines(), end, TextUnit::line)), "ab\n|");
    EXPECT_EQ(picture(expand_to_unit(lines(), end, TextUnit::character)), "ab\n|");
    EXPECT_EQ(picture(expand_to_unit(lines(), end, TextUnit::document)), "[ab\n]");
}

// "count" is the signed number of units asked for and "moved" the signed number achieved, which is
// smaller in size when an end of the document is reached.
struct MoveCase {
    TextUnit unit;
    const char* before;
    int count;
    const char* after;
    int moved;
};

const MoveCase range_moves[] = {
    {TextUnit::character, "|ab cd\r\n" AFTER0, 1, "a|b cd\r\n" AFTER0, 1},
    {TextUnit::character, "|ab cd\r\n" AFTER0, -1, "|ab cd\r\n" AFTER0, 0},
    {TextUnit::character, "ab cd|\r\n" AFTER0, 1, "ab cd\r\n|" AFTER0, 1},
    {TextUnit::character, "ab cd\r\n|" AFTER0, -2, "ab c|d\r\n" AFTER0, -2},
    {TextUnit::character, "[ab] cd\r\n" AFTER0, 3, "ab [c]d\r\n" AFTER0, 3},
    {TextUnit::character, "ab [cd]\r\n" AFTER0, 2, "ab cd[\r\n]" AFTER0, 2},
    {TextUnit::character, "a[b cd\r\n" LINE1 LINE2 "p\r]q r\r\n" LINE4, 11, LINE0 LINE1 LINE2 "p\r[q] r\r\n" LINE4, 11},
    {TextUnit::character, BEFORE4 "e|nd", 5, BEFORE4 "end|", 2},
    {TextUnit::character, BEFORE4 "|end", -1, LINE0 LINE1 LINE2 "p\rq r|\r\n" LINE4, -1},
    {TextUnit::character, BEFORE4 "en[d]", 1, BEFORE4 "en[d]", 0},
    {TextUnit::character, BEFORE4 "e[nd]", 100, BEFORE4 "en[d]", 1},
    {TextUnit::character, "a[b] cd\r\n" AFTER0, -100, "[a]b cd\r\n" AFTER0, -1},
    {TextUnit::word, "a|b cd\r\n" AFTER0, 1, "ab |cd\r\n" AFTER0, 1},
    {TextUnit::word, "a|b cd\r\n" AFTER0, -1, "|ab cd\r\n" AFTER0, -1},
    {TextUnit::word, "[a]b cd\r\n" AFTER0, 2, "ab cd[\r\n\t]x\n" LINE2 LINE3 LINE4, 2},
    {TextUnit::word, "ab c[d]\r\n" AFTER0, 1, "ab cd[\r\n\t]x\n" LINE2 LINE3 LINE4, 1},
    {TextUnit::word, LINE0 "\t[x]\n" LINE2 LINE3 LINE4, -1, "ab cd[\r\n\t]x\n" LINE2 LINE3 LINE4, -1},
    {TextUnit::word, LINE0 "\tx|\n" LINE2 LINE3 LINE4, 3, LINE0 LINE1 LINE2 "p\r|q r\r\n" LINE4, 3},
    {TextUnit::word, LINE0 LINE1 LINE2 "p\rq |r\r\n" LINE4, -3, LINE0 LINE1 "|\n" LINE3 LINE4, -3},
    {TextUnit::word, BEFORE4 "e|nd", 1, BEFORE4 "end|", 1},
    {TextUnit::word, BEFORE4 "end|", 1, BEFORE4 "end|", 0},
    {TextUnit::word, BEFORE4 "[e]nd", 1, BEFORE4 "[e]nd", 0},
    {TextUnit::word, BEFORE4 "[end]", -1, LINE0 LINE1 LINE2 "p\rq r[\r\n]end", -1},
    {TextUnit::format, "[a]b cd\r\n" AFTER0, 1, "ab [cd]\r\n" AFTER0, 1},
    {TextUnit::line, "a[b] cd\r\n" AFTER0, 1, LINE0 "[\tx\n]" LINE2 LINE3 LINE4, 1},
    {TextUnit::line, "a[b] cd\r\n" AFTER0, 2, LINE0 LINE1 "[\n]" LINE3 LINE4, 2},
    {TextUnit::line, "a[b] cd\r\n" AFTER0, 10, BEFORE4 "[end]", 4},
    {TextUnit::line, BEFORE4 "e[n]d", -10, "[ab cd\r\n]" AFTER0, -4},
    {TextUnit::line, BEFORE4 "e|nd", 1, BEFORE4 "end|", 1},
    {TextUnit::line, BEFORE4 "e|nd", -1, BEFORE4 "|end", -1},
    {TextUnit::line, BEFORE4 "e|nd", -2, LINE0 LINE1 LINE2 "|p\rq r\r\n" LINE4, -2},
    {TextUnit::line, "a|b cd\r\n" AFTER0, 100, BEFORE4 "end|", 5},
    {TextUnit::line, "|ab cd\r\n" AFTER0, -1, "|ab cd\r\n" AFTER0, 0},
    {TextUnit::paragraph, LINE0 LINE1 LINE2 "p\r[q] r\r\n" LINE4, -1, LINE0 LINE1 "[\n]" LINE3 LINE4, -1},
    {TextUnit::document, "a|b cd\r\n" AFTER0, 1, BEFORE4 "end|", 1},
    {TextUnit::document, BEFORE4 "e|nd", -1, "|ab cd\r\n" AFTER0, -1},
    {TextUnit::page, "[a]b cd\r\n" AFTER0, 1, "[a]b cd\r\n" AFTER0, 0},
    {TextUnit::line, "a[b] cd\r\n" AFTER0, 0, "a[b] cd\r\n" AFTER0, 0},
};

TEST_F(TextRanges, MoveGoesByWholeUnitsAndStopsAtTheDocumentEnds) {
    for (const MoveCase& c : range_moves) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " by " + std::to_string(c.count) + " of unit " +
                     std::to_string(static_cast<int>(c.unit)));
        TextRange range = load(c.before);
        EXPECT_EQ(move_range(lines(), range, c.unit, c.count), c.moved);
        EXPECT_EQ(picture(range), c.after);
    }
}

TEST_F(TextRanges, MovingOntoAnEmptyLastLineGivesItsEmptyUnit) {
    // The empty last line is a unit of its own for lines, so the range can move onto it and become
    // empty. For characters the LF is the last unit, so only one of the two steps asked for
    // succeeds.
    TextRange range = load("a[b]\n");
    EXPECT_EQ(move_range(lines(), range, TextUnit::line, 1), 1);
    EXPECT_EQ(picture(range), "ab\n|");
    range = load("a[b]\n");
    EXPECT_EQ(move_range(lines(), range, TextUnit::character, 2), 1);
    EXPECT_EQ(picture(range), "ab[\n]");
}

struct EndpointCase {
    Endpoint which;
    TextUnit unit;
    const char* before;
    int count;
    const char* after;
    int moved;
};

// "moved" counts the steps of the named end alone. From "ab [c]d" the end at offset 4 goes back by
// words first to 3, the start of "cd", which leaves the range empty, and then to 0, which pulls
// the start from 3 to 0 with it.
const EndpointCase endpoint_moves[] = {
    {Endpoint::end, TextUnit::line, "[a]b cd\r\n" AFTER0, 1, "[ab cd\r\n]" AFTER0, 1},
    {Endpoint::end, TextUnit::character, "[a]b cd\r\n" AFTER0, 5, "[ab cd\r\n]" AFTER0, 5},
    {Endpoint::start, TextUnit::word, "ab [cd]\r\n" AFTER0, -1, "[ab cd]\r\n" AFTER0, -1},
    // Past the other end, which comes along.
    {Endpoint::start, TextUnit::character, "[a]b cd\r\n" AFTER0, 2, "ab| cd\r\n" AFTER0, 2},
    {Endpoint::end, TextUnit::word, "ab [c]d\r\n" AFTER0, -2, "|ab cd\r\n" AFTER0, -2},
    {Endpoint::end, TextUnit::word, "ab [c]d\r\n" AFTER0, -1, "ab |cd\r\n" AFTER0, -1},
    {Endpoint::start, TextUnit::character, "[a]b cd\r\n" AFTER0, -1, "[a]b cd\r\n" AFTER0, 0},
    {Endpoint::end, TextUnit::character, BEFORE4 "en[d]", 1, BEFORE4 "en[d]", 0},
    {Endpoint::end, TextUnit::line, BEFORE4 "[e]nd", 3, BEFORE4 "[end]", 1},
    {Endpoint::start, TextUnit::document, BEFORE4 "e[n]d", -7, "[ab cd\r\n" LINE1 LINE2 LINE3 "en]d", -1},
};

TEST_F(TextRanges, MovingAnEndpointPastTheOtherTakesItAlong) {
    for (const EndpointCase& c : endpoint_moves) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " by " + std::to_string(c.count));
        TextRange range = load(c.before);
        EXPECT_EQ(move_range_endpoint(lines(), range, c.which, c.unit, c.count), c.moved);
        EXPECT_EQ(picture(range), c.after);
    }
}

TEST_F(TextRanges, SettingAnEndpointPastTheOtherTakesItAlong) {
    TextRange range = load("ab [c]d\r\n" AFTER0);
    set_range_endpoint(lines(), range, Endpoint::end, {1, 0});
    EXPECT_EQ(picture(range), "a|b cd\r\n" AFTER0);
    range = load("ab [c]d\r\n" AFTER0);
    set_range_endpoint(lines(), range, Endpoint::start, {9, 3});
    EXPECT_EQ(picture(range), LINE0 LINE1 LINE2 "p\rq r|\r\n" LINE4);
}

TEST(TextPositions, CompareOrdersByLineThenOffset) {
    struct Case {
        BytePos a;
        BytePos b;
        int expected;
    };
    // Positions are written offset first, then line, so {9, 1} comes before {0, 2}: the line
    // decides, and offsets count only within the same line.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},  {{3, 2}, {3, 2}, 0}, {{2, 2}, {3, 2}, -1},          {{4, 2}, {3, 2}, 1},
        {{9, 1}, {0, 2}, -1}, {{0, 2}, {9, 1}, 1}, {{0, 0}, {0, 50'000'000}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare_positions(c.a, c.b), c.expected) << c.a.offset << "," << c.a.line;
    }
}

TEST_F(TextRanges, PositionsAreClampedIntoTheDocument) {
    load("ab\r\nc\n|");
    struct Case {
        BytePos given;
        BytePos expected;
    };
    const Case cases[] = {
        {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{3, 0}, {2, 0}}, {{4, 0}, {2, 0}},  {{-5, 0}, {0, 0}}, {{1, 1}, {1, 1}},
        {{2, 1}, {1, 1}}, {{7, 2}, {0, 2}}, {{0, 3}, {0, 2}}, {{4, 70}, {0, 2}}, {{3, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp_position(lines(), c.given), c.expected) << c.given.offset << "," << c.given.line;
    }
    // The ends are given in reverse and come back in order.
    EXPECT_EQ(clamp_range(lines(), {{1, 1}, {1, 0}}), (TextRange{{1, 0}, {1, 1}}));
    EXPECT_EQ(whole_document(lines()), (TextRange{{0, 0}, {0, 2}}));
}

TEST_F(TextRanges, ARangeKeptAcrossAnEditStaysInsideTheDocument) {
    TextRange kept = load("one\ntwo\nthr[ee\nfour]");
    // Deletes from the start of "two" to the end of "four", which leaves both ends of the kept
    // range on lines that no longer exist.
    ASSERT_TRUE(replace_bytes(fixture.editor, {0, 1}, {4, 3}, nullptr, 0));
    ASSERT_EQ(testing::document_bytes(fixture.editor), "one\n");
    EXPECT_EQ(picture(clamp_range(lines(), kept)), "one\n|");
    // The stale range is passed in unclamped on purpose: move_range has to bring it to {0, 1}, the
    // new end, before it steps back one line.
    EXPECT_EQ(move_range(lines(), kept, TextUnit::line, -1), -1);
    EXPECT_EQ(picture(kept), "|one\n");
}

// An editor holds no lines until its first document is built.
TEST(TextRangesWithoutLines, EverythingStaysAtTheStart) {
    testing::FakeHeap heap;
    const Document document(heap);
    const LineTable& lines = document.lines();
    ASSERT_EQ(lines.count(), 0);
    const TextRange start{{0, 0}, {0, 0}};
    TextRange range{{3, 2}, {9, 9}};
    EXPECT_EQ(clamp_range(lines, range), start);
    EXPECT_EQ(expand_to_unit(lines, range, TextUnit::line), start);
    for (const TextUnit unit : {TextUnit::character, TextUnit::word, TextUnit::line, TextUnit::document}) {
        // Set again for each unit because move_range writes the start position into the range even
        // when it reports 0 units moved.
        range = {{3, 2}, {9, 9}};
        EXPECT_EQ(move_range(lines, range, unit, 5), 0);
        EXPECT_EQ(range, start);
        EXPECT_EQ(move_range_endpoint(lines, range, Endpoint::end, unit, -5), 0);
        EXPECT_EQ(range, start);
    }
}

// Every unit's boundaries, walked forwards from the start and backwards from
// the end, are the same positions, and each unit an expansion gives holds the
// position it was asked about.
TEST_F(TextRanges, UnitsWalkTheSameBoundariesBothWaysAndHoldTheirPositions) {
    // The markers are there only because load() reads pictures; the returned range is ignored.
    // "ab\xE9" is split from "cd" since c and d would otherwise be taken as hex digits.
    const char* const documents[] = {
        BEFORE4 "end|",
        "|foo bar\r\n  next\nx abc   \n\nab\xE9"
        "cd\n\t \na.b\ry\n",
        "|  \t lead\n \n",
        "|",
    };
    for (const char* document : documents) {
        load(document);
        for (const TextUnit unit : {TextUnit::character, TextUnit::word, TextUnit::line, TextUnit::document}) {
            SCOPED_TRACE(::testing::PrintToString(document) + " unit " + std::to_string(static_cast<int>(unit)));
            std::vector<BytePos> forwards{{0, 0}};
            // The walk stops at the first step that reports 0. It relies on move_endpoint
            // advancing p whenever it returns 1; otherwise the loop would never end.
            for (BytePos p{0, 0}; move_endpoint(lines(), p, unit, 1) == 1;) forwards.push_back(p);
            std::vector<BytePos> backwards{whole_document(lines()).end};
            for (BytePos p = backwards.front(); move_endpoint(lines(), p, unit, -1) == -1;) backwards.push_back(p);
            EXPECT_EQ(std::vector<BytePos>(backwards.rbegin(), backwards.rend()), forwards);

            for (std::int32_t line = 0; line < lines().count(); ++line) {
                // Runs up to and including text_length, the position before the terminator, and so
                // leaves out the place between CR and LF, which is clamped elsewhere.
                for (std::int32_t offset = 0; offset <= text_length(*lines()[line]); ++offset) {
                    const BytePos p{offset, line};
                    const TextRange unit_range = expand_to_unit(lines(), {p, p}, unit);
                    EXPECT_LE(compare_positions(unit_range.start, p), 0) << offset << "," << line;
                    // No text follows the document's end, so a unit there may be empty or finish
                    // at that very position, and the strict comparison cannot hold.
                    if (p != whole_document(lines()).end) {
                        EXPECT_LT(compare_positions(p, unit_range.end), 0) << offset << "," << line;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumaret
