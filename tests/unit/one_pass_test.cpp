/*
 * Checks that Replace All, undo and redo, which handle a whole group in one pass, end in the same
 * state as slower references that take one occurrence or one record at a time. Two editors get
 * identical input, one runs the fast path and the other the reference, and state_of turns each
 * result into text for comparison. The comparison includes the undo and redo lists, so a wrong
 * record shows up even when the document text is right. Random input comes from fixed seeds, so a
 * failing round can be repeated.
 */
#include "find/replace_all.h"
#include "editing/undo_batch.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

#include "app/editor.h"
#include "document/positions.h"
#include "editing/executor.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "find/search.h"
#include "support/document_builder.h"
#include "support/picture.h"
#include "view/caret_motion.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// The payload is passed as bytes with its length; actions that need none get length 0.
void run(Editor& editor, ActionCode code, const std::string& payload = "") {
    execute_action(editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
}

// Replace All as the search engine describes it, one occurrence at a time:
// the reference the one-pass replacement must agree with.
std::int32_t replace_all_one_at_a_time(Editor& editor) {
    EditorState& s = editor.state;
    // Copied up front, and a replacement that was never set counts as empty, which deletes each
    // match. The find text has no such fallback and must be set before the call.
    const std::vector<std::uint8_t> replacement = s.search_texts.replace_string.value_or(std::vector<std::uint8_t>{});
    const auto find_length = static_cast<std::int32_t>(s.search_texts.find_string->size());
    std::int32_t count = 0;
    for (;;) {
        // A selection is replaced only if it lies on one line, has the find text's length and
        // really matches there. A match already selected at the start is thus replaced before any
        // search.
        if (has_selection(editor) && s.sel_start_line == s.sel_end_line && selection_byte_count(editor) == find_length) {
            const std::int32_t line = s.sel_start_line;
            // Selections are kept in columns but matching works on bytes, and a TAB makes the two
            // differ.
            const std::int32_t start = offset_of_column(editor, s.sel_start_col, line);
            if (match_at(editor, {start, line}) &&
                (!s.search_texts.match_whole_word || is_whole_word(editor, line, start, find_length))) {
                // Links the previous replacement's record to the one about to be added, so it has
                // to run before the insert. On the first replacement the last record belongs to an
                // earlier edit, which must stay outside the group.
                if (count > 0) s.history.undo_list.last->group_with_next = true;
                // With no search under way, the first match replaced becomes the origin, where the
                // search ends once it has gone round.
                if (!s.search.has_origin()) {
                    s.search.search_origin_offset = start;
                    s.search.search_origin_line = line;
                    s.search.search_direction = 1;
                }
                if (!s.search.has_last_match()) {
                    s.search.last_match_offset = start;
                    s.search.last_match_line = line;
                    s.search.match_count = 1;
                }
                // The origin moves with the text, so replacements ahead of it on its line don't
                // shift the stopping point. Notification is off during the loop; the caret is
                // brought into view once at the end.
                insert_bytes(editor, replacement.data(), static_cast<std::int32_t>(replacement.size()),
                             {.record_undo = true, .select_inserted = true, .notify = false, .keep_search_origin = true});
                ++count;
            }
        }
        // The only way out of the loop: when nothing more is found, the origin is cleared so that
        // the next search starts anew.
        if (!find_next(editor, 1, true, count > 0)) {
            s.search.search_origin_offset = -1;
            break;
        }
    }
    ensure_caret_visible(editor);
    return count;
}

std::string describe(const TextPos& p) { return std::to_string(p.col) + ":" + std::to_string(p.line); }
// The "byte" prefix keeps byte offsets apart from columns in a failure message.
std::string describe(const BytePos& p) { return "byte " + std::to_string(p.offset) + ":" + std::to_string(p.line); }

// Everything an edit may leave behind, as text, so a difference shows where it is.
std::string state_of(const Editor& editor) {
    const EditorState& s = editor.state;
    std::ostringstream out;
    out << testing::document_bytes(editor) << "\ncaret " << describe(s.caret()) << " anchor "
        << describe(TextPos{s.sel_anchor_col, s.sel_anchor_line}) << " selection " << describe(s.sel_start()) << "-"
        << describe(s.sel_end()) << " extent " << s.column_extent << " modified " << s.modified << " lines "
        << s.line_count << "\nsearch " << s.search.search_origin_offset << ":" << s.search.search_origin_line << " "
        << s.search.search_direction << " " << s.search.last_match_offset << ":" << s.search.last_match_line << " "
        << s.search.match_count << "\n";
    for (const RecordList* list : {&s.history.undo_list, &s.history.redo_list}) {
        out << "list\n";
        for (const UndoRecord* r = list->first; r != nullptr; r = r->next) {
            // A record that removed nothing may hold a null pointer, which std::string must not be
            // given, so an empty literal stands in. Taking the length from the record keeps NUL
            // bytes in the output.
            out << std::string(reinterpret_cast<const char*>(r->removed_bytes ? r->removed_bytes : reinterpret_cast<const std::uint8_t*>("")),
                               static_cast<std::size_t>(r->removed_length))
                << " " << r->removed_length << " restore " << describe(r->restore_pos) << " anchor "
                << describe(r->anchor_before) << " caret " << describe(r->caret_before) << " sel "
                << describe(r->sel_start_before) << "-" << describe(r->sel_end_before) << " inserted "
                << r->inserted_length << " at " << describe(r->insert_pos) << " flags " << r->group_with_next
                << r->typing << r->ring_paste << r->saved_mark << "\n";
        }
    }
    return out.str();
}

class OnePass : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(OnePass, StopsAtTheOriginAfterReplacingBeforeItOnItsLine) {
    // The text put in before the origin holds the find text again; the search
    // must still stop where it began, not go round a second time. Whole word
    // keeps this on the one-at-a-time path.
    EditorFixture fixture;
    testing::load_picture(fixture, dir, "q a| q");
    run(fixture.editor, ActionCode::whole_word_on);
    run(fixture.editor, ActionCode::set_find_text, "q");
    run(fixture.editor, ActionCode::set_replace_text, "q q");
    // From the caret, the last "q" is replaced first, giving "q a q q". The search then wraps to
    // the first one, giving "q q a q q", and stops with a count of 2.
    run(fixture.editor, ActionCode::replace_all);
    EXPECT_EQ(testing::document_bytes(fixture.editor), "q q a q q");
    ASSERT_FALSE(fixture.fake.messages.shown.empty());
    EXPECT_EQ(fixture.fake.messages.shown.back().text, "2 occurrence(s) replaced.");
}

TEST_F(OnePass, AgreesWithReplacingOneAtATimeOnRandomDocuments) {
    std::mt19937 random(20261215);
    const std::string alphabet = "qQab \t";
    // A count of 0 gives an empty string, which makes empty lines and empty replacements possible.
    const auto pick = [&](const std::string& from, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += from[random() % from.size()];
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < lines; ++i) {
            // Mostly lines without TAB, which the one pass takes.
            bytes += pick(round % 4 == 0 ? alphabet : "qQab ", static_cast<int>(random() % (round % 5 == 0 ? 40 : 12)));
            // The last line gets no break, and the others mix both kinds within one document.
            if (i + 1 < lines) bytes += random() % 2 ? "\r\n" : "\n";
        }
        // One or two characters from a tiny alphabet, never empty, so matches are frequent. The
        // replacement has 0 to 3 characters and may contain the find text again.
        const std::string find = pick("qQa", 1 + static_cast<int>(random() % 2));
        const std::string replacement = pick("qQb ", static_cast<int>(random() % 4));
        const bool match_case = random() % 2;
        const int caret_line = static_cast<int>(random() % lines);
        // Columns go up to 13, so the caret is often asked to go past the end of a short line.
        const int caret_col = static_cast<int>(random() % 14);
        const bool select_first = random() % 3 == 0;
        const bool saved = random() % 4 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + " find '" + find + "' by '" + replacement + "' in '" + bytes + "'");

        EditorFixture fast;
        EditorFixture reference;
        // All random choices are made before this loop, so both editors get the same setup.
        for (EditorFixture* f : {&fast, &reference}) {
            testing::load_bytes(*f, dir, bytes);
            Editor& e = f->editor;
            if (saved) {
                // The saved mark on the record before the group must stay put.
                run(e, ActionCode::type_text, "b");
                note_saved_state(e);
            }
            run(e, match_case ? ActionCode::match_case_on : ActionCode::match_case_off);
            run(e, ActionCode::set_find_text, find);
            run(e, ActionCode::set_replace_text, replacement);
            move_caret(e, caret_col, caret_line, {.reset_anchor = true, .forget_search_origin = true, .notify = false});
            // Starts some rounds with a match already selected, which is the case the reference
            // replaces before searching.
            if (select_first) find_next(e, 1, false, true);
        }
        run(fast.editor, ActionCode::replace_all);
        const std::int32_t count = replace_all_one_at_a_time(reference.editor);
        ASSERT_EQ(state_of(fast.editor), state_of(reference.editor));
        // The count comes from the reference, so the message is checked against an independent
        // result.
        if (count > 0) {
            ASSERT_FALSE(fast.fake.messages.shown.empty());
            EXPECT_EQ(fast.fake.messages.shown.back().text, std::to_string(count) + " occurrence(s) replaced.");
        }
        // Undo and redo of the whole group in one pass agree with taking its
        // records one at a time.
        for (const bool undoing : {true, false, true}) {
            // Undo, redo, undo: the round ends with the replacements taken back, which the check
            // of the original bytes below depends on.
            undoing ? undo(fast.editor) : redo(fast.editor);
            undoing ? undo_one_record_at_a_time(reference.editor) : redo_one_record_at_a_time(reference.editor);
            ASSERT_EQ(state_of(fast.editor), state_of(reference.editor));
        }
        // In saved rounds a "b" was typed before the group, so undoing the group alone doesn't
        // bring back the loaded bytes.
        if (!saved) {
            EXPECT_EQ(testing::document_bytes(fast.editor), bytes);
        }
    }
}

TEST_F(OnePass, UndoingOtherGroupsInOnePassAgreesToo) {
    // Runs of typing and Delete Line make groups of their own shapes.
    std::mt19937 random(8);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EditorFixture fast;
        EditorFixture reference;
        for (EditorFixture* f : {&fast, &reference}) testing::load_bytes(*f, dir, "abc\r\nde\nfgh ij\n\nk");
        for (int step = 0; step < 12; ++step) {
            // Typing is listed twice to make runs of it likelier, while moves, deletes and mode
            // switches break those runs up.
            const auto code = std::array{ActionCode::type_text, ActionCode::type_text, ActionCode::right,
                                         ActionCode::down, ActionCode::delete_line, ActionCode::backspace,
                                         ActionCode::toggle_insert_mode}[random() % 7];
            const std::string payload(1, static_cast<char>('a' + random() % 3));
            // Action and letter are drawn once per step, outside this loop, so both editors
            // perform the same edit.
            for (EditorFixture* f : {&fast, &reference}) run(f->editor, code, code == ActionCode::type_text ? payload : "");
        }
        for (int step = 0; step < 6; ++step) {
            // The first four steps always undo, and the last two choose at random. Twelve actions
            // may leave fewer than four groups, so undoing with nothing left is compared as well.
            const bool undoing = step < 4 || random() % 2;
            undoing ? undo(fast.editor) : redo(fast.editor);
            undoing ? undo_one_record_at_a_time(reference.editor) : redo_one_record_at_a_time(reference.editor);
            ASSERT_EQ(state_of(fast.editor), state_of(reference.editor));
        }
    }
}

}  // namespace
}  // namespace lumaret
