// Columns on long lines, found through the pieces the document keeps and
// mends on every edit, against the same answers walked from each line's
// start: two editors take the same keys, one walking every line.
#include "document/column_index.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "app/executor.h"
#include "support/document_builder.h"
#include "support/document_rules.h"
#include "support/pixel_canvas.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/mouse.h"
#include "view/paint.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::GlyphBitmap;
using testing::PixelCanvas;

// Letters with a TAB now and then, in runs of different lengths so that
// some pieces hold no TAB at all.
std::string text_with_tabs(std::mt19937& random, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        const std::size_t run = random() % 4 == 0 ? 70000 : random() % 40;
        text.append(std::min(run, length - text.size()), static_cast<char>('a' + random() % 26));
        if (text.size() < length) text.push_back('\t');
    }
    return text;
}

class ColumnIndexTest : public ::testing::TestWithParam<std::int32_t> {
protected:
    DocumentView& view() { return fast.editor.view; }
    const LineTable& lines() { return fast.editor.document.lines(); }
    std::int32_t tab_size() { return fast.editor.settings.tab_size; }

    // The fast editor cuts its long lines into pieces of `piece_bytes`.
    void load(const std::string& bytes, std::int32_t piece_bytes = 65536) {
        testing::make_document(fast, bytes);
        testing::make_document(walked, bytes);
        fast.editor.document.columns().set_sizes(65536, piece_bytes);
        walked.editor.document.columns().set_sizes(INT32_MAX, piece_bytes);
    }
    void both(ActionCode code, const std::string& bytes = "") {
        for (Editor* editor : {&fast.editor, &walked.editor}) {
            execute_action(*editor, code, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           static_cast<std::int32_t>(bytes.size()));
        }
    }
    // Puts the caret, or a selection from `offset` to `end` on `end_line`
    // (the same line unless given), on both.
    void select_bytes(std::int32_t line, std::int32_t offset, std::int32_t end, std::int32_t end_line = -1) {
        if (end_line < 0) end_line = line;
        const std::int32_t a = column_of_offset(lines(), tab_size(), offset, line);
        const std::int32_t b = column_of_offset(lines(), tab_size(), end, end_line);
        for (Editor* editor : {&fast.editor, &walked.editor}) {
            move_caret(*editor, a, line, {.reset_anchor = true, .forget_search_origin = true, .notify = true});
            if (b != a || end_line != line) set_selection(*editor, {a, line}, {b, end_line});
        }
    }
    std::int32_t longest_line() {
        std::int32_t longest = 0;
        for (std::int32_t i = 1; i < lines().count(); ++i) {
            if (lines()[i]->length > lines()[longest]->length) longest = i;
        }
        return longest;
    }

    // Every answer the editor gives about columns, against the walk.
    void expect_same_columns(std::mt19937& random, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(testing::document_bytes(fast.editor), testing::document_bytes(walked.editor));
        ASSERT_EQ(testing::broken_document_rule(fast.editor), nullptr);
        EXPECT_EQ(fast.editor.document.column_extent(), walked.editor.document.column_extent());
        EXPECT_EQ(fast.editor.selection.caret, walked.editor.selection.caret);
        EXPECT_EQ(fast.editor.selection.caret_column, walked.editor.selection.caret_column);
        EXPECT_EQ(fast.editor.selection.start, walked.editor.selection.start);
        EXPECT_EQ(fast.editor.selection.end, walked.editor.selection.end);
        EXPECT_EQ(fast.fake.window.status, walked.fake.window.status);
        EXPECT_EQ(get_hscroll_pos(fast.editor), get_hscroll_pos(walked.editor));
        EXPECT_EQ(get_caret_rect(fast.editor), get_caret_rect(walked.editor));
        for (std::int32_t line = 0; line < lines().count(); ++line) {
            const std::int32_t length = line_text_length(lines(), line);
            const std::int32_t width = lumaret::line_width(lines(), tab_size(), line);
            ASSERT_EQ(line_width(view(), line), width) << "line " << line;
            std::vector<std::int32_t> offsets = {0, 1, length - 1, length, length + 3};
            for (std::int32_t at = 65536; at < length; at += 65536) offsets.insert(offsets.end(), {at - 1, at, at + 1});
            for (int i = 0; i < 20 && length > 0; ++i) offsets.push_back(static_cast<std::int32_t>(random() % length));
            std::vector<std::int32_t> columns = {-1, width - 1, width, width + 2};
            for (const std::int32_t offset : offsets) {
                const std::int32_t column = lumaret::column_of_offset(lines(), tab_size(), offset, line);
                ASSERT_EQ(column_of_offset(view(), offset, line), column) << "offset " << offset;
                columns.insert(columns.end(), {column - 1, column, column + 1});
            }
            for (const std::int32_t column : columns) {
                const ColumnHit hit = find_column(view(), column, line);
                ASSERT_EQ(hit.offset, lumaret::offset_of_column(lines(), tab_size(), column, line)) << column;
                ASSERT_EQ(hit.start_column, char_start_column(lines(), tab_size(), column, line)) << column;
            }
        }
        const std::int32_t line = longest_line();
        const int hpos = static_cast<int>(random() % static_cast<std::uint32_t>(line_width(view(), line) + 1));
        set_hscroll_pos(fast.editor, hpos);
        set_hscroll_pos(walked.editor, hpos);
        for (int i = 0; i < 8; ++i) {
            const int x = static_cast<int>(random() % 700);
            const int y = static_cast<int>(random() % 400);
            EXPECT_EQ(hit_test(fast.editor, x, y), hit_test(walked.editor, x, y)) << x << "," << y;
        }
    }

    EditorFixture fast;
    EditorFixture walked;
};

// Keys at random places of long lines with TABs, some crossing pieces, some
// breaking or joining lines, and a change of the tab size; with pieces of
// 64 KiB as the program cuts them, and with pieces so small that nearly every
// edit lies near the edge of one.
TEST_P(ColumnIndexTest, RandomEditsGiveTheSameColumnsAsTheWalk) {
    std::mt19937 random(11);
    // Long lines next to each other, so that pieces kept for the wrong line
    // would be found.
    load(text_with_tabs(random, 250000) + "\r\n" + text_with_tabs(random, 200000) + "\n" +
             text_with_tabs(random, 150000) + "\r\nshort\t\tline",
         GetParam());
    expect_same_columns(random, "loaded");
    for (int step = 0; step < 160; ++step) {
        const std::int32_t line =
            random() % 3 == 0 ? static_cast<std::int32_t>(random() % lines().count()) : longest_line();
        const std::int32_t length = line_text_length(lines(), line);
        const std::int32_t offset = length == 0 ? 0 : static_cast<std::int32_t>(random() % (length + 1));
        const std::uint32_t kind = random() % 12;
        if (kind < 3) {
            select_bytes(line, offset, offset);
            both(ActionCode::type_text, random() % 2 == 0 ? "\t" : std::string(1 + random() % 9, 'Q'));
        } else if (kind < 5) {
            select_bytes(line, offset, offset);
            both(random() % 2 == 0 ? ActionCode::backspace : ActionCode::delete_forward);
        } else if (kind < 7) {
            if (random() % 3 == 0 && line + 1 < lines().count()) {
                // Across a line break: the removal joins the lines before
                // the typed bytes go in.
                const std::int32_t next = line_text_length(lines(), line + 1);
                select_bytes(line, offset, static_cast<std::int32_t>(random() % (next + 1)), line + 1);
            } else {
                select_bytes(line, offset, std::min(length, offset + static_cast<std::int32_t>(random() % 150000)));
            }
            both(ActionCode::type_text, random() % 2 == 0 ? "R" : "\tR");
        } else if (kind < 8) {
            select_bytes(line, offset, offset);
            both(ActionCode::insert_bytes, random() % 2 == 0 ? "\r\n" : "x\r\n\ty\n");
        } else if (kind < 9) {
            select_bytes(line, offset, offset);
            std::string pasted = text_with_tabs(random, 1 + random() % 140000);
            // Sometimes with a long line of its own in the middle.
            if (random() % 2 == 0) pasted += "\r\n" + text_with_tabs(random, 70000) + "\n";
            both(ActionCode::insert_bytes, pasted);
        } else if (kind < 10) {
            select_bytes(line, 0, 0);
            both(ActionCode::backspace);
        } else if (kind < 11) {
            select_bytes(line, offset, offset);
            const ActionCode keys[] = {ActionCode::line_end,   ActionCode::left,           ActionCode::right,
                                       ActionCode::line_start, ActionCode::shift_line_end, ActionCode::word_left};
            both(keys[random() % 6]);
        } else {
            const std::int32_t size = 1 + static_cast<std::int32_t>(random() % 9);
            for (Editor* editor : {&fast.editor, &walked.editor}) {
                editor->settings.tab_size = size;
                recount_line_widths(*editor);
            }
        }
        expect_same_columns(random, "step " + std::to_string(step) + " kind " + std::to_string(kind));
        if (HasFatalFailure()) return;
    }
    while (!fast.editor.document.history().undo_list.empty()) both(ActionCode::undo);
    expect_same_columns(random, "undone");
    while (!fast.editor.document.history().redo_list.empty()) both(ActionCode::redo);
    expect_same_columns(random, "redone");
}

// What a cell of the view shows, found by walking its line from the start:
// the colour of pixel (x, y) without white space marks and without the caret.
Rgb expected_pixel(const Editor& editor, const GlyphBitmap& font, int x, int y) {
    const Settings& s = editor.settings;
    const FontMetrics& f = editor.font;
    const LineTable& lines = editor.document.lines();
    const std::int32_t line = get_vscroll_pos(editor) + y / f.cell_height;
    if (x < f.text_area_left || line >= lines.count()) return s.background;
    const std::int32_t column = get_hscroll_pos(editor) + (x - f.text_area_left) / f.cell_width;
    const std::int32_t width = lumaret::line_width(lines, s.tab_size, line);
    const TextPos cell{column, line};
    const auto walked_column = [&](BytePos at) {
        return TextPos{lumaret::column_of_offset(lines, s.tab_size, at.offset, at.line), at.line};
    };
    const bool selected = !(cell < walked_column(editor.selection.start)) && cell < walked_column(editor.selection.end);
    const Rgb background = selected ? s.selected_background : s.background;
    const Rgb ink = selected ? s.selected_foreground : s.foreground;
    if (column == width && line != lines.count() - 1) return background;
    if (column >= width) return s.background;
    const std::uint8_t byte = lines.bytes(line)[lumaret::offset_of_column(lines, s.tab_size, column, line)];
    if (byte == byte_tab || byte == ' ') return background;
    return font.ink(byte, (x - f.text_area_left) % f.cell_width, y % f.cell_height) ? ink : background;
}

// A view far right on a long line, and in its middle, draws each cell as the
// walk finds it, selected cells and a partial update area included.
TEST_P(ColumnIndexTest, PaintFarRightShowsTheCellsTheWalkFinds) {
    std::mt19937 random(5);
    load(text_with_tabs(random, 400000) + "\n" + text_with_tabs(random, 300000) + "\nend", GetParam());
    Editor& editor = fast.editor;
    editor.settings.view_white_space = 0;
    select_bytes(0, 250000, 250000);
    both(ActionCode::type_text, "\tQ\tQQ");
    both(ActionCode::line_end);
    both(ActionCode::shift_left);
    both(ActionCode::shift_left);
    both(ActionCode::shift_down);
    editor.flags.caret_visible = false;
    const GlyphBitmap font = GlyphBitmap::built_in();
    const std::int32_t width = line_width(view(), 0);
    for (const int hpos : {get_hscroll_pos(editor), width - 40, width / 2, 65530, 3}) {
        set_hscroll_pos(editor, hpos);
        PixelCanvas canvas(2 + 8 * 40, 16 * 3, font);
        const Rect area{2 + 8 * 3 + 5, 0, canvas.width() - 3, canvas.height()};
        canvas.clip_to(area);
        paint_edit_view(editor, canvas, area);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                ASSERT_EQ(canvas.at(x, y), expected_pixel(editor, font, x, y))
                    << "hpos " << get_hscroll_pos(editor) << " pixel " << x << "," << y;
            }
        }
    }
    EXPECT_GT(get_hscroll_pos(editor), 0);
}

INSTANTIATE_TEST_SUITE_P(PieceSizes, ColumnIndexTest, ::testing::Values(65536, 300));

}  // namespace
}  // namespace lumaret
