// Edits inside long lines, which are made in the line's own buffer with room
// around its bytes, against the same edits on a plain string.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "app/executor.h"
#include "automation/glyph_text.h"
#include "automation/text_units.h"
#include "document/positions.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/pixel_canvas.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/paint.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::GlyphBitmap;
using testing::PixelCanvas;

// A line of `length` bytes with a TAB every so often, then a short line.
std::string long_line_text(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string text = "a";
    while (text.size() < length) text.push_back(random() % 29 == 0 ? '\t' : static_cast<char>('a' + random() % 26));
    return text + "\r\nnext";
}

class LongLine : public ::testing::Test {
protected:
    DocumentView& view() { return fixture.editor.view; }
    void run(ActionCode code, const std::string& bytes = "") {
        execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                       static_cast<std::int32_t>(bytes.size()));
    }
    void put_caret_at(std::int32_t offset) {
        move_caret(view(), column_of_offset(view().document.lines(), view().settings.tab_size, offset, 0), 0,
                   {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    }

    EditorFixture fixture;
};

// Reads the line a change is in whole, before the change, as an observer
// holding the document may: that closes a line gap that the edit was planned in.
class WholeLineReader final : public DocumentObserver {
public:
    explicit WholeLineReader(Document& document) : DocumentObserver(document), document_(document) {}
    void text_changing(const Document&, const TextChange& change) noexcept override {
        read += document_.whole_line(change.from.line).length;
    }
    void line_changed(std::int32_t, std::int32_t) noexcept override {}
    void lines_moved(std::int32_t) noexcept override {}
    void all_lines_changed() noexcept override {}
    void extent_changed() noexcept override {}
    void modified_changed() noexcept override {}
    std::int64_t read = 0;

private:
    Document& document_;
};

// Typing, Backspace, Delete, typing over a selection, line breaks at random
// places of the longest line and joins with its neighbours, with TABs typed
// too, against the same edits on a plain string; undoing everything gives the
// loaded bytes back and redoing everything the edited ones. Lines are read
// where they lie, so a line gap stays open from one edit to the next, unless
// an observer reads the changed line whole.
TEST_F(LongLine, RandomEditsMatchAPlainStringAndUndoRedoRoundTrip) {
    for (const bool whole_line_reader : {false, true}) {
        SCOPED_TRACE(whole_line_reader ? "an observer reads each changed line whole" : "lines read where they lie");
        std::optional<WholeLineReader> reader;
        if (whole_line_reader) reader.emplace(view().document);
        const std::string loaded = long_line_text(1 << 18, 1);
        testing::make_document(fixture, loaded);
        std::string expected = loaded;
        std::mt19937 random(7);
        const std::int32_t tab_size = view().settings.tab_size;
        int edits_in_a_gap = 0;
        for (int step = 0; step < 300; ++step) {
            const LineTable& lines = view().document.lines();
            edits_in_a_gap += lines.line_gap().line >= 0;
            std::int32_t line = 0;
            std::size_t line_start = 0;
            for (std::int32_t i = 0, start = 0; i < lines.count(); start += lines.length(i), ++i) {
                if (lines.length(i) > lines.length(line)) {
                    line = i;
                    line_start = static_cast<std::size_t>(start);
                }
            }
            const std::int32_t text = text_length(lines.bytes(line));
            const std::uint32_t kind = random() % 18;
            if (kind >= 16) {
                // Joins the longest line with the line before it or after it.
                const bool before = line > 0 && (kind == 16 || line + 1 == lines.count());
                if (!before && line + 1 == lines.count()) continue;
                const std::int32_t at_line = before ? line : line + 1;
                const std::size_t at = before ? line_start : line_start + static_cast<std::size_t>(lines.length(line));
                const std::int32_t break_length = terminator_length(lines.bytes(at_line - 1));
                const std::int32_t previous_text = text_length(lines.bytes(at_line - 1));
                move_caret(view(), 0, at_line, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
                run(ActionCode::backspace);
                expected.erase(at - static_cast<std::size_t>(break_length), static_cast<std::size_t>(break_length));
                ASSERT_EQ(testing::document_bytes(fixture.editor), expected) << "step " << step;
                ASSERT_EQ(testing::broken_document_rule(fixture.editor), nullptr) << "step " << step;
                ASSERT_EQ((BytePos{caret_offset(view()), view().selection.caret.line}),
                          (BytePos{previous_text, at_line - 1}));
                continue;
            }
            // The start, the end and places in between, where the head or the
            // tail is the shorter side.
            const std::int32_t picks[] = {1, text - 1, static_cast<std::int32_t>(random() % (text - 1)) + 1};
            const std::int32_t offset = picks[random() % 3];
            move_caret(view(), column_of_offset(lines, tab_size, offset, line), line,
                       {.reset_anchor = true, .forget_search_origin = true, .notify = true});
            ASSERT_EQ(caret_offset(view()), offset);
            const std::size_t at = line_start + static_cast<std::size_t>(offset);
            BytePos caret{offset, line};
            if (kind < 5) {
                const std::string typed = random() % 3 == 0 ? "\t" : std::string(1 + random() % 3, 'Q');
                run(ActionCode::type_text, typed);
                expected.insert(at, typed);
                caret.offset += static_cast<std::int32_t>(typed.size());
            } else if (kind < 9) {
                run(ActionCode::backspace);
                expected.erase(at - 1, 1);
                --caret.offset;
            } else if (kind < 13) {
                run(ActionCode::delete_forward);
                expected.erase(at, 1);
            } else if (kind < 15) {
                const std::int32_t end = std::min(text, offset + 1 + static_cast<std::int32_t>(random() % 5000));
                set_selection(view(), {column_of_offset(lines, tab_size, offset, line), line},
                              {column_of_offset(lines, tab_size, end, line), line});
                run(ActionCode::type_text, "R");
                expected.replace(at, static_cast<std::size_t>(end - offset), "R");
                ++caret.offset;
            } else {
                const std::string breaks = random() % 2 == 0 ? "\r\n" : "x\r\n\ty\n";
                run(ActionCode::insert_bytes, breaks);
                expected.insert(at, breaks);
                caret = breaks.size() == 2 ? BytePos{0, line + 1} : BytePos{0, line + 2};
            }
            ASSERT_EQ(testing::document_bytes(fixture.editor), expected) << "step " << step;
            ASSERT_EQ(testing::broken_document_rule(fixture.editor), nullptr) << "step " << step;
            ASSERT_EQ((BytePos{caret_offset(view()), view().selection.caret.line}), caret) << "step " << step;
            ASSERT_GE(view().document.column_extent(), line_width(view().document.lines(), tab_size, line) + 1);
        }
        EXPECT_GT(edits_in_a_gap, 20);
        if (reader) {
            EXPECT_GT(reader->read, 0);
        }
        const std::string edited = testing::document_bytes(fixture.editor);
        while (!view().document.history().undo_list.empty()) run(ActionCode::undo);
        EXPECT_EQ(testing::document_bytes(fixture.editor), loaded);
        while (!view().document.history().redo_list.empty()) run(ActionCode::redo);
        EXPECT_EQ(testing::document_bytes(fixture.editor), edited);
        EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
    }
}

// Keys in the middle of a long line are made in a gap kept at the caret:
// after the first, typing, Backspace, Delete, typing over a selection, word
// moves, their undo and redo, the paint after each and a screen reader's read
// of the word at the caret move none of the line's other bytes, and the line
// reads as the same edits on a plain string.
TEST_F(LongLine, KeysInTheMiddleMoveNoOtherBytes) {
    // Long enough that undoing the run of typing costs less one record at a
    // time than in one pass.
    constexpr std::int32_t middle = 4 << 20;
    const std::string loaded = long_line_text(2 * middle, 8);
    testing::make_document(fixture, loaded);
    std::string expected = loaded;
    put_caret_at(middle);
    run(ActionCode::type_text, "x");
    expected.insert(middle, "x");
    const LineTable& lines = view().document.lines();
    const auto ends = [&] {
        const LineBytes line = lines.bytes(0);
        return std::pair{line.data, line.after + line.length - 1};
    };
    const auto where = ends();
    const GlyphBitmap font = GlyphBitmap::built_in();
    PixelCanvas canvas(8 * 40, 16 * 2, font);
    const auto key = [&](ActionCode code, const std::string& bytes = "") {
        run(code, bytes);
        paint_edit_view(fixture.editor, canvas, {0, 0, canvas.width(), canvas.height()});
        const BytePos word = unit_start(lines, {caret_offset(view()), 0}, UnitKind::word);
        const std::optional<BytePos> word_end = next_boundary(lines, word, UnitKind::word);
        ASSERT_TRUE(word_end.has_value());
        ASSERT_TRUE(range_text(lines, {word, *word_end}, 64).has_value());
        ASSERT_EQ(ends(), where);
    };
    std::size_t caret = middle + 1;
    for (int i = 0; i < 100; ++i) key(ActionCode::type_text, "y");
    expected.insert(caret, 100, 'y');
    caret += 100;
    for (int i = 0; i < 30; ++i) key(ActionCode::backspace);
    caret -= 30;
    expected.erase(caret, 30);
    for (int i = 0; i < 30; ++i) key(ActionCode::delete_forward);
    expected.erase(caret, 30);
    for (int i = 0; i < 7; ++i) key(ActionCode::left);
    key(ActionCode::word_right);
    key(ActionCode::word_left);
    key(ActionCode::word_left);
    caret = static_cast<std::size_t>(caret_offset(view()));
    key(ActionCode::type_text, "\tz");
    expected.insert(caret, "\tz");
    caret += 2;
    for (int i = 0; i < 3; ++i) key(ActionCode::shift_right);
    key(ActionCode::type_text, "R");
    expected.replace(caret, 3, "R");
    EXPECT_EQ(testing::document_bytes(fixture.editor), expected);
    EXPECT_EQ(caret_offset(view()), static_cast<std::int32_t>(caret + 1));
    const std::string edited = testing::document_bytes(fixture.editor);
    while (!view().document.history().undo_list.empty()) key(ActionCode::undo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), loaded);
    while (!view().document.history().redo_list.empty()) key(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), edited);
    EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
}

// Undoing a Replace All of many matches in a long line rewrites the line in
// one pass, which costs less than having each record mend the line's columns.
TEST_F(LongLine, UndoOfAReplaceAllInALongLineTakesOnePass) {
    const std::string loaded = long_line_text(300000, 9);
    testing::make_document(fixture, loaded);
    run(ActionCode::set_find_text, "q");
    run(ActionCode::set_replace_text, "qq");
    run(ActionCode::replace_all);
    put_caret_at(150000);
    run(ActionCode::type_text, "x");
    run(ActionCode::undo);
    const std::uint8_t* buffer = view().document.lines()[0]->own_buffer;
    run(ActionCode::undo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), loaded);
    EXPECT_NE(view().document.lines()[0]->own_buffer, buffer);
}

// Typing into a long line keeps its memory within a small factor of its bytes
// and moves to a new buffer only now and then; the loaded file stays as it was.
TEST_F(LongLine, TypingReusesTheBufferAndLeavesTheLoadedFileAlone) {
    const std::string loaded = long_line_text(200000, 2);
    testing::make_document(fixture, loaded);
    const std::string file(reinterpret_cast<const char*>(view().document.loaded_file_buffer()),
                           view().document.loaded_file_size());
    put_caret_at(100000);
    run(ActionCode::type_text, "x");
    const Line& line = *view().document.lines()[0];
    const std::uint8_t* buffer = line.own_buffer;
    ASSERT_NE(buffer, nullptr);
    for (int i = 0; i < 1000; ++i) run(ActionCode::type_text, "y");
    EXPECT_EQ(line.own_buffer, buffer);
    EXPECT_LE(line.capacity, line.length + line.length / 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view().document.loaded_file_buffer()),
                          view().document.loaded_file_size()),
              file);
}

// When the heap cannot give a long line its new buffer, the edit is not made
// and the document stays as it was.
TEST_F(LongLine, AnEditWithoutMemoryLeavesTheDocumentAsItWas) {
    const std::string loaded = long_line_text(100000, 3);
    testing::make_document(fixture, loaded);
    put_caret_at(5000);
    fixture.fake.heap.fail_allocation(1, true);
    run(ActionCode::type_text, "x");
    run(ActionCode::delete_forward);
    fixture.fake.heap.fail_allocation(0);
    EXPECT_EQ(testing::document_bytes(fixture.editor), loaded);
    EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
}

// Joining a long line with a short one keeps the long bytes where they are,
// in the loaded file or in the line's buffer, whichever side they are on; a
// long line whose bytes start past its buffer's start (after a key in its
// middle) takes the short line in place only while its buffer holds both.
TEST_F(LongLine, JoiningLinesKeepsTheLongPartInPlace) {
    struct Case {
        const char* name;
        std::size_t long_length;
        bool long_first;  // the long line comes before the short one
        bool type_first;  // a key in the long line's middle first
        std::size_t short_length;
        bool keeps_long_bytes;  // the long line's bytes stay where they were
    };
    const Case cases[] = {
        {"short line, then a loaded long line", 100000, false, false, 0, true},
        {"short line, then an edited long line", 100000, false, true, 0, true},
        {"a short head cannot go into the loaded file", 100000, false, false, 10, false},
        {"a short head goes into the room before", 100000, false, true, 10, true},
        {"edited long line, then a short line", 120000, true, true, 100, true},
        {"edited long line, then one its buffer cannot hold", 120000, true, true, 11000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string long_text = long_line_text(c.long_length, 4).substr(0, c.long_length);
        const std::string short_text(c.short_length, 's');
        const std::string loaded =
            c.long_first ? long_text + "\r\n" + short_text : short_text + "\r\n" + long_text + "\r\nlast";
        testing::make_document(fixture, loaded);
        std::string expected = loaded;
        const std::int32_t long_index = c.long_first ? 0 : 1;
        if (c.type_first) {
            move_caret(view(),
                       column_of_offset(view().document.lines(), view().settings.tab_size,
                                        static_cast<std::int32_t>(c.long_length / 2), long_index),
                       long_index, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
            run(ActionCode::type_text, "x");
            expected.insert((c.long_first ? 0 : c.short_length + 2) + c.long_length / 2, "x");
        }
        const std::uint8_t* long_bytes = view().document.lines()[long_index]->data;
        // Delete at the end of the first line's text joins it with the second.
        move_caret(view(), line_width(view().document.lines(), view().settings.tab_size, 0), 0,
                   {.reset_anchor = true, .forget_search_origin = true, .notify = true});
        run(ActionCode::delete_forward);
        const std::size_t break_at = expected.find("\r\n");
        expected.erase(break_at, 2);
        EXPECT_EQ(testing::document_bytes(fixture.editor), expected);
        EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
        const Line& joined = *view().document.lines()[0];
        EXPECT_EQ(joined.data + (c.long_first ? 0 : c.short_length) == long_bytes, c.keeps_long_bytes);
        run(ActionCode::undo);
        run(ActionCode::undo);
        EXPECT_EQ(testing::document_bytes(fixture.editor), loaded);
        EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
    }
}

// Undoing and redoing Backspace, Delete (each a grouping record and the
// edit), Enter and a typed word in a long line goes one record at a time and
// moves no line to a new buffer, as a pass over the whole line would.
TEST_F(LongLine, UndoAndRedoOfAKeyKeepTheLineInItsBuffer) {
    const std::string loaded = long_line_text(300000, 5);
    testing::make_document(fixture, loaded);
    put_caret_at(150000);
    run(ActionCode::type_text, "x");
    const std::uint8_t* buffer = view().document.lines()[0]->own_buffer;
    for (const ActionCode key : {ActionCode::backspace, ActionCode::delete_forward, ActionCode::new_line}) {
        const std::string before = testing::document_bytes(fixture.editor);
        run(key);
        const std::string after = testing::document_bytes(fixture.editor);
        run(ActionCode::undo);
        EXPECT_EQ(testing::document_bytes(fixture.editor), before);
        run(ActionCode::redo);
        EXPECT_EQ(testing::document_bytes(fixture.editor), after);
        run(ActionCode::undo);
        EXPECT_EQ(view().document.lines()[0]->own_buffer, buffer);
    }
    put_caret_at(100000);
    const std::string before = testing::document_bytes(fixture.editor);
    for (const char* typed : {"w", "o", "r", "d"}) run(ActionCode::type_text, typed);
    const std::string after = testing::document_bytes(fixture.editor);
    run(ActionCode::undo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), before);
    run(ActionCode::redo);
    EXPECT_EQ(testing::document_bytes(fixture.editor), after);
    EXPECT_EQ(view().document.lines()[0]->own_buffer, buffer);
    EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
}

// A long line broken in its middle keeps its tail in its buffer; joining it
// again puts the head back in the room before the tail even once the tail is
// the shorter part, rather than copying both into a new buffer.
TEST_F(LongLine, JoiningABrokenLineAgainPutsTheHeadBackBeforeTheTail) {
    const std::string loaded = long_line_text(300000, 6);
    testing::make_document(fixture, loaded);
    put_caret_at(150000);
    run(ActionCode::type_text, "x");
    run(ActionCode::new_line);
    const Line& tail = *view().document.lines()[1];
    const std::uint8_t* tail_buffer = tail.own_buffer;
    const std::uint8_t* tail_data = tail.data;
    for (int i = 0; i < 10; ++i) run(ActionCode::delete_forward);
    run(ActionCode::backspace);
    std::string expected = loaded;
    expected.replace(150000, 10, "x");
    EXPECT_EQ(testing::document_bytes(fixture.editor), expected);
    EXPECT_EQ(testing::broken_document_rule(fixture.editor), nullptr);
    const Line& joined = *view().document.lines()[0];
    EXPECT_EQ(joined.own_buffer, tail_buffer);
    EXPECT_EQ(joined.data, tail_data + 10 - 150001);
}

}  // namespace
}  // namespace lumaret
