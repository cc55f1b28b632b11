/*
 * Checks that the quick forms of Replace All, line indent and group undo and redo leave an editor
 * exactly as slow references do, which make one edit or take one record at a time. A comparison
 * loads two editors alike, drives one by the quick form and the other by the reference, and
 * compares the text state_of builds from each. Most pairs then go through undo, redo and undo
 * again, so both must have had the same steps in the same order since the load. Tables of small
 * documents pin the counts by hand, and random documents from fixed seeds look for shapes the
 * tables leave out.
 */
#include "editing/undo_batch.h"
#include "find/replace_all.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <sstream>

#include "app/editor.h"
#include "app/executor.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "find/search.h"
#include "support/document_builder.h"
#include "support/picture.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;

// The payload goes with its length, so TABs and bytes from 0x80 up pass through as they are, and
// an empty payload goes as length 0. The pointer belongs to the caller's string and holds for the
// length of the call.
void run(Editor& editor, ActionCode code, const std::string& payload = "") {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

// Replace All as the search engine describes it, one occurrence at a time:
// the reference the one-pass replacement must agree with.
std::int32_t replace_all_one_at_a_time(Editor& editor) {
    // An unset replacement counts as an empty one, so occurrences are then deleted. The bytes are
    // copied once, ahead of the edits.
    const std::vector<std::uint8_t> replacement =
        editor.search_texts.replace_string.value_or(std::vector<std::uint8_t>{});
    // The find text must have been set before this function is called, since the optional is read
    // without a test. The length is in bytes, to be compared with the selection's byte count and
    // not with its columns.
    const auto find_length = static_cast<std::int32_t>(editor.search_texts.find_string->size());
    std::int32_t count = 0;
    // The group stays open until the function returns, so all replacements form one step for undo,
    // which the callers then take back and redo as a whole.
    UndoGroup group(editor.document.history());
    for (;;) {
        // A selection can be the occurrence to replace if it lies on one line and has the find
        // text's length. On the first pass this may be a selection the document was loaded with;
        // on later ones it is what find_next selected. Any other selection is passed over and the
        // search goes on from it.
        if (has_selection(editor) && editor.selection.start.line == editor.selection.end.line &&
            selection_byte_count(editor) == find_length) {
            const std::int32_t line = editor.selection.start.line;
            const std::int32_t start = editor.selection.start.offset;
            // The right length does not prove the right text, so the bytes are compared as well.
            // Whole word is judged on the line as it stands now, after earlier replacements: with
            // "-a-" replaced by "x", "-a--a-" becomes "x-a-", and the x now touches the second
            // occurrence, which is therefore left alone.
            if (match_at(editor, editor.search_texts, {start, line}) &&
                (!editor.search_texts.match_whole_word || is_whole_word(editor, line, start, find_length))) {
                // Without a search before the command there is no origin yet, so the first
                // occurrence replaced becomes the place where the round ends. An origin that a
                // search has already set is kept.
                if (!editor.search.has_origin()) {
                    editor.search.origin = BytePos{start, line};
                    editor.search.search_direction = 1;
                }
                // The last match is seeded in the same way, with this occurrence counted as the
                // first, so that a start on a selection leaves the same search state as a start by
                // a search.
                if (!editor.search.has_last_match()) {
                    editor.search.last_match = BytePos{start, line};
                    editor.search.match_count = 1;
                }
                // The edit has to leave the search origin standing, since the loop depends on
                // find_next to report that the round is over. The notice is held back here, and
                // the caret is brought into view once after the loop.
                insert_bytes(
                    editor, replacement.data(), static_cast<std::int32_t>(replacement.size()),
                    {.record_undo = true, .select_inserted = true, .notify = false, .keep_search_origin = true});
                ++count;
            }
        }
        // The search is silenced only after something was replaced, so a first search that finds
        // nothing may still speak for itself. When the round is over the origin is dropped;
        // state_of prints the origin, so the quick form must drop it too.
        if (!find_next(editor, editor.search_texts, 1, {.after_replace = true, .silent = count > 0})) {
            editor.search.origin.reset();
            break;
        }
    }
    ensure_caret_visible(editor);
    return count;
}

// Indenting or outdenting with an edit a line: the reference the one-pass
// indent must agree with.
void change_line_indent_one_line_at_a_time(Editor& editor, bool outdent) {
    // The length is tested first because an empty line has no first byte to read.
    const auto starts_with_tab = [&](std::int32_t line) {
        const Line& l = *editor.document.lines()[line];
        return l.length > 0 && l.data[0] == byte_tab;
    };
    const bool selection = has_selection(editor);
    // Without a selection the range is the caret's line alone.
    const std::int32_t first = selection ? editor.selection.start.line : editor.selection.caret.line;
    std::int32_t last = selection ? editor.selection.end.line : editor.selection.caret.line;
    if (selection && editor.selection.end.offset == 0 && last > first) --last;
    // Caret and anchor are kept as byte offsets, and read now because the edits below move both.
    // Offsets shift by exactly one for a TAB put in or taken out, while columns shift by the TAB's
    // width.
    const std::int32_t caret_line = editor.selection.caret.line;
    const std::int32_t anchor_line = editor.selection.anchor.line;
    std::int32_t caret = editor.selection.caret.offset;
    std::int32_t anchor = editor.selection.anchor.offset;
    if (outdent) {
        bool any = false;
        // With no leading TAB in the whole range, outdenting returns before the group is opened,
        // so the selection and the undo list stay as they were.
        for (std::int32_t line = first; line <= last && !any; ++line) any = starts_with_tab(line);
        if (!any) return;
    }
    UndoGroup group(editor.document.history());
    if (selection) {
        // This record captures no bytes. It is pushed before the selection is cleared, while the
        // positions that undo has to bring back are still in place.
        ASSERT_TRUE(push_undo_record(editor, 0, UndoCapture::nothing));
        clear_selection(editor);
    }
    const std::uint8_t tab = byte_tab;
    const InsertOptions quiet{
        .record_undo = true, .select_inserted = false, .notify = false, .keep_search_origin = false};
    for (std::int32_t line = first; line <= last; ++line) {
        move_caret(editor, 0, line, {.reset_anchor = true, .forget_search_origin = true, .notify = false});
        if (!outdent) {
            ASSERT_TRUE(insert_bytes(editor, &tab, 1, quiet));
            continue;
        }
        if (starts_with_tab(line)) {
            // The selection covers the first byte, the TAB, and the insertion of nothing below
            // deletes it. Its end is given as a column, so the TAB's width counts: with a tab size
            // of 4 it runs from column 0 to column 4.
            set_selection(editor, {0, line}, {column_of_offset(editor, 1, line), line});
            // A position behind the removed TAB moves back one byte; one at byte 0 was in front of
            // it and stays.
            if (line == caret_line && caret > 0) --caret;
            if (line == anchor_line && anchor > 0) --anchor;
        }
        // A line without a TAB comes here too, with no selection and nothing to put in. The
        // comparison of the undo lists therefore also covers what such lines leave there.
        ASSERT_TRUE(insert_bytes(editor, nullptr, 0, quiet));
    }
    // A TAB went in at byte 0, so positions behind it move on by one and a position at byte 0
    // stays in front of it. The end line left out above has its position at byte 0, so the same
    // rule leaves it alone.
    if (!outdent) {
        if (caret > 0) ++caret;
        if (anchor > 0) ++anchor;
    }
    // Offsets become columns only now, when the lines have their final TABs. The anchor is placed
    // first and the caret then moves without resetting it, which gives back a selection in its old
    // direction. Only the last move notifies.
    move_caret(editor, column_of_offset(editor, anchor, anchor_line), anchor_line,
               {.reset_anchor = true, .forget_search_origin = true, .notify = false});
    move_caret(editor, column_of_offset(editor, caret, caret_line), caret_line,
               {.reset_anchor = false, .forget_search_origin = true, .notify = true});
}

std::string describe(const TextPos& p) { return std::to_string(p.col) + ":" + std::to_string(p.line); }
// The word "byte" keeps an offset from being read as a column, which differs from it as soon as a
// TAB stands before the position.
std::string describe(const BytePos& p) { return "byte " + std::to_string(p.offset) + ":" + std::to_string(p.line); }
std::string describe(const std::optional<BytePos>& p) { return p ? describe(*p) : "none"; }

// Everything an edit may leave behind, as text, so a difference shows where it is.
std::string state_of(const Editor& editor) {
    std::ostringstream out;
    out << testing::document_bytes(editor) << "\ncaret " << describe(editor.selection.caret) << " column "
        << caret_column(editor) << " anchor " << describe(editor.selection.anchor) << " selection "
        << describe(editor.selection.start) << "-" << describe(editor.selection.end) << " extent "
        << editor.document.column_extent() << " modified " << editor.document.modified() << " lines "
        << editor.document.lines().count() << "\nsearch " << describe(editor.search.origin) << " "
        << editor.search.search_direction << " " << describe(editor.search.last_match) << " "
        << editor.search.match_count << "\n";
    // Both lists are written out record by record, so the two ways must agree on the number, order
    // and contents of their records and not just on the document they produce.
    for (const RecordList* list : {&editor.document.history().undo_list, &editor.document.history().redo_list}) {
        out << "list\n";
        for (const UndoRecord* r = list->first(); r != nullptr; r = r->next) {
            // The removed bytes may be a null pointer, for which the empty literal stands in. The
            // explicit length keeps a zero byte from ending the text early.
            out << std::string(reinterpret_cast<const char*>(
                                   r->removed_bytes ? r->removed_bytes : reinterpret_cast<const std::uint8_t*>("")),
                               static_cast<std::size_t>(r->removed_length))
                << " " << r->removed_length << " restore " << describe(r->restore_pos) << " anchor "
                << describe(r->before.anchor) << " caret " << describe(r->before.caret) << " column "
                << r->before.caret_column << " sel " << describe(r->before.start) << "-" << describe(r->before.end)
                << " inserted " << r->inserted_length << " at " << describe(r->insert_pos) << " flags "
                << r->group_with_next << r->typing << r->ring_paste << r->saved_mark << "\n";
        }
    }
    return out.str();
}

// How a Replace All begins: the search options, and the search state that
// the caret or selection of the document and the step before leave.
struct Start {
    std::string find;
    std::string replacement;
    bool match_case = true;
    bool whole_word = false;
    std::int32_t tab_size = 4;
    // With none, Replace All starts from the caret or selection as loaded; the other two run a
    // search first, forwards or backwards, which leaves its origin and direction behind.
    enum Step { none, find_next, find_previous } step = none;
    bool saved = false;
};

// Runs Replace All as the command does and one occurrence at a time on two
// editors loaded alike, and checks that they agree, and agree again after
// undo, redo and undo of the whole group. Returns how many were replaced.
std::int32_t expect_same_replace_all(const std::function<void(EditorFixture&)>& load, const Start& start) {
    EditorFixture fast;
    EditorFixture reference;
    for (EditorFixture* f : {&fast, &reference}) {
        Editor& e = f->editor;
        // The tab size comes before the load, since the random documents place their caret by
        // column and a column depends on how wide the TABs are.
        e.settings.tab_size = start.tab_size;
        load(*f);
        if (start.saved) {
            // The saved mark on the record before the group must stay put.
            run(e, ActionCode::type_text, "b");
            note_saved_state(e);
        }
        // The options and texts forget the search; the step after them sets it up again.
        run(e, start.match_case ? ActionCode::match_case_on : ActionCode::match_case_off);
        run(e, start.whole_word ? ActionCode::whole_word_on : ActionCode::whole_word_off);
        run(e, ActionCode::set_find_text, start.find);
        run(e, ActionCode::set_replace_text, start.replacement);
        // The result is not looked at, because a find text that does not occur is a valid start as
        // well. The search is silent so that it adds no message of its own.
        if (start.step != Start::none)
            find_next(e, e.search_texts, start.step == Start::find_next ? 1 : -1, {.silent = true});
    }
    // Taken after the saved "b" was typed, so this is the text that undoing the replacement alone
    // must bring back.
    const std::string before = testing::document_bytes(fast.editor);
    run(fast.editor, ActionCode::replace_all);
    const std::int32_t count = replace_all_one_at_a_time(reference.editor);
    EXPECT_EQ(state_of(fast.editor), state_of(reference.editor));
    if (count > 0) {
        // A failed EXPECT goes on, so the emptiness is tested again before back() is called.
        // ASSERT cannot be used here, since it returns without a value and this function returns a
        // count.
        EXPECT_FALSE(fast.fake.messages.shown.empty());
        if (!fast.fake.messages.shown.empty()) {
            EXPECT_EQ(fast.fake.messages.shown.back().text, std::to_string(count) + " occurrence(s) replaced.");
        }
    }
    // Undo and redo of the whole group in one pass agree with taking its
    // records one at a time.
    for (const bool undoing : {true, false, true}) {
        // The round ends on an undo, so both editors finish with the replacement taken back, which
        // the check after the loop relies on.
        undoing ? undo(fast.editor) : redo(fast.editor);
        undoing ? undo_one_record_at_a_time(reference.editor) : redo_one_record_at_a_time(reference.editor);
        EXPECT_EQ(state_of(fast.editor), state_of(reference.editor)) << (undoing ? "after undo" : "after redo");
    }
    // With nothing replaced there is no group to undo, and the undo above takes back whatever came
    // before, such as the typed "b"; the text then rightly differs from the one kept.
    if (count > 0) {
        EXPECT_EQ(testing::document_bytes(fast.editor), before);
    }
    return count;
}

TEST(OnePass, StopsAtTheOriginAfterReplacingBeforeItOnItsLine) {
    // The text put in before the origin holds the find text again; the search
    // must still stop where it began, not go round a second time.
    EditorFixture fixture;
    testing::make_picture(fixture, "q a| q");
    run(fixture.editor, ActionCode::whole_word_on);
    run(fixture.editor, ActionCode::set_find_text, "q");
    run(fixture.editor, ActionCode::set_replace_text, "q q");
    run(fixture.editor, ActionCode::replace_all);
    // The search starts at byte 3, replaces the q at byte 4, wraps round and replaces the one at
    // byte 0. That second edit puts two more bytes before the origin and a fresh q with them,
    // which must not be taken for a third occurrence.
    EXPECT_EQ(testing::document_bytes(fixture.editor), "q q a q q");
    ASSERT_FALSE(fixture.fake.messages.shown.empty());
    EXPECT_EQ(fixture.fake.messages.shown.back().text, "2 occurrence(s) replaced.");
}

TEST(OnePass, AgreesWithReplacingOneAtATime) {
    struct Case {
        const char* picture;
        Start start;
        std::int32_t count;
    };
    // At the default tab size of 4, a q run after a leading TAB shrinks from columns 4 to 9 down
    // to 4 to 5, so the next TAB ends at column 8 instead of 12. In the growing case with a tab
    // size of 3, a q at column 3 becomes six wide and the following TAB ends at 12 instead of 6.
    const Start shrink_over_tabs{.find = "qqqqq", .replacement = "q", .step = Start::find_next};
    const Start grow_over_tabs{.find = "q", .replacement = "qqqqqq", .tab_size = 3, .step = Start::find_next};
    const Start word{.find = "q", .replacement = "xy", .whole_word = true, .step = Start::find_next};
    // The count is the number of replacements made, which can exceed the occurrences loaded: the
    // four in "q q q |q" give 6, so text that was put in is met and replaced again.
    const Case cases[] = {
        // TABs before, between and after occurrences, crossing tab stops as
        // the text shrinks or grows; the widest state comes before the end.
        {"|\tqqqqq\tqqqqqqqqqq\tqqqqq\tab", shrink_over_tabs, 4},
        {"ab\tq|q\tq\n\tqq\tq\tq", grow_over_tabs, 7},
        {"|a\tq\tb", {.find = "\t", .replacement = "\t\t", .step = Start::find_next}, 2},
        {"|aq\tbq", {.find = "q", .replacement = "\t", .tab_size = 8, .step = Start::find_next}, 2},
        {"|q\tq\tqq\tq", {.find = "q", .replacement = "", .step = Start::find_next}, 5},
        // Searches that wrapped round to the origin's line: what the first
        // run put in after the origin widens the line again.
        {"\tq\tq\nq|\tq\tq", grow_over_tabs, 5},
        {"q q |q", {.find = "q", .replacement = "qqq", .step = Start::find_next}, 3},
        {"aqqa\nq-Qq|Q_\t", {.find = "Q", .replacement = " \t", .tab_size = 8, .step = Start::find_next}, 2},
        // Whole word: at the ends of lines, next to word bytes, underscores,
        // digits and bytes from 0x80 up.
        {"|q qq q_q 1q q1 q\xe9q.q\n\tq\tq", word, 6},
        {"|qqq", {.find = "qq", .replacement = "x", .whole_word = true, .step = Start::find_next}, 0},
        {"|xq\tq",
         {.find = "q", .replacement = "", .match_case = false, .whole_word = true, .step = Start::find_next},
         1},
        // Occurrences that touch: the whole-word test sees what replaced the
        // one before, or with an empty replacement what stood before that.
        {"|-a--a-", {.find = "-a-", .replacement = "x", .whole_word = true, .step = Start::find_next}, 1},
        {"|-a-a", {.find = "-a", .replacement = "-", .whole_word = true, .step = Start::find_next}, 2},
        {"|--a-a-a", {.find = "-a", .replacement = "", .whole_word = true, .step = Start::find_next}, 3},
        {"|-a-a\t", {.find = "-a", .replacement = "", .whole_word = true, .step = Start::find_next}, 2},
        // Origins the replacements run into: an occurrence that ends at the
        // origin or reaches over it moves it, and with an empty replacement
        // the search then goes round once more.
        {"q|q", {.find = "q", .replacement = "qq", .step = Start::find_next}, 2},
        {"ab|ab", {.find = "ab", .replacement = "", .step = Start::find_next}, 2},
        {"\taab|bab", {.find = "ab", .replacement = "", .step = Start::find_next}, 3},
        {"a|b\tab", {.find = "ab", .replacement = "q", .step = Start::find_next}, 2},
        {"QQ[Qq|", {.find = "Qq", .replacement = "q", .match_case = true}, 2},
        {"-a-[-a-|x -a-", {.find = "-a-", .replacement = "", .whole_word = true}, 2},
        // A search that ran backwards starts afresh after the first replacement.
        {"q q q |q", {.find = "q", .replacement = "qq", .step = Start::find_previous}, 6},
        {"a\ta\ta|\ta", {.find = "a", .replacement = "", .step = Start::find_previous}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::int32_t count =
            expect_same_replace_all([&](EditorFixture& f) { testing::make_picture(f, c.picture); }, c.start);
        // The count comes from the reference, so the table checks the reference too, and the two
        // ways cannot pass by being wrong alike.
        EXPECT_EQ(count, c.count);
    }
}

// Calls the one-pass step by itself and expects it to report every occurrence, so nothing of these
// documents is left over for another way of replacing. In "q\tq qq\tq_ q" three stand as whole
// words: the qq and the q before the underscore do not count.
TEST(OnePass, TakesTabLinesWholeWordAndEmptyReplacementsInOneCall) {
    struct Case {
        const char* bytes;
        const char* find;
        const char* replacement;
        bool whole_word;
        std::int32_t count;
    };
    const Case cases[] = {
        {"q\tq\tq\n\tq", "q", "qqq", false, 4},
        {"q\tq qq\tq_ q", "q", "\t", true, 3},
        {"qaqaq\tq", "q", "", false, 4},
        {"q q\tqq q", "q", "", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EditorFixture fixture;
        testing::make_document(fixture, c.bytes);
        Editor& e = fixture.editor;
        run(e, ActionCode::match_case_on);
        run(e, c.whole_word ? ActionCode::whole_word_on : ActionCode::whole_word_off);
        run(e, ActionCode::set_find_text, c.find);
        run(e, ActionCode::set_replace_text, c.replacement);
        // The one-pass step carries on from a search that has begun, so a match must have been
        // found first; without one the case stops here.
        ASSERT_TRUE(find_next(e, e.search_texts, 1, {.silent = true}));
        const std::string replacement = c.replacement;
        const OnePassResult result = replace_remaining_at_once(
            e, e.search_texts, std::vector<std::uint8_t>(replacement.begin(), replacement.end()));
        EXPECT_EQ(result.replaced, c.count);
    }
}

TEST(OnePass, AgreesWithReplacingOneAtATimeOnRandomDocuments) {
    // A fixed seed gives the same rounds on each run. The generator's sequence is set by the C++
    // standard, and taking remainders avoids the library's distributions, whose results may differ
    // from one library to another.
    std::mt19937 random(20261215);
    const std::string alphabet = "qQab \t_-\xe9";
    const auto pick = [&](const std::string& from, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += from[random() % from.size()];
        return text;
    };
    for (int round = 0; round < 1000; ++round) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < lines; ++i) {
            // Every fourth round draws from letters and spaces alone, so lines without TABs or
            // bytes from 0x80 up are covered as well. Every fifth round allows up to 39 bytes a
            // line, the others up to 11.
            bytes += pick(round % 4 == 0 ? "qQab " : alphabet, static_cast<int>(random() % (round % 5 == 0 ? 40 : 12)));
            if (i + 1 < lines) bytes += random() % 2 ? "\r\n" : "\n";
        }
        Start start;
        // One or two bytes, so the find text is not empty; the replacement has none to three, so
        // deletions occur too.
        start.find = pick("qQa-\t", 1 + static_cast<int>(random() % 2));
        start.replacement = pick("qQb \t-", static_cast<int>(random() % 4));
        start.match_case = random() % 2;
        start.whole_word = random() % 3 == 0;
        start.tab_size = std::array{1, 3, 4, 8}[random() % 4];
        start.step = std::array{Start::none, Start::none, Start::find_next, Start::find_previous}[random() % 4];
        start.saved = random() % 4 == 0;
        // Caret line and column are drawn outside the loader, which runs once for each editor:
        // drawing them inside would start the two in different places. Column 13 often lies behind
        // the end of a line.
        const int caret_line = static_cast<int>(random() % lines);
        const int caret_col = static_cast<int>(random() % 14);
        SCOPED_TRACE("round " + std::to_string(round) + " find '" + start.find + "' by '" + start.replacement +
                     "' in '" + bytes + "' caret " + std::to_string(caret_col) + ":" + std::to_string(caret_line) +
                     (start.whole_word ? " whole word" : "") + " tab size " + std::to_string(start.tab_size) +
                     " step " + std::to_string(start.step));
        expect_same_replace_all(
            [&](EditorFixture& f) {
                testing::make_document(f, bytes);
                move_caret(f.editor, caret_col, caret_line,
                           {.reset_anchor = true, .forget_search_origin = true, .notify = false});
            },
            start);
        // The comparison reports by EXPECT and returns, so without this stop one disagreement
        // could be repeated over hundreds of later rounds.
        if (HasFailure()) break;
    }
}

TEST(OnePass, UndoingOtherGroupsInOnePassAgreesToo) {
    // Runs of typing, Delete Line and indenting make groups of their own
    // shapes, TABs among them.
    std::mt19937 random(8);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EditorFixture fast;
        EditorFixture reference;
        for (EditorFixture* f : {&fast, &reference}) testing::make_document(*f, "abc\r\nde\nfgh ij\n\nk");
        for (int step = 0; step < 12; ++step) {
            const auto code = std::array{ActionCode::type_text,
                                         ActionCode::type_text,
                                         ActionCode::right,
                                         ActionCode::down,
                                         ActionCode::delete_line,
                                         ActionCode::backspace,
                                         ActionCode::toggle_insert_mode,
                                         ActionCode::shift_down,
                                         ActionCode::tab,
                                         ActionCode::increase_indent,
                                         ActionCode::decrease_indent}[random() % 11];
            const std::string payload(1, "abc\t"[random() % 4]);
            // Both editors get the same commands here. They part only below, where one takes back
            // whole groups in one pass and the other takes a record at a time.
            for (EditorFixture* f : {&fast, &reference})
                run(f->editor, code, code == ActionCode::type_text ? payload : "");
        }
        for (int step = 0; step < 6; ++step) {
            // The first four steps undo, so the last two have something to redo if chance picks
            // that.
            const bool undoing = step < 4 || random() % 2;
            undoing ? undo(fast.editor) : redo(fast.editor);
            undoing ? undo_one_record_at_a_time(reference.editor) : redo_one_record_at_a_time(reference.editor);
            ASSERT_EQ(state_of(fast.editor), state_of(reference.editor));
        }
    }
}

TEST(OnePass, IndentAgreesWithAnEditALine) {
    // Leading TABs or not, empty lines, every terminator, a lone CR, a last
    // line with and without text; selections in either direction, ending at
    // column 0 or inside a TAB; a saved state before the command.
    std::mt19937 random(14);
    const std::array<const char*, 8> texts{"", "\t", "\ta\tb", "a\tb", "  x", "\t\tq", "\r", "\xe9\t"};
    const std::array<const char*, 3> breaks{"\r\n", "\n", "\r\n"};
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(random() % 7);
        for (int i = 0; i < lines; ++i) {
            bytes += texts[random() % texts.size()];
            if (i + 1 < lines || random() % 2) bytes += breaks[random() % breaks.size()];
        }
        const auto position = [&] {
            // The line can be one past those written, which is the empty line behind a final
            // terminator when there is one; otherwise move_caret is asked for a line past the
            // last.
            return TextPos{static_cast<int>(random() % 11), static_cast<int>(random() % (lines + 1))};
        };
        const TextPos anchor = position();
        const TextPos caret = random() % 4 == 0 ? anchor : position();
        const bool outdent = random() % 2;
        const std::int32_t tab_size = std::array{1, 3, 4, 8}[random() % 4];
        const bool saved = random() % 4 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + (outdent ? " outdent" : " indent") + " tab size " +
                     std::to_string(tab_size) + " anchor " + describe(anchor) + " caret " + describe(caret));
        EditorFixture fast;
        EditorFixture reference;
        for (EditorFixture* f : {&fast, &reference}) {
            Editor& e = f->editor;
            e.settings.tab_size = tab_size;
            testing::make_document(*f, bytes);
            if (saved) {
                run(e, ActionCode::type_text, "b");
                note_saved_state(e);
            }
            // The anchor is set first and the caret then moves away without resetting it, so the
            // selection may run in either direction.
            move_caret(e, anchor.col, anchor.line,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = false});
            move_caret(e, caret.col, caret.line,
                       {.reset_anchor = false, .forget_search_origin = true, .notify = false});
        }
        run(fast.editor, outdent ? ActionCode::decrease_indent : ActionCode::increase_indent);
        change_line_indent_one_line_at_a_time(reference.editor, outdent);
        ASSERT_EQ(state_of(fast.editor), state_of(reference.editor));
        // This flag is compared by itself because state_of does not print it.
        EXPECT_EQ(fast.editor.flags.caret_visible, reference.editor.flags.caret_visible);
        for (const bool undoing : {true, false, true}) {
            undoing ? undo(fast.editor) : redo(fast.editor);
            undoing ? undo_one_record_at_a_time(reference.editor) : redo_one_record_at_a_time(reference.editor);
            ASSERT_EQ(state_of(fast.editor), state_of(reference.editor)) << (undoing ? "after undo" : "after redo");
        }
    }
}

}  // namespace
}  // namespace lumaret
