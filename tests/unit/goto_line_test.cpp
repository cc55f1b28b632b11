#include "dialogs/goto_line.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

TEST(GotoLine, TheLabelOffersTheRangeOfLines) {
    EXPECT_EQ(goto_line_label(1), u"&Line Number (1-1):");
    EXPECT_EQ(goto_line_label(250), u"&Line Number (1-250):");
    EXPECT_EQ(goto_line_initial_text(0), u"1");
    EXPECT_EQ(goto_line_initial_text(11), u"12");
    EXPECT_EQ(goto_line_initial_text(2147483646), u"2147483647");
}

TEST(GotoLine, TheTypedNumberBecomesAZeroBasedIndex) {
    struct Case {
        std::u16string text;
        std::int32_t index;
    };
    const Case cases[] = {
        {u"1", 0},
        {u"12", 11},
        {u"0", 0},  // no line 0: the first line
        {u"000250", 249},
        {u" 7 ", 6},
        {u"2147483647", 2147483646},
        {u"2147483648", 2147483647},  // past a signed index: the last line
        {u"4294967295", 2147483647},
        {u"4294967296", 0},  // past an unsigned 32-bit value: read as 0
        {u"99999999999", 0},
        {u"99999999999999999999999999", 0},
        {u"00000000000000000000004294967295", 2147483647},
        {u"", 0},
        {u"   ", 0},
        {u"abc", 0},  // pasted text that is not a number
        {u"-3", 0},
        {u"1 2", 0},
        {u"12a", 0},
        {u"\uFF11", 0},  // a full-width digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goto_line_index(c.text), c.index) << std::string(c.text.begin(), c.text.end());
    }
}

}  // namespace
}  // namespace lumaret
