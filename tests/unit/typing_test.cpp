/*
 * Checks that typing a UTF-16 unit inserts its bytes in the font's code page before the caret and
 * marks the document as modified, and that control characters other than tab are refused.
 */
#include "app/typing.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/picture.h"

namespace lumaret {
namespace {

struct TypingCase {
    const char* what;
    std::int32_t font_cp;
    char16_t unit;
    const char* after;  // from "ab|c"
};

// A unit the code page cannot represent becomes "?", and so does half of a surrogate pair. One
// unit may give several bytes: é in UTF-8 is C3 A9, with the caret after both.
const TypingCase typed[] = {
    {"a letter", 437, u'x', "abx|c"},
    {"a tab", 437, u'\t', "ab\t|c"},
    {"e acute in code page 437", 437, u'\u00E9', "ab\x82|c"},
    {"a shade block in code page 437", 437, u'\u2591', "ab\xB0|c"},
    {"a character code page 437 lacks", 437, u'\u20AC', "ab?|c"},
    {"half of a surrogate pair", 437, u'\xD83D', "ab?|c"},
    {"e acute in the ANSI code page", 0, u'\u00E9', "ab\xE9|c"},
    {"e acute in UTF-8", 65001, u'\u00E9', "ab\xC3\xA9|c"},
};

TEST(Typing, ACharacterIsTypedAsItsBytesInTheFontCodePage) {
    for (const TypingCase& c : typed) {
        SCOPED_TRACE(c.what);
        // A new fixture per case starts unmodified, so the modified() check reflects this one
        // character.
        testing::EditorFixture fixture;
        testing::make_picture(fixture, "ab|c");
        fixture.editor.settings.font_cp = c.font_cp;
        EXPECT_TRUE(type_character(fixture.editor, c.unit));
        EXPECT_EQ(testing::picture_of(fixture.editor), c.after);
        EXPECT_TRUE(fixture.editor.document.modified());
    }
}

TEST(Typing, ControlCharactersOtherThanTabAreLeftToTheSystem) {
    testing::EditorFixture fixture;
    testing::make_picture(fixture, "ab|c");
    for (char16_t unit : {u'\r', u'\n', u'\b', u'\x1B', u'\x1F', u'\0'}) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_FALSE(type_character(fixture.editor, unit));
    }
    // A refused character must leave the text, the caret and the modified flag as they were.
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab|c");
    EXPECT_FALSE(fixture.editor.document.modified());
}

}  // namespace
}  // namespace lumaret
