/*
 * Feeds UTF-16 units one by one to type_character and compares the document, drawn with `|` at the
 * caret, with the bytes expected in the font's code page. A first surrogate half waits in the
 * editor until the next unit completes it or shows that it stands alone, so the outcome depends on
 * the order of calls. Each case therefore starts from a fixture of its own. The later tests check
 * that a pair is one step for macro and undo, and that refused characters leave no trace.
 */
#include "app/typing.h"

#include <gtest/gtest.h>

#include "app/editor.h"
#include "app/executor.h"
#include "support/fake_platform.h"
#include "support/picture.h"

namespace lumaret {
namespace {

struct TypingCase {
    const char* what;
    std::int32_t font_cp;
    std::u16string units;  // one character message each
    const char* after;     // from "ab|c"
};

// With two first halves, the second one proves the first alone, which becomes `?`, and then pairs
// with the unit after it. The wrong way round, the second half gives `?` at once and the first
// half gives another when x arrives. A hex escape takes in every hex digit behind it, so each one
// is followed by another escape, a different character or the string's end.
const TypingCase typed[] = {
    {"a letter", 437, u"x", "abx|c"},
    {"a tab", 437, u"\t", "ab\t|c"},
    {"e acute in code page 437", 437, u"\u00E9", "ab\x82|c"},
    {"a shade block in code page 437", 437, u"\u2591", "ab\xB0|c"},
    {"a character code page 437 lacks", 437, u"\u20AC", "ab?|c"},
    {"a surrogate pair in UTF-8", 65001, u"\xD83D\xDE00", "ab\xF0\x9F\x98\x80|c"},
    {"a surrogate pair after a letter", 65001, u"x\xD83D\xDE00", "abx\xF0\x9F\x98\x80|c"},
    {"a first half followed by a letter", 437, u"\xD83Dx", "ab?x|c"},
    {"a second half alone", 437, u"\xDE00", "ab?|c"},
    {"two first halves, then a second", 65001, u"\xD83D\xD83D\xDE00", "ab?\xF0\x9F\x98\x80|c"},
    {"the halves the wrong way round", 65001, u"\xDE00\xD83Dx", "ab??x|c"},
    {"e acute in the ANSI code page", 0, u"\u00E9", "ab\xE9|c"},
    {"e acute in UTF-8", 65001, u"\u00E9", "ab\xC3\xA9|c"},
};

TEST(Typing, ACharacterIsTypedAsItsBytesInTheFontCodePage) {
    for (const TypingCase& c : typed) {
        SCOPED_TRACE(c.what);
        testing::EditorFixture fixture;
        testing::make_picture(fixture, "ab|c");
        fixture.editor.settings.font_cp = c.font_cp;
        // The result is true for a first half as well, though it has put nothing into the document
        // yet.
        for (const char16_t unit : c.units) EXPECT_TRUE(type_character(fixture.editor, unit));
        EXPECT_EQ(testing::picture_of(fixture.editor), c.after);
        EXPECT_TRUE(fixture.editor.document.modified());
    }
}

// The emoji panel and CJK Extension B send two units of one character: one
// step of typing, one step of a macro, one step of undo.
TEST(Typing, ASurrogatePairIsOneCharacterOfTheMacroAndTheHistory) {
    testing::EditorFixture fixture;
    testing::make_picture(fixture, "ab|c");
    fixture.editor.settings.font_cp = 65001;
    toggle_macro_recording(fixture.editor, fixture.editor.macro);
    EXPECT_TRUE(type_character(fixture.editor, u'\xD83D'));
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab|c");
    EXPECT_TRUE(type_character(fixture.editor, u'\xDE00'));
    // Recording stops before the undo below, so the macro holds the typed character alone.
    toggle_macro_recording(fixture.editor, fixture.editor.macro);
    ASSERT_EQ(fixture.editor.macro.steps.size(), 1u);
    EXPECT_EQ(fixture.editor.macro.steps[0].data, (std::vector<std::uint8_t>{0xF0, 0x9F, 0x98, 0x80}));
    // One undo has to take out all four bytes.
    execute_action(fixture.editor, ActionCode::undo);
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab|c");
}

TEST(Typing, ControlCharactersOtherThanTabAreLeftToTheSystem) {
    testing::EditorFixture fixture;
    testing::make_picture(fixture, "ab|c");
    // The list includes 0x1F, the last control character before the space, and zero.
    for (char16_t unit : {u'\r', u'\n', u'\b', u'\x1B', u'\x1F', u'\0'}) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_FALSE(type_character(fixture.editor, unit));
    }
    EXPECT_EQ(testing::picture_of(fixture.editor), "ab|c");
    EXPECT_FALSE(fixture.editor.document.modified());
}

}  // namespace
}  // namespace lumaret
