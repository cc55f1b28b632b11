#include "common/utf8.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

TEST(Utf8, DecodesWellFormedTextAndReplacesEveryBadByte) {
    struct Case {
        std::string_view bytes;
        WideString expected;
    };
    const Case cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"café €"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                // a surrogate pair
        {"\x80x", u"\uFFFDx"},                              // a stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // an overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"a\xE2\x82", u"a\uFFFD\uFFFD"},                    // cut at the end
        {"\xE2\x82x", u"\uFFFD\uFFFDx"},                    // cut before an ASCII byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_wide(c.bytes), c.expected) << c.bytes;
    }
}

TEST(Utf8, WideTextSurvivesARoundTrip) {
    const WideString text = u"a\u00E9\u20AC\U0001F600\uFFFDz";
    EXPECT_EQ(utf8_to_wide(wide_to_utf8(text)), text);
}

}  // namespace
}  // namespace lumaret
