/*
 * Drives regular expression search and replace through editor actions and compares the result with
 * a picture of the document. A picture is the document's text with | at the caret and [ at the
 * other end of a selection, so "x[ab|" has ab selected. Most tests load a picture, send the find
 * text and replacement as actions, run a find or replace and draw the document again, while
 * messages are read from the fake platform. The last two tests call Regex and
 * pattern_names_line_break directly, with no editor.
 */
#include "find/regex_search.h"

#include <gtest/gtest.h>

#include <string>

#include "app/executor.h"
#include "find/regex.h"
#include "support/picture.h"
#include "view/editor_positions.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using namespace std::string_literals;

// GoogleTest builds a new object of this class for each TEST_F, so no editor state crosses from
// one test to another. Within a test it can: loops over cases reuse the same editor, so a case
// must set whatever it depends on.
class RegexSearch : public ::testing::Test {
protected:
    void SetUp() override { run(ActionCode::regex_on); }
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // The payload travels as a pointer and a length, so find text may hold NUL and high bytes.
    void run(ActionCode code, const std::string& payload = "") {
        execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size()));
    }
    // Both options are written each time, off as well as on, so that a case does not depend on
    // what the case before it left in the shared editor.
    void options(bool match_case, bool whole_word) {
        run(match_case ? ActionCode::match_case_on : ActionCode::match_case_off);
        run(whole_word ? ActionCode::whole_word_on : ActionCode::whole_word_off);
    }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    std::string bytes() const { return testing::document_bytes(fixture.editor); }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }
    std::string last_message() { return shown().empty() ? "" : shown().back().text; }

    EditorFixture fixture;
};

TEST_F(RegexSearch, FindsByThePatternOverBytesOneByteACharacter) {
    struct Case {
        const char* name;
        std::string before;
        std::string pattern;
        bool match_case;
        bool whole_word;
        ActionCode action;
        std::string after;
    };
    // Some rows hold a candidate that must be passed over. With whole word on, the -x in "a-x" has
    // a letter beside it, so the second one is selected. Going back from "ab ab a|b", the match at
    // byte 6 would end beyond the caret, so the one at 3 is taken. Folding \d into \D would match
    // the w of "w d 5" at once. The s suffix keeps NUL bytes in a string, and split literals stop
    // a hex escape from taking in the c that follows.
    const Case cases[] = {
        {"a high byte repeated", "|x\xE9\xE9y", "\xE9+", false, false, ActionCode::find_next, "x[\xE9\xE9|y"},
        {"a class of high bytes",
         "|ab\x80\xFF"
         "c",
         "[\\x80-\\xFF]+", false, false, ActionCode::find_next, "ab[\x80\xFF|c"},
        {"UTF-8 is two bytes", "|\xC3\xA9z", "^..z$", false, false, ActionCode::find_next, "[\xC3\xA9z|"},
        {"high letters never fold", "|\xC9\xE9", "\xE9", false, false, ActionCode::find_next, "\xC9[\xE9|"},
        {"nor in a class", "|\xC9\xE9", "[\xE9]", false, false, ActionCode::find_next, "\xC9[\xE9|"},
        {"ASCII folds", "|x AbC", "a[b]c", false, false, ActionCode::find_next, "x [AbC|"},
        {"a folded class range", "|12 Q", "[p-r]", false, false, ActionCode::find_next, "12 [Q|"},
        {"match case", "|abc ABC", "A[B]C", true, false, ActionCode::find_next, "abc [ABC|"},
        {"escapes keep their case", "|w d 5", "\\d", false, false, ActionCode::find_next, "w d [5|"},
        {"a NUL byte", "|a\0b\0c"s, "\\x00c", false, false, ActionCode::find_next, "a\0b[\0c|"s},
        {"a lone CR is text", "|a\rb\r\nc", "a.b", false, false, ActionCode::find_next, "[a\rb|\r\nc"},
        {"^ starts a line", "|xa\r\nab", "^a", false, false, ActionCode::find_next, "xa\r\n[a|b"},
        {"$ ends a line's text", "|ab\r\nb", "b$", false, false, ActionCode::find_next, "a[b|\r\nb"},
        {"a named line break spans lines", "|ab\r\ncd", "b\\r\\nc", false, false, ActionCode::find_next, "a[b\r\nc|d"},
        // Lines that lie one after another are searched at once, then alone.
        {"not across the lines of a run", "|x\r\na\r\nzb\r\nab\r\nq", "a[^x]*b", false, false, ActionCode::find_next,
         "x\r\na\r\nzb\r\n[ab|\r\nq"},
        {"$ before a CR LF in a run", "|x\r\nab\r\nzz\r\nq", "b$", false, false, ActionCode::find_next,
         "x\r\na[b|\r\nzz\r\nq"},
        {"whole word", "|cats _cat cat.", "c.t", false, true, ActionCode::find_next, "cats _cat [cat|."},
        {"whole word by the bytes beside", "|a-x -x", "-x", false, true, ActionCode::find_next, "a-x [-x|"},
        {"\\b is ASCII only",
         "|a\xE9"
         "cat",
         "\\bcat", false, false, ActionCode::find_next, "a\xE9[cat|"},
        {"groups", "|k=v", "(\\w)=(\\w)", false, false, ActionCode::find_next, "[k=v|"},
        {"wrapping round", "a1 b2|", "[0-9]", false, false, ActionCode::find_next, "a[1| b2"},
        {"previous", "ab ab a|b", "a.", false, false, ActionCode::find_previous, "ab [ab| ab"},
        {"previous wrapping round", "|x1 x2", "x\\d", false, false, ActionCode::find_previous, "x1 [x2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        options(c.match_case, c.whole_word);
        run(ActionCode::set_find_text, c.pattern);
        run(c.action);
        EXPECT_EQ(picture(), c.after);
    }
}

TEST_F(RegexSearch, AMatchStaysInItsLineUnlessThePatternNamesALineBreak) {
    load("|ab\r\ncd");
    // \s can match CR and LF, but this pattern does not spell out a line break, so the match is
    // held to one line and fails. In the second pattern \n lifts that limit: \s* ends up with the
    // CR and \n takes the LF.
    run(ActionCode::set_find_text, "b\\s*c");
    run(ActionCode::find_next);
    EXPECT_EQ(last_message(), "The following text was not found:\n\nb\\s*c\n");
    EXPECT_EQ(picture(), "|ab\r\ncd");
    run(ActionCode::set_find_text, "b\\s*\\nc");
    run(ActionCode::find_next);
    EXPECT_EQ(picture(), "a[b\r\nc|d");
}

TEST_F(RegexSearch, AnEmptyMatchNeverHoldsTheSearchInPlace) {
    load("|ab");
    run(ActionCode::set_find_text, "x*");
    std::vector<std::string> seen;
    // The pattern matches empty at 0, 1 and 2. The first find may match at the caret itself, so
    // the picture stays the same, and the next two step one byte each. The fourth comes round to
    // where the search began and only reports it, and the fifth starts a new round at 0.
    for (int i = 0; i < 5; ++i) {
        run(ActionCode::find_next);
        seen.push_back(picture());
        if (i == 3) EXPECT_EQ(last_message(), "Find reached the starting point of the search.");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"|ab", "a|b", "ab|", "ab|", "|ab"}));
}

TEST_F(RegexSearch, AnInvalidPatternSaysWhyAndChangesNothing) {
    for (const ActionCode action : {ActionCode::find_next, ActionCode::replace, ActionCode::replace_all}) {
        // The parenthesis is plain text and the | is the caret between b and c, so an equal
        // picture afterwards proves that neither text nor caret changed.
        load("a(b|c");
        // The three actions share one message list, so it is emptied here for the count of exactly
        // one to hold in each round.
        shown().clear();
        run(ActionCode::set_find_text, "(b");
        run(ActionCode::set_replace_text, "x");
        run(action);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, "Invalid regular expression: missing ): (b");
        EXPECT_EQ(shown()[0].caption, "Lumaret");
        EXPECT_EQ(shown()[0].icon, MessageIcon::warning);
        EXPECT_EQ(shown()[0].owner, MessageOwner::find_window);
        EXPECT_EQ(picture(), "a(b|c");
        // A pattern that does not compile is kept out of the find history as well.
        EXPECT_TRUE(fixture.editor.histories.find_history.empty());
    }
}

TEST_F(RegexSearch, ReplaceAllPutsInGroupsAsOneUndoStep) {
    struct Case {
        const char* name;
        std::string before;
        std::string pattern;
        std::string replacement;
        std::string after;
        const char* message;
    };
    const Case cases[] = {
        {"groups", "|2026-01-04\r\n1999-12-31", "(\\d+)-(\\d+)-(\\d+)", "\\3.\\2.\\1", "04.01.2026\r\n[31.12.1999|",
         "2 occurrence(s) replaced."},
        {"the whole match and a backslash", "|ab", "b", "[\\0\\\\\\q]", "a[[b\\\\q]|", "1 occurrence(s) replaced."},
        {"a group that took no part", "|ab", "a(x)?", "<\\1>", "[<>|b", "1 occurrence(s) replaced."},
        {"empty matches one byte apart", "|abc", "x*", "-", "-a-b-c[-|", "4 occurrence(s) replaced."},
        // The search began on the second line, so the first is replaced last.
        {"line starts", "a\r\n|b\r\nc", "^", "> ", "[> |a\r\n> b\r\n> c", "3 occurrence(s) replaced."},
        {"after the caret first, then from the top", "x1 x2| x3", "x(\\d)", "y\\1", "y1 [y2| y3",
         "3 occurrence(s) replaced."},
        {"line breaks joined", "|a\r\nb\r\nc", "\\r\\n", ", ", "a, b[, |c", "2 occurrence(s) replaced."},
        {"whole words", "|cat cats cat", "cat", "dog", "dog cats [dog|", "2 occurrence(s) replaced."},
        {"high bytes", "|\xE9t\xE9", "\xE9", "e", "et[e|", "2 occurrence(s) replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        const std::string original = bytes();
        // The row's name switches whole word on, so renaming that row would turn the option off
        // and the cat in "cats" would be replaced too.
        options(false, std::string(c.name) == "whole words");
        run(ActionCode::set_find_text, c.pattern);
        run(ActionCode::set_replace_text, c.replacement);
        run(ActionCode::replace_all);
        EXPECT_EQ(picture(), c.after);
        EXPECT_EQ(last_message(), c.message);
        // One undo must bring back every byte, however many replacements the action made.
        run(ActionCode::undo);
        EXPECT_EQ(bytes(), original);
    }
}

TEST_F(RegexSearch, ReplaceTakesTheSelectedMatchAndSelectsTheNext) {
    load("|ab12 cd34");
    run(ActionCode::set_find_text, "([a-z]+)(\\d+)");
    run(ActionCode::set_replace_text, "\\2\\1");
    // With no match selected yet, the first Replace only selects one. The second swaps the groups
    // of ab12 and moves on to cd34. The third finds no further match, so its own replacement stays
    // selected.
    run(ActionCode::replace);
    EXPECT_EQ(picture(), "[ab12| cd34");
    run(ActionCode::replace);
    EXPECT_EQ(picture(), "12ab [cd34|");
    run(ActionCode::replace);
    EXPECT_EQ(picture(), "12ab [34cd|");
}

TEST_F(RegexSearch, TheOptionIsAnActionAndASetting) {
    load("|a.c abc");
    run(ActionCode::set_find_text, "b.");
    run(ActionCode::regex_off);
    EXPECT_EQ(fixture.editor.settings.find_regex, 0);
    // Taken literally, b. needs a dot after the b, which "a.c abc" does not have; as a pattern it
    // matches bc. The find text is sent once, so it must survive the switch.
    run(ActionCode::find_next);
    EXPECT_EQ(last_message(), "The following text was not found:\n\nb.\n");
    run(ActionCode::regex_on);
    EXPECT_EQ(fixture.editor.settings.find_regex, 1);
    run(ActionCode::find_next);
    EXPECT_EQ(picture(), "a.c a[bc|");
}

TEST_F(RegexSearch, AHundredMebibyteLine) {
    std::string line(100u << 20, 'a');
    // Overwrites two bytes at each whole MiB from 1 to 99, as the loop stops before 100 MiB, the
    // line's length. That makes 99 matches.
    for (std::size_t at = 1u << 20; at < line.size(); at += 1u << 20) line.replace(at, 2, "x7");
    load("|" + line);
    run(ActionCode::set_find_text, "x(\\d)");
    run(ActionCode::set_replace_text, "<\\1>");
    run(ActionCode::replace_all);
    EXPECT_EQ(last_message(), "99 occurrence(s) replaced.");
    const std::string after = bytes();
    // Each x7 becomes <7>, one byte longer. Nothing grows before the first marker, so it still
    // starts at 1 MiB.
    EXPECT_EQ(after.size(), line.size() + 99);
    EXPECT_EQ(after.substr((1u << 20) - 1, 5), "a<7>a");
    // Searching back from the start has to wrap to the end. The $ lets only the last marker match:
    // one a, the three bytes of <7> and the 2^20 - 2 letters left in the last MiB add up to 2^20 +
    // 2.
    run(ActionCode::document_start);
    run(ActionCode::set_find_text, "a<7>a+$");
    run(ActionCode::find_previous);
    EXPECT_EQ(selection_byte_count(fixture.editor), (1 << 20) + 2);
}

TEST(Regex, FindsWithinBoundsAndSkipsAnEmptyMatchWhereAsked) {
    const std::uint8_t pattern[] = {'b', '*'};
    const Regex regex(pattern, true, false);
    ASSERT_TRUE(regex.valid());
    RegexSpan match;
    ASSERT_TRUE(regex.find("abbc", 1, 4, match));
    EXPECT_EQ(match.start, 1u);
    EXPECT_EQ(match.end, 3u);
    // At byte 3, the c, b* matches empty. The last argument rules out an empty match there, so the
    // next one, at the end of the text, is returned.
    ASSERT_TRUE(regex.find("abbc", 3, 4, match, 3));
    EXPECT_EQ(match.start, 4u);
    // Another b lies at byte 2, but the match must stop at the upper bound.
    ASSERT_TRUE(regex.find("abbc", 1, 2, match));
    EXPECT_EQ(match.end, 2u);
}

TEST(Regex, NamesALineBreak) {
    // Naming a line break means spelling out CR or LF: as \n or \r, in hex, in octal (\012 is 10,
    // an LF) or as the raw byte. \s and [^a] can match one without naming it, and in \\n the first
    // backslash escapes the second, which leaves a plain n.
    const struct {
        std::string pattern;
        bool names;
    } cases[] = {{"a\\nb", true}, {"\\r", true},    {"\\x0a", true}, {"\\x{D}", true}, {"\\012", true},
                 {"a\nb", true},  {"\\\\n", false}, {"\\s", false},  {"[^a]", false},  {"\\x41", false}};
    for (const auto& c : cases) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.pattern.data()),
                                                  c.pattern.size());
        EXPECT_EQ(pattern_names_line_break(bytes), c.names) << c.pattern;
    }
}

}  // namespace
}  // namespace lumaret
