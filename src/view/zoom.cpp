#include "view/zoom.h"

#include <algorithm>

#include "common/text.h"
#include "view/caret_motion.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/mouse.h"
#include "view/scroll.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

// Where the caret's character is drawn, in pixels from the text area's top
// left corner; none when it lies outside the view.
struct CaretSpot {
    bool in_view = false;
    std::int64_t x = 0;
    std::int64_t y = 0;
};

CaretSpot caret_spot(const DocumentView& editor) {
    const std::int64_t column = std::int64_t{caret_char_column(editor)} - get_hscroll_pos(editor);
    const std::int64_t row = std::int64_t{editor.selection.caret.line} - get_vscroll_pos(editor);
    const bool in_view = column >= 0 && column < get_hscroll_page(editor) && row >= 0 && row < get_vscroll_page(editor);
    return {in_view, column * editor.font.cell_width, row * editor.font.cell_height};
}

// The first visible line or column that puts the caret's cell at `pixel`
// with cells of `cell_size`.
int first_visible(std::int64_t caret_cell, std::int64_t pixel, int cell_size) {
    return static_cast<int>(std::clamp<std::int64_t>(caret_cell - pixel / cell_size, 0, INT32_MAX));
}

}  // namespace

void set_zoom(DocumentView& editor, int zoom) {
    zoom = std::clamp(zoom, min_zoom, max_zoom);
    editor.settings.zoom = zoom;
    if (zoom == editor.font.zoom) return;
    const CaretSpot spot = caret_spot(editor);
    editor.font = zoomed(editor.font, zoom);
    layout_main_window(editor);
    // The whole view is repainted below, so the positions are written without
    // moving any pixels.
    if (spot.in_view) {
        place_view(editor, first_visible(editor.selection.caret.line, spot.y, editor.font.cell_height),
                   first_visible(caret_char_column(editor), spot.x, editor.font.cell_width));
    }
    editor.platform.window.invalidate_all();
    ensure_caret_visible(editor);
    update_status_zoom(editor);
}

void zoom_in(DocumentView& editor) { set_zoom(editor, editor.font.zoom + 1); }
void zoom_out(DocumentView& editor) { set_zoom(editor, editor.font.zoom - 1); }
void reset_zoom(DocumentView& editor) { set_zoom(editor, min_zoom); }

int wheel_zoom_steps(WheelCarry& carry, int delta) { return whole_wheel_steps(carry.zoom, delta, 1); }

void update_status_zoom(DocumentView& editor) {
    const int zoom = editor.font.zoom;
    editor.view_state.status_wanted[status_zoom] = zoom == 1 ? WideString() : decimal_text(zoom * 100) + u"%";
    present_unless_held(editor);
}

}  // namespace lumaret
