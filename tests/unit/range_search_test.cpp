/*
 * Runs find_in_range over small documents written as pictures, in which square brackets mark a
 * range. Each case loads its picture, searches the marked range and compares the match, drawn back
 * as a picture, with the expected one. A match has to lie wholly inside the range and within one
 * line and its terminator, and an empty search finds nothing.
 */
#include "automation/range_search.h"

#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
}  // namespace lumaret
