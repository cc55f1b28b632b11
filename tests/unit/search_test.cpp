/*
 * Drives find, replace and replace all through the editor's action dispatcher and checks the
 * results as pictures of the text, document bytes and recorded messages. In a picture, | marks the
 * caret and [ the other end of a selection. A test loads a picture, stores the find and replace
 * texts in the editor, then runs the action that uses them. The editor remembers where a search
 * began from one action to the next, so the order of the run calls is part of what is tested.
 */
#include "find/search.h"

#include <gtest/gtest.h>

#include "app/executor.h"
#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// Expected when a search comes round to where it began, and also when replace all finds matches
// but can replace none of them.
constexpr const char* wrapped = "Find reached the starting point of the search.";

class Search : public ::testing::Test {
protected:
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // The text goes as a pointer and a byte count, so an empty payload arrives with size 0 and
    // line breaks or high bytes need no escaping.
    void run(ActionCode code, const std::string& payload = "") {
        execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                       static_cast<std::int32_t>(payload.size()));
    }
    // Only stores the text; the search itself waits for a find or replace action.
    void find(const std::string& text) { run(ActionCode::set_find_text, text); }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    std::vector<testing::ShownMessage>& shown() { return fixture.fake.messages.shown; }
    // Gives "" when nothing was shown, because back() on an empty vector is undefined; the
    // comparison then fails in the normal way.
    std::string last_message() { return shown().empty() ? "" : shown().back().text; }

    EditorFixture fixture;
};

// The only "cat" lies before the caret, so the first search must run past the end and continue
// from the top. The second comes back to its start and reports that instead of selecting.
TEST_F(Search, WrapsToTheTopThenSaysItIsBackAtTheStart) {
    load("ab cat xy|z");
    find("cat");
    run(ActionCode::find_next);
    EXPECT_EQ(picture(), "ab [cat| xyz");
    EXPECT_TRUE(shown().empty());
    run(ActionCode::find_next);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, wrapped);
    EXPECT_EQ(shown()[0].caption, "Lumaret");
    EXPECT_EQ(shown()[0].icon, MessageIcon::information);
    EXPECT_EQ(shown()[0].owner, MessageOwner::find_window);
    run(ActionCode::find_next);
    EXPECT_EQ(picture(), "ab [cat| xyz");
    // Still one message: after the report a new round begins, which finds the same match again
    // without complaint.
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(Search, ATextThatIsNotThereIsReportedWithTheText) {
    load("|one cat");
    find("cat");
    run(ActionCode::find_next);
    find("dog");
    run(ActionCode::find_next);
    EXPECT_EQ(last_message(), "The following text was not found:\n\ndog\n");
    // The failed search for "dog" leaves the earlier selection in place.
    EXPECT_EQ(picture(), "one [cat|");
}

TEST_F(Search, MatchCaseAndWholeWord) {
    struct Case {
        const char* name;
        std::string before;
        std::string text;
        bool match_case;
        bool whole_word;
        std::string after;
    };
    // Folding covers ASCII letters only: 0xE9 and 0xC9 differ by 0x20, as "a" and "A" do, yet the
    // search skips the first and takes the second. For whole words an underscore counts as part of
    // a word and a full stop does not, so in "cats _cat cat." only the third one matches.
    const Case cases[] = {
        {"folding", "|x aBc", "ABC", false, false, "x [aBc|"},
        {"matching case", "|aBc ABC", "ABC", true, false, "aBc [ABC|"},
        {"high bytes never fold", "|\xE9 \xC9", "\xC9", false, false, "\xE9 [\xC9|"},
        {"not inside a word", "|cats _cat cat.", "cat", false, true, "cats _cat [cat|."},
        {"at the start of a line", "x\n|cat", "cat", false, true, "x\n[cat|"},
        {"at the end of a line", "a |cat\n", "cat", false, true, "a [cat|\n"},
        // Terminator bytes can match, but the caret never stands inside one.
        {"across a line end", "a|b\r\ncd", "b\r\n", false, false, "a[b|\r\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        // Both options are set for each case, since the editor is shared by the loop and would
        // keep those of the case before.
        run(c.match_case ? ActionCode::match_case_on : ActionCode::match_case_off);
        run(c.whole_word ? ActionCode::whole_word_on : ActionCode::whole_word_off);
        find(c.text);
        run(ActionCode::find_next);
        EXPECT_EQ(picture(), c.after);
    }
}

// The selected fourth "ab" is not found again: the search looks before the selection's start and
// takes the third, then the second.
TEST_F(Search, FindPreviousTakesTheNearestOccurrenceBeforeTheSelection) {
    load("ab ab ab [ab|");
    find("ab");
    run(ActionCode::find_previous);
    EXPECT_EQ(picture(), "ab ab [ab| ab");
    run(ActionCode::find_previous);
    EXPECT_EQ(picture(), "ab [ab| ab ab");
    // Turning round starts a new search from the selection.
    run(ActionCode::find_next);
    EXPECT_EQ(picture(), "ab ab [ab| ab");
}

// The replacement contains the find text, so inserted bytes must not be searched again or the run
// would never end. Three single letters become six, and one undo takes all of them back.
TEST_F(Search, ReplaceAllReplacesEverythingAsOneUndoStep) {
    load("a|aa");
    find("a");
    run(ActionCode::set_replace_text, "aa");
    run(ActionCode::replace_all);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "aaaaaa");
    EXPECT_EQ(last_message(), "3 occurrence(s) replaced.");
    run(ActionCode::undo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "aaa");
    run(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "aaaaaa");
}

// The order is x3, then round to x1 and x2, where the starting point ends the run. The count is
// the only message; coming round is not reported as well.
TEST_F(Search, ReplaceAllFromTheMiddleWrapsAndStops) {
    load("x1\nx2|\nx3");
    find("x");
    run(ActionCode::set_replace_text, "yy");
    run(ActionCode::replace_all);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "yy1\nyy2\nyy3");
    EXPECT_EQ(last_message(), "3 occurrence(s) replaced.");
    EXPECT_EQ(shown().size(), 1u);
}

// Replacements before the starting point move it on; replace all must still
// stop there, whether the last one leaves the next search starting before it,
// the replacement holds the find text again, or a line break in it carries
// the text after it to the next line.
TEST_F(Search, ReplaceAllStopsAtAStartingPointThatMoved) {
    struct Case {
        std::string before;
        std::string replacement;
        std::string after;
    };
    // In the first case the start is offset 3. Deleting the second "at" leaves "at x", then
    // deleting the first moves the start to 1 while the next search begins at 0. In the last case
    // the start lies inside a match, which must still be replaced exactly once.
    const Case cases[] = {
        {"at |xat", "", " x"},
        {"at |x at", "at!", "at! x at!"},
        {"at |x at", "d\nat]", "d\nat] x d\nat]"},
        {"at x |at", "d\nat]", "d\nat] x d\nat]"},
        {"a|t x at", "d\nat]", "d\nat] x d\nat]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Every case expects the same message, so one left over from the case before would hide a
        // missing report.
        shown().clear();
        load(c.before);
        find("at");
        run(ActionCode::set_replace_text, c.replacement);
        run(ActionCode::replace_all);
        EXPECT_EQ(testing::document_bytes(fixture.editor), c.after);
        EXPECT_EQ(last_message(), "2 occurrence(s) replaced.");
    }
}

// A selection cannot cover terminator bytes, so these matches are passed over. With nothing
// replaced, the run ends with the wrapped message rather than a count.
TEST_F(Search, ReplaceAllLeavesMatchesOfALineEndAndStops) {
    load("a|\nb\n");
    find("\n");
    run(ActionCode::set_replace_text, "x");
    run(ActionCode::replace_all);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "a\nb\n");
    EXPECT_EQ(last_message(), wrapped);
}

TEST_F(Search, ReplaceAllOfNothingSaysNotFound) {
    load("|abc");
    find("q");
    run(ActionCode::set_replace_text, "z");
    run(ActionCode::replace_all);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "The following text was not found:\n\nq\n");
}

TEST_F(Search, ReplaceReplacesAnOccurrenceAndSelectsTheNext) {
    load("[xz| x x");
    find("x");
    run(ActionCode::set_replace_text, "Y");
    // "xz" begins with the find text but is not equal to it, so nothing is replaced yet.
    run(ActionCode::replace);  // the selection is not an occurrence: only find
    EXPECT_EQ(picture(), "xz [x| x");
    run(ActionCode::replace);
    EXPECT_EQ(picture(), "xz Y [x|");
    // This replaces the last occurrence and leaves none to select, so only the bytes are compared.
    run(ActionCode::replace);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "xz Y Y");
}

TEST_F(Search, CaretMovesAndSettingsForgetTheSearch) {
    load("|a a");
    find("a");
    run(ActionCode::find_next);
    EXPECT_TRUE(fixture.editor.search.has_origin());
    run(ActionCode::right);
    EXPECT_FALSE(fixture.editor.search.has_origin());
    // Sets the origin again; without this search the check after the option change would pass for
    // the wrong reason.
    run(ActionCode::find_next);
    run(ActionCode::whole_word_on);
    EXPECT_FALSE(fixture.editor.search.has_origin());
}

// An empty text would match at every position, so both actions must return without moving,
// changing or reporting anything.
TEST_F(Search, AnEmptyFindTextDoesNothing) {
    load("ab|c");
    find("");
    run(ActionCode::find_next);
    run(ActionCode::set_replace_text, "x");
    run(ActionCode::replace_all);
    EXPECT_EQ(picture(), "ab|c");
    EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace lumaret
