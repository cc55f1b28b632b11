// Editing commands as pictures: the document before (with "|" for the caret
// and "[" for the selection's anchor), the command, and the document after;
// then undo gives back the picture before and redo the bytes after.
#include <gtest/gtest.h>

#include "app/executor.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "support/picture.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// Takes out every "|" and "[", so a document used with this helper cannot contain either character
// as text.
std::string without_markers(std::string picture) {
    std::erase(picture, '|');
    std::erase(picture, '[');
    return picture;
}

// A row shared by several tables. Only the test that also undoes and redoes reads the last two
// fields; the others ignore them.
struct Case {
    const char* name;
    std::string before;
    ActionCode code;
    // Bytes handed to the action as they are. Most commands take none and leave this empty.
    std::string payload;
    std::string after;
    bool overwrite = false;
    std::string undone = "";  // the picture after undo, when it is not `before`
};

// Each test gets a new editor, but the rows inside one test share it. They rely on load() to give
// them a fresh document, unmodified and without undo history; settings such as insert mode persist
// and have to be set again by a row that depends on them.
class Editing : public ::testing::Test {
protected:
    void load(const std::string& picture) { testing::make_picture(fixture, picture); }
    // Returns the action's own result, which the save test needs to tell success from failure.
    std::int32_t run(ActionCode code, const std::string& payload = "") {
        return execute_action(editor(), code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size()));
    }
    // Sends one action for each byte, as separate key presses would, so the joining of typed
    // characters into one undo step can be seen. A character of several bytes would be torn apart
    // here; tests that need one pass it to run() whole.
    void type(const std::string& text) {
        for (char c : text) run(ActionCode::type_text, std::string(1, c));
    }
    std::string picture() const { return testing::picture_of(fixture.editor); }
    Editor& editor() { return fixture.editor; }
    DocumentView& state() { return fixture.editor.view; }

    TempDir dir;  // for the tests that save or check a loaded file's title
    // Declared after the directory and therefore destroyed before it, so the folder is still there
    // while the editor goes away.
    EditorFixture fixture;
};

// Each command on a picture of the document before it, the picture after
// it, and the bytes its undo and redo give back.
const Case command_cases[] = {
    {"type", "ab|cd", ActionCode::type_text, "x", "abx|cd"},
    {"type over a selection", "a[bc|d", ActionCode::type_text, "x", "ax|d"},
    {"overwrite", "a|bc", ActionCode::type_text, "x", "ax|c", true},
    {"overwrite keeps the line break", "ab|\r\ncd", ActionCode::type_text, "x", "abx|\r\ncd", true},
    {"overwrite replaces a tab", "|\tb", ActionCode::type_text, "x", "x|b", true},
    {"delete joins a CR LF line", "ab|\r\ncd", ActionCode::delete_forward, "", "ab|cd"},
    {"delete a selection over lines", "l0\nli[ne2\nx\ny\nlin|e5\r\nend", ActionCode::delete_forward, "",
     "l0\nli|e5\r\nend"},
    {"backspace a line break", "ab\r\n|cd", ActionCode::backspace, "", "ab|cd"},
    {"backspace one byte of two", "\xC3\xA9|", ActionCode::backspace, "", "\xC3|"},
    {"insert bytes over lines", "ab|cd\n", ActionCode::insert_bytes, "x\ny", "abx\ny|cd\n"},
    {"a lone CR is text", "a|b", ActionCode::insert_bytes, "\r", "a\r|b"},
    // Edits that make a CR part of the terminator or take it out of it.
    {"delete what stood between a lone CR and LF", "\r|f\nx", ActionCode::delete_forward, "", "|\r\nx"},
    {"backspace what stood between a lone CR and LF", "a\rb|\n", ActionCode::backspace, "", "a|\r\n"},
    {"delete a selection up to the LF after a CR", "a\r[bc|\nx", ActionCode::delete_forward, "", "a|\r\nx"},
    {"insert a CR before an LF", "ab|\nx", ActionCode::insert_bytes, "\r", "ab|\r\nx"},
    {"insert an LF after a lone CR", "a\r|b", ActionCode::insert_bytes, "\n", "a\r\n|b"},
    {"insert bytes ending in CR before an LF", "a|\n", ActionCode::insert_bytes, "x\r", "ax|\r\n"},
    {"enter copies leading tabs", "\t\tab|cd\n", ActionCode::new_line, "", "\t\tab\r\n\t\t|cd\n"},
    {"enter does not copy spaces", "  ab|", ActionCode::new_line, "", "  ab\r\n|"},
    {"enter replaces a selection", "\tx[yz|w", ActionCode::new_line, "", "\tx\r\n\t|w"},
    {"open a line below", "\tab|c\nnext", ActionCode::open_line_below, "", "\tabc\r\n\t|\nnext"},
    {"open a line above", "one\n\tt|wo", ActionCode::open_line_above, "", "one\r\n|\n\ttwo"},
    {"open a line above the first", "\tab|c", ActionCode::open_line_above, "", "\t|\r\n\tabc"},
    {"tab within a line", "a[b|c", ActionCode::tab, "", "a\t|c"},
    {"shift+tab within a line", "a|c", ActionCode::shift_tab, "", "a\t|c"},
    {"uppercase leaves high bytes",
     "[ab\xE9"
     "c|",
     ActionCode::make_uppercase, "",
     "[AB\xE9"
     "C|"},
    {"lowercase", "x[AbC|", ActionCode::make_lowercase, "", "x[abc|"},
    {"increment 9", "[9|", ActionCode::increment_integer, "", "[10|"},
    {"increment -1", "[-1|", ActionCode::increment_integer, "", "[0|"},
    {"increment hex", "[0x1F|", ActionCode::increment_integer, "", "[32|"},
    {"increment replaces trailing letters", "[12abc|", ActionCode::increment_integer, "", "[13|"},
    {"increment letters", "[abc|", ActionCode::increment_integer, "", "[1|"},
    {"decrement 0", "[0|", ActionCode::decrement_integer, "", "[-1|"},
    {"indent lines, an empty one too", "[a\n\nb|", ActionCode::increase_indent, "", "[\ta\n\t\n\tb|"},
    {"tab indents up to a selection end at column 0", "x[a\nb\nc\n|d", ActionCode::tab, "", "\tx[a\n\tb\n\tc\n|d"},
    // Without a selection no grouping record keeps the caret: undo leaves
    // it where the TAB went in.
    {"indent the caret line", "a|b\nc", ActionCode::increase_indent, "", "\ta|b\nc", false, "|ab\nc"},
    {"outdent", "[\ta\n\tb|\n\tc", ActionCode::shift_tab, "", "[a\nb|\n\tc"},
    {"delete a middle line", "a\nb|b\nc", ActionCode::delete_line, "", "a\n|c"},
    {"delete the last line keeps it", "a\nb|b", ActionCode::delete_line, "", "a\n|"},
    {"delete line after a selection", "a[a\nbb\nc|c\nd", ActionCode::delete_line, "", "|d"},
    {"delete word left inside a word", "foo b|ar", ActionCode::delete_word_left, "", "foo |ar"},
    {"delete word left at a word end", "foo bar|", ActionCode::delete_word_left, "", "foo |"},
    {"delete word left over a space", "foo |bar", ActionCode::delete_word_left, "", "|bar"},
    {"delete word left after a selection", "foo b[a|r", ActionCode::delete_word_left, "", "foo |r"},
    {"time and date", "|x", ActionCode::insert_time_and_date, "", "14:05:09 15/12/2026|x"},
};

// Each row goes through do, undo and redo on the same document. The modified flag must follow each
// step: set by the edit, cleared when undo returns to the loaded state, and set again by redo.
TEST_F(Editing, CommandsChangeTheDocumentAndUndoAndRedoExactly) {
    for (const Case& c : command_cases) {
        SCOPED_TRACE(c.name);
        // Set for both kinds of row, since an overwrite row would otherwise leave its mode on for
        // the rows after it.
        editor().settings.insert_mode = c.overwrite ? 0 : 1;
        load(c.before);
        run(c.code, c.payload);
        EXPECT_EQ(picture(), c.after);
        EXPECT_TRUE(state().document.modified());
        run(ActionCode::undo);
        // An empty `undone` stands for "same as before". A row fills it in when undo gives back
        // the bytes but not the caret, as for "a|b" indented and undone, which ends as "|ab".
        EXPECT_EQ(picture(), c.undone.empty() ? c.before : c.undone);
        EXPECT_FALSE(state().document.modified());
        run(ActionCode::redo);
        // Only the bytes are compared after redo; where it leaves the caret and the selection is
        // not part of this check.
        EXPECT_EQ(testing::document_bytes(editor()), without_markers(c.after));
        EXPECT_TRUE(state().document.modified());
    }
}

// An edit without effect must not leave an empty step behind: the user would have to undo it with
// nothing to see, and the document would count as modified.
TEST_F(Editing, CommandsThatFindNothingToDoChangeNothing) {
    const Case cases[] = {
        {"delete at the end", "ab\r\ncd|", ActionCode::delete_forward, "", "ab\r\ncd|"},
        {"backspace at the start", "|ab", ActionCode::backspace, "", "|ab"},
        {"outdent lines without tabs", "[  a\n  b|", ActionCode::decrease_indent, "", "[  a\n  b|"},
        {"delete an empty last line", "a\n|", ActionCode::delete_line, "", "a\n|"},
        {"delete word left at the start", "|ab", ActionCode::delete_word_left, "", "|ab"},
        {"case of nothing selected", "a|b", ActionCode::make_uppercase, "", "a|b"},
        {"increment nothing selected", "1|2", ActionCode::increment_integer, "", "1|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        run(c.code, c.payload);
        EXPECT_EQ(picture(), c.after);
        EXPECT_FALSE(state().document.modified());
        EXPECT_TRUE(state().document.history().undo_list.empty());
    }
}

// Without Shift, Left and Right collapse a selection to its near end and move no further: Left
// turns "[ab|" into "|ab", and Right turns "|ab[c" into "ab|c". Up and Down instead move on from
// the caret's own line and column, so "[e|f" goes up to column 1 of the line above.
TEST_F(Editing, CaretMovesCollapseOrExtend) {
    const Case cases[] = {
        {"left at the start", "[ab|", ActionCode::left, "", "|ab"},
        {"left at the very start", "|ab", ActionCode::left, "", "|ab"},
        {"shift+left at the very start", "|ab", ActionCode::shift_left, "", "|ab"},
        {"left over a line break", "ab\r\n|cd", ActionCode::left, "", "ab|\r\ncd"},
        {"right with a selection", "|ab[c", ActionCode::right, "", "ab|c"},
        {"right over a line break", "ab|\r\ncd", ActionCode::right, "", "ab\r\n|cd"},
        {"right at the end", "a[b|", ActionCode::shift_right, "", "a[b|"},
        {"shift+end of document", "ab|cd\nef", ActionCode::shift_document_end, "", "ab[cd\nef|"},
        {"home", "ab\ncd|", ActionCode::line_start, "", "ab\n|cd"},
        {"shift+home of document", "ab\ncd|", ActionCode::shift_document_start, "", "|ab\ncd["},
        {"end", "|ab\ncd", ActionCode::line_end, "", "ab|\ncd"},
        {"up from the first line", "a|b\ncd", ActionCode::up, "", "a|b\ncd"},
        {"down from the last line", "ab\nc|d", ActionCode::down, "", "ab\nc|d"},
        {"up with a selection", "ab\ncd\n[e|f", ActionCode::up, "", "ab\nc|d\nef"},
        {"down with a selection", "a|b[\ncd\nef", ActionCode::down, "", "ab\nc|d\nef"},
        {"word left", "foo |bar", ActionCode::word_left, "", "|foo bar"},
        {"shift+word right", "|foo bar", ActionCode::shift_word_right, "", "[foo |bar"},
        {"word right to the next line", "foo|\n  bar", ActionCode::word_right, "", "foo\n  |bar"},
        {"word left at the start collapses", "|ab[c", ActionCode::word_left, "", "|abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        run(c.code, c.payload);
        EXPECT_EQ(picture(), c.after);
    }
}

// The empty line forces the caret to its start, yet the next move goes back to the column it came
// from. The wanted column therefore has to be kept apart from the caret's actual position.
TEST_F(Editing, UpAndDownKeepTheVisualColumnAcrossShortLines) {
    load("abcdef|\n\nxyzuvw");
    run(ActionCode::down);
    EXPECT_EQ(picture(), "abcdef\n|\nxyzuvw");
    run(ActionCode::down);
    EXPECT_EQ(picture(), "abcdef\n\nxyzuvw|");
    // The status bar counts columns from 1, so the place after six characters is column 7.
    EXPECT_EQ(fixture.fake.window.status[2], "Col 7");
    run(ActionCode::up);
    run(ActionCode::up);
    EXPECT_EQ(picture(), "abcdef|\n\nxyzuvw");
}

// Line numbers in the payload count from 0: 2 is the third line, "c". Both 99 and -5 are out of
// range and end on the last and the first line.
TEST_F(Editing, GoToLineClampsToTheDocument) {
    load("a\nb|\nc");
    for (const auto& [line, picture_after] :
         {std::pair{0, "|a\nb\nc"}, {2, "a\nb\n|c"}, {99, "a\nb\n|c"}, {-5, "|a\nb\nc"}}) {
        // The action reads its payload as raw bytes, so the number goes into a variable of exactly
        // four bytes whose address can be passed.
        const std::int32_t payload = line;
        execute_action(editor(), ActionCode::go_to_line, reinterpret_cast<const std::uint8_t*>(&payload), 4);
        EXPECT_EQ(picture(), picture_after);
    }
}

// Up and down keep the caret's column even inside a tab, so a selection
// extended from there starts in the middle of the tab it takes in.
TEST_F(Editing, UndoPutsBackASelectionThatStartsInsideATab) {
    load("ab|\n\tabc");
    // Column 2 of the line below lies within the tab, which is a single byte, so the caret now
    // stands where no byte begins.
    run(ActionCode::down);
    // The first step reaches the end of the tab and the second takes in the "a", which is why only
    // that letter turns into a capital.
    run(ActionCode::shift_right);
    run(ActionCode::shift_right);
    run(ActionCode::make_uppercase);
    EXPECT_EQ(testing::document_bytes(editor()), "ab\n\tAbc");
    run(ActionCode::undo);
    // Undo must restore the tab whole. Putting back a selection that starts between two bytes must
    // neither lose the tab nor double it.
    EXPECT_EQ(testing::document_bytes(editor()), "ab\n\tabc");
    run(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(editor()), "ab\n\tAbc");
}

TEST_F(Editing, ARunOfTypingUndoesAsOne) {
    load("x|");
    // Three actions make one undo step, so a single undo below takes back all three letters.
    type("abc");
    EXPECT_EQ(picture(), "xabc|");
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "x|");
    run(ActionCode::redo);
    EXPECT_EQ(picture(), "xabc|");

    // Coming back to exactly the position after the last character joins the
    // run; records remade by redo are no longer typing and start afresh.
    load("x|");
    type("ab");
    run(ActionCode::left);
    run(ActionCode::right);
    type("c");
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "x|");

    // Typing elsewhere starts a new group.
    load("x|y");
    type("a");
    // Moves past the "y", so the "b" is not typed where the "a" ended. The text is then "xayb",
    // and undo removes the "b" alone.
    run(ActionCode::right);
    type("b");
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "xay|");
    // Typing after an undo took away the line typed on last starts afresh.
    load("|");
    type("a");
    // Leaves the caret on a second line that the undo below removes. The "x" must then not be
    // joined to a typing position on a line that no longer exists.
    run(ActionCode::type_text, "b\nc");
    run(ActionCode::undo);
    type("x");
    EXPECT_EQ(picture(), "ax|");
    // A character of two bytes never joins the run before it.
    load("|");
    type("a");
    // Both bytes arrive in one action, so one undo removes both and leaves the "a".
    run(ActionCode::type_text, "\xC3\xA9");
    run(ActionCode::undo);
    EXPECT_EQ(picture(), "a|");
}

// A step that ran out of memory after its first record keeps that record as
// a step of its own; tied to the next edit, it would make one undo take back
// that edit and the failed step's caret together.
TEST_F(Editing, AStepThatRanOutOfMemoryPartWayNeverJoinsTheNextEdit) {
    load("|abc");
    // Lets the first allocation of the delete succeed and makes the second one fail, which stops
    // the step after it has made a record.
    fixture.fake.heap.fail_allocation(2);
    run(ActionCode::delete_forward);
    ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
    // Only the text is checked, since the failed step may leave the caret or the selection
    // changed.
    EXPECT_EQ(without_markers(picture()), "abc");
    run(ActionCode::delete_forward);
    EXPECT_EQ(picture(), "|bc");
    run(ActionCode::undo);
    EXPECT_EQ(without_markers(picture()), "abc");
    // The undo took back the second delete alone; the record of the failed step is still in the
    // list, as a step of its own.
    EXPECT_FALSE(state().document.history().undo_list.empty());
    run(ActionCode::redo);
    EXPECT_EQ(picture(), "|bc");
}

TEST_F(Editing, TheSavedStateComesBackByUndoAndRedo) {
    load("text|");
    // Gives the document a path, so the save below has a file to write to.
    state().document.set_file_path(dir.wide_path("saved.txt"));
    type("a");
    ASSERT_EQ(run(ActionCode::save), 1);
    EXPECT_FALSE(state().document.modified());
    run(ActionCode::undo);
    EXPECT_TRUE(state().document.modified());
    run(ActionCode::redo);
    EXPECT_FALSE(state().document.modified());
    // The title has to match in full, so any sign of unsaved changes in it would fail here.
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("saved.txt")) + " - Lumaret");

    // A new edit after undoing past the save discards the saved state for good.
    run(ActionCode::undo);
    // The saved text was "texta". This edit starts from "text" and replaces the redo step that led
    // back to it.
    type(" more");
    while (!state().document.history().undo_list.empty()) run(ActionCode::undo);
    // The text is "text" again, as it was loaded, but the file holds "texta", so the document
    // still differs from what is on the disk.
    EXPECT_TRUE(state().document.modified());
}

// Here the state to return to is the loaded file itself, with no save in between.
TEST_F(Editing, UndoingToTheLoadedStateClearsModified) {
    testing::load_picture(fixture, dir, "|");
    type("ab");
    run(ActionCode::undo);
    EXPECT_FALSE(state().document.modified());
    EXPECT_EQ(fixture.fake.window.title, testing::narrow(dir.wide_path("document.txt")) + " - Lumaret");
    EXPECT_EQ(fixture.fake.messages.beeps, 0);
    // Nothing is left to undo: the command answers with a beep and must keep the redo step, which
    // the next line needs.
    run(ActionCode::undo);
    EXPECT_EQ(fixture.fake.messages.beeps, 1);
    run(ActionCode::redo);
    // A redo with nothing left to redo must not apply "ab" a second time.
    run(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(editor()), "ab");
}

}  // namespace
}  // namespace lumaret
