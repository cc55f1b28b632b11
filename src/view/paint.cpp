#include "view/paint.h"

#include <algorithm>
#include <cstdint>

#include "view/block_selection.h"
#include "view/caret.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

constexpr std::uint8_t byte_space = 0x20;

std::uint8_t halfway(std::uint8_t from, std::uint8_t to) { return static_cast<std::uint8_t>(from + (to - from) / 2); }

// Draws the cells of one row, each taking its colours from its own selected state.
class CellPainter {
public:
    CellPainter(const DocumentView& editor, Canvas& canvas, const PaintFrame& frame)
        : editor_(editor),
          canvas_(canvas),
          width_(frame.font.cell_width),
          height_(frame.font.cell_height),
          scale_(frame.font.scale),
          selected_from_(frame.show_selection ? column_position(editor, editor.selection.start) : TextPos{}),
          selected_to_(frame.show_selection ? column_position(editor, editor.selection.end) : TextPos{}),
          block_(frame.show_selection && has_block(editor)),
          bounds_(block_ ? block_bounds(editor) : BlockBounds{}) {}

    // The rectangle's cells on the row about to be drawn.
    void begin_row(std::int32_t line) {
        row_ = block_ && line >= bounds_.top && line <= bounds_.bottom ? block_row(editor_, bounds_, line) : BlockRow{};
    }
    // The rectangle's cells right of a line's last one, from `column` on.
    std::int32_t block_cells_after(std::int32_t column) const { return std::max(row_.to_column - column, 0); }
    Rgb selected_background() const { return editor_.settings.selected_background; }

    void draw_glyph(int x, int y, std::int32_t column, std::int32_t line, std::uint8_t byte) {
        const Pair pair = pair_of(column, line);
        canvas_.draw_glyph(x, y, byte, pair.ink, pair.background);
    }

    void fill_cell(int x, int y, std::int32_t column, std::int32_t line) {
        canvas_.fill_rect({x, y, x + width_, y + height_}, pair_of(column, line).background);
    }

    void draw_space_mark(int x, int y, std::int32_t column, std::int32_t line) {
        const Pair pair = pair_of(column, line);
        canvas_.fill_rect({x, y, x + width_, y + height_}, pair.background);
        const int left = x + width_ / 2 - scale_;
        const int top = y + height_ / 2 - scale_;
        canvas_.fill_rect({left, top, left + 2 * scale_, top + 2 * scale_}, mark_colour(pair.background, pair.ink));
    }

    void draw_tab_mark(int x, int y, std::int32_t column, std::int32_t line) {
        const Pair pair = pair_of(column, line);
        const Rgb mark = mark_colour(pair.background, pair.ink);
        canvas_.fill_rect({x, y, x + width_, y + height_}, pair.background);
        const int middle_x = x + width_ / 2;
        const int middle_y = y + height_ / 2;
        canvas_.fill_rect({middle_x - 4 * scale_, middle_y, middle_x + 4 * scale_, middle_y + scale_}, mark);
        for (int i = 0; i < 3; ++i) {
            mark_pixel(middle_x + (2 - i) * scale_, middle_y - (1 + i) * scale_, mark);
            mark_pixel(middle_x + (2 - i) * scale_, middle_y + (1 + i) * scale_, mark);
        }
    }

private:
    // The marks are drawn as the font is: one of their pixels is a scale x scale block.
    void mark_pixel(int x, int y, Rgb colour) {
        if (scale_ == 1) {
            canvas_.set_pixel(x, y, colour);
        } else {
            canvas_.fill_rect({x, y, x + scale_, y + scale_}, colour);
        }
    }

    struct Pair {
        Rgb background;
        Rgb ink;
    };

    Pair pair_of(std::int32_t column, std::int32_t line) const {
        const Settings& s = editor_.settings;
        const TextPos cell{column, line};
        if (!(cell < selected_from_) && cell < selected_to_) return {s.selected_background, s.selected_foreground};
        if (block_ && line >= bounds_.top && line <= bounds_.bottom && column >= row_.from_column &&
            column < row_.to_column)
            return {s.selected_background, s.selected_foreground};
        return {s.background, s.foreground};
    }

    const DocumentView& editor_;
    Canvas& canvas_;
    int width_;
    int height_;
    int scale_;
    // The selection in columns, found once for the paint.
    TextPos selected_from_;
    TextPos selected_to_;
    bool block_;
    BlockBounds bounds_;
    BlockRow row_;
};

struct Row {
    const PaintFrame& frame;
    std::int32_t line;
    int y;
};

// A TAB's cells from `x` on, up to the next tab stop, with its mark in the
// first when white space is shown; returns the x after them.
std::int64_t paint_tab(const DocumentView& editor, CellPainter& cells, const Rect& update, const Row& row,
                       std::int64_t x, std::int32_t& column) {
    const int width = row.frame.font.cell_width;
    const bool marks = editor.settings.view_white_space != 0;
    const auto stop = static_cast<std::int32_t>(next_tab_stop(column, editor.settings.tab_size));
    for (std::int32_t cell = 0, cells_of_tab = stop - column; cell < cells_of_tab; ++cell) {
        if (x >= update.right) break;
        if (x + width >= update.left) {
            if (marks && cell == 0) {
                cells.draw_tab_mark(static_cast<int>(x), row.y, column, row.line);
            } else {
                cells.fill_cell(static_cast<int>(x), row.y, column, row.line);
            }
        }
        x += width;
        ++column;
    }
    return x;
}

// One line's cells that fall within the update area, the cell of its line
// break when it has one, and the background right of them.
void paint_row(const DocumentView& editor, CellPainter& cells, Canvas& canvas, const Rect& update, const Row& row) {
    const bool marks = editor.settings.view_white_space != 0;
    const int width = row.frame.font.cell_width;
    const LineBytes text = editor.document.lines().bytes(row.line);
    const std::int32_t length = text_length(text);
    cells.begin_row(row.line);
    // The walk starts at the character that covers the column just left of
    // the update area, so a view far right on a long line costs the cells it
    // shows, not the bytes before them.
    const std::int64_t first_column = (update.left - row.frame.first_x) / width - 1;
    ColumnHit start{0, 0};
    if (first_column > 0) {
        start =
            find_column(editor, static_cast<std::int32_t>(std::min<std::int64_t>(first_column, INT32_MAX)), row.line);
    }
    std::int32_t column = start.start_column;
    std::int64_t x = row.frame.first_x + std::int64_t{column} * width;
    for (std::int32_t i = start.offset; i < length; ++i) {
        const std::uint8_t byte = text[i];
        if (byte == byte_tab) {
            if (x < update.right) x = paint_tab(editor, cells, update, row, x, column);
            continue;
        }
        if (x >= update.right) break;
        if (x + width >= update.left) {
            const int cell_x = static_cast<int>(x);
            if (byte != byte_space) {
                cells.draw_glyph(cell_x, row.y, column, row.line, byte);
            } else if (marks) {
                cells.draw_space_mark(cell_x, row.y, column, row.line);
            } else {
                cells.fill_cell(cell_x, row.y, column, row.line);
            }
        }
        x += width;
        ++column;
    }
    if (row.line != editor.document.lines().count() - 1 && x < update.right && x + width >= update.left) {
        cells.fill_cell(static_cast<int>(x), row.y, column, row.line);
        x += width;
        ++column;
    }
    if (const std::int32_t past = cells.block_cells_after(column); past > 0 && x < update.right) {
        // A rectangle reaches past the end of a short line.
        const std::int64_t right = std::min<std::int64_t>(x + std::int64_t{past} * width, update.right);
        const int from = static_cast<int>(std::max<std::int64_t>(x, update.left));
        if (from < right)
            canvas.fill_rect({from, row.y, static_cast<int>(right), row.y + row.frame.font.cell_height},
                             cells.selected_background());
        x = right;
    }
    if (x < update.right) {
        const int rest = static_cast<int>(std::max<std::int64_t>(x, update.left));
        canvas.fill_rect({rest, row.y, update.right, row.y + row.frame.font.cell_height}, editor.settings.background);
    }
}

}  // namespace

Rgb mark_colour(Rgb background, Rgb ink) {
    return {halfway(background.r, ink.r), halfway(background.g, ink.g), halfway(background.b, ink.b)};
}

void paint_lines(const DocumentView& editor, Canvas& canvas, const Rect& update, const PaintFrame& frame) {
    CellPainter cells(editor, canvas, frame);
    const std::int32_t end_line = std::min(frame.end_line, editor.document.lines().count());
    std::int32_t line = frame.first_line;
    int y = 0;
    for (; y < update.bottom && line < end_line; y += frame.font.cell_height, ++line) {
        paint_row(editor, cells, canvas, update, {frame, line, y});
    }
    if (y < update.bottom) canvas.fill_rect({update.left, y, update.right, update.bottom}, editor.settings.background);
}

void paint_edit_view(const DocumentView& editor, Canvas& canvas, const Rect& update) {
    canvas.fill_rect({0, update.top, editor.font.text_area_left, update.bottom}, editor.settings.background);
    // On a line wider than 2^31 pixels the columns left of the view lie
    // further out than an int reaches, so x is 64 bits; the cells drawn lie
    // within a cell of the update area, where it fits an int again.
    const std::int64_t first_x =
        editor.font.text_area_left - std::int64_t{get_hscroll_pos(editor)} * editor.font.cell_width;
    const PaintFrame frame{editor.font, get_vscroll_pos(editor), editor.document.lines().count(), first_x, true};
    paint_lines(editor, canvas, update, frame);
    if (editor.flags.caret_visible && editor.flags.edit_has_focus) canvas.invert_rect(get_caret_rect(editor));
}

}  // namespace lumaret
