#include "automation/range_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include "editing/mutation.h"
#include "support/document_builder.h"
#include "support/fake_platform.h"
#include "support/range_picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

struct FindCase {
    const char* within;  // the document and the range searched
    std::string_view find;
    bool backward;
    bool ignore_case;
    const char* found;  // the match in the document, or null
};

// The range's end is a hard limit: in [ab] the search for b CR LF fails although those bytes
// follow in the document. A match of LF alone is drawn around the whole CR LF, since a position
// between the two bytes counts as the end of the text.
const FindCase finds[] = {
    {"[one Two two\r\ntwo]", "two", false, false, "one Two [two]\r\ntwo"},
    {"[one Two two\r\ntwo]", "two", false, true, "one [Two] two\r\ntwo"},
    {"[one Two two\r\ntwo]", "two", true, false, "one Two two\r\n[two]"},
    {"[one Two two\r\ntwo]", "TWO", true, true, "one Two two\r\n[two]"},
    {"[one Two two\r\n]two", "two", true, false, "one Two [two]\r\ntwo"},
    {"one Two t[wo\r\ntw]o", "two", false, true, nullptr},
    {"one Two [two\r\ntwo]", "Two", false, false, nullptr},
    // Overlapping matches: the last one backwards.
    {"[aaa]", "aa", true, false, "a[aa]"},
    {"[aaa]", "aa", false, false, "[aa]a"},
    // Folding is A-Z only, as in the document's search.
    {"[\x82\x90]", "\x90", false, true, "\x82[\x90]"},
    // A match takes in a terminator but never reaches the next line.
    {"[ab\r\ncd]", "b\r\n", false, false, "a[b\r\n]cd"},
    {"[ab\r\ncd]", "b\r\nc", false, false, nullptr},
    {"[ab\r\n]cd", "b\r\n", false, false, "a[b\r\n]cd"},
    {"[ab\r\nc]d", "\n", false, false, "ab[\r\n]cd"},
    {"[ab]\r\ncd", "b\r\n", false, false, nullptr},
    {"[ab\r\ncd]", "", false, false, nullptr},
};

TEST(RangeSearch, FindsTheFirstOrLastMatchInsideTheRange) {
    for (const FindCase& c : finds) {
        SCOPED_TRACE(::testing::PrintToString(c.within) + " find " + ::testing::PrintToString(std::string(c.find)) +
                     (c.backward ? " backward" : "") + (c.ignore_case ? " ignoring case" : ""));
        EditorFixture fixture;
        const TextRange within = testing::make_range_document(fixture, c.within);
        const LineTable& lines = fixture.editor.document.lines();
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.find.data()), c.find.size());
        const std::optional<TextRange> found = find_in_range(lines, within, bytes, c.backward, c.ignore_case);
        if (c.found == nullptr) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            // Stops the test here on a miss, because the next line dereferences the optional.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(testing::range_picture(lines, *found), c.found);
        }
    }
}

// A long line edited in its middle keeps a line gap there; the search reads
// the line where it lies and finds matches before, across and after the gap
// as in the same bytes in one piece, leaving the gap open.
TEST(RangeSearch, FindsMatchesAroundALineGapWithoutClosingIt) {
    std::string line(300000, '.');
    line[100000] = 'Q';
    line[200000] = 'Q';
    EditorFixture fixture;
    testing::make_document(fixture, line);
    fixture.editor.selection.caret = {150000, 0};
    const std::string typed = "aB";
    ASSERT_TRUE(
        insert_bytes(fixture.editor, reinterpret_cast<const std::uint8_t*>(typed.data()), 2,
                     {.record_undo = true, .select_inserted = false, .notify = false, .keep_search_origin = false}));
    const LineTable& lines = fixture.editor.document.lines();
    ASSERT_EQ(lines.line_gap().line, 0);
    ASSERT_EQ(lines.line_gap().at, 150002);
    line.insert(150000, typed);
    struct Case {
        std::string_view find;
        BytePos from;
        bool backward;
        bool ignore_case;
    };
    const Case cases[] = {
        {"q", {0, 0}, false, true},       // before the gap
        {"q", {150001, 0}, false, true},  // after it
        {"Q", {0, 0}, true, false},       // the last one, after it
        {"ab..", {0, 0}, false, true},    // across it
        {"b.", {150000, 0}, true, true},  // across it, backwards
        {"B.", {0, 0}, false, false},    {"B..", {150002, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find));
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.find.data()), c.find.size());
        const TextRange within{c.from, {static_cast<std::int32_t>(line.size()), 0}};
        const std::optional<TextRange> found = find_in_range(lines, within, bytes, c.backward, c.ignore_case);
        std::string haystack = line;
        std::string needle(c.find);
        if (c.ignore_case) {
            for (char& byte : haystack) byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
            for (char& byte : needle) byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
        }
        const std::size_t at = c.backward ? haystack.rfind(needle) : haystack.find(needle, c.from.offset);
        if (at == std::string::npos || static_cast<std::int32_t>(at) < c.from.offset) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->start.offset, static_cast<std::int32_t>(at));
        }
    }
    EXPECT_EQ(lines.line_gap().line, 0);
}

}  // namespace
}  // namespace lumaret
