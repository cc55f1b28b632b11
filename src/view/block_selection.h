// The rectangle of visual columns between the anchor and the caret: its
// rows on each line, how it is made and extended, and its end.
#pragma once

#include <cstdint>
#include <string>

namespace lumaret {

struct DocumentView;

// The rectangle's lines, first and last included, and its columns from
// `left` up to `right`, exclusive; `left == right` is a caret across lines.
struct BlockBounds {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// The rectangle's part of one line. An edge that falls inside a TAB's cells
// takes the whole TAB in, so the bytes from `from` to `to` never split one;
// the cells from `from_column` to `to_column` are those drawn selected,
// which reach past the end of a short line as far as the rectangle does.
struct BlockRow {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t from_column = 0;
    std::int32_t to_column = 0;
};

bool has_block(const DocumentView& editor);
BlockBounds block_bounds(const DocumentView& editor);
BlockRow block_row(const DocumentView& editor, const BlockBounds& bounds, std::int32_t line);

// Puts the caret at a column of a line, the column kept as given even past
// the end of the line, and selects the rectangle from the anchor to it; a
// rectangle starts at the anchor (the fixed end of a selection, else the
// caret) when none is active. `notify` as for a caret move.
void move_block_caret(DocumentView& editor, std::int32_t column, std::int32_t line, bool notify);
// Ends the rectangle, repainting its rows; nothing without one.
void end_block(DocumentView& editor);

// The status bar's text for the rectangle: columns x lines.
std::u16string block_size_text(const DocumentView& editor);

}  // namespace lumaret
