#include "view/layout.h"

#include <algorithm>

#include "settings/options_apply.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"
#include "view/selection.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

struct TextArea {
    int width;
    int height;
};

// The text area the bars leave. A bar that one dimension forces can force the
// other, since each takes room from the other dimension.
TextArea text_area_with_bars(const DocumentView& editor) {
    const ViewState& state = editor.view_state;
    const Size bars = state.bar_sizes;
    TextArea area{state.room_without_bars.width, state.room_without_bars.height};
    const std::int64_t text_height = std::int64_t{editor.font.cell_height} * editor.document.lines().count();
    const std::int64_t text_width = std::int64_t{editor.font.cell_width} * editor.document.column_extent();
    if (text_height > area.height || text_width > area.width) {
        const bool need_vertical = text_height > area.height;
        if (need_vertical) area.width -= bars.width;
        const bool need_horizontal = text_width > area.width;
        if (need_horizontal) area.height -= bars.height;
        if (!need_vertical && text_height > area.height) area.width -= bars.width;
        if (!need_horizontal && text_width > area.width) area.height -= bars.height;
    }
    return area;
}

// Whether the window shows a bar now: as it was last given, or as it says
// before it was given one.
bool bar_shown_now(DocumentView& editor, ScrollAxis axis) {
    const std::optional<ScrollBarModel>& given =
        axis == ScrollAxis::vertical ? editor.view_state.given_vertical : editor.view_state.given_horizontal;
    return given ? given->shown : editor.platform.window.has_scroll_bar(axis);
}

// The edit window's client area less the bars it shows now, plus those bars.
void measure_room(DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    ViewState& state = editor.view_state;
    const Size client = window.edit_client_size();
    state.bar_sizes = window.system_scroll_bar_sizes();
    state.room_without_bars = {client.width - editor.font.text_area_left, client.height};
    if (bar_shown_now(editor, ScrollAxis::vertical)) state.room_without_bars.width += state.bar_sizes.width;
    if (bar_shown_now(editor, ScrollAxis::horizontal)) state.room_without_bars.height += state.bar_sizes.height;
    state.laid_out = true;
}

void set_scroll_ranges(DocumentView& editor) {
    ViewState& state = editor.view_state;
    const TextArea area = text_area_with_bars(editor);
    const int old_vpos = state.vertical.visible_pos();
    const int old_hpos = state.horizontal.visible_pos();
    // A text area smaller than one cell gives a page of 0, which the bars read as 1.
    state.vertical.set_range(editor.document.lines().count() - 1, std::max(area.height / editor.font.cell_height, 0));
    state.horizontal.set_range(editor.document.column_extent() - 1, std::max(area.width / editor.font.cell_width, 0));
    scroll_pixels_by_cells(editor, std::int64_t{old_hpos} - state.horizontal.visible_pos(),
                           std::int64_t{old_vpos} - state.vertical.visible_pos());
    present_unless_held(editor);
}

}  // namespace

void layout_main_window(DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    if (window.is_minimised()) return;
    lay_out_status_parts(editor);
    const Size main_client = window.main_client_size();
    window.place_edit_window({0, 0, main_client.width, main_client.height - window.status_bar_height()});
    measure_room(editor);
    set_scroll_ranges(editor);
}

void update_scroll_ranges(DocumentView& editor) {
    if (!editor.view_state.laid_out) return layout_main_window(editor);
    if (editor.platform.window.is_minimised()) return;
    set_scroll_ranges(editor);
}

void recount_line_widths(DocumentView& editor) {
    std::int32_t extent = 0;
    for (std::int32_t line = 0; line < editor.document.lines().count(); ++line)
        extent = std::max(extent, line_width(editor, line) + 2);
    editor.document.set_column_extent(extent);
    clear_selection(editor);
    // The caret keeps its column, which may now fall inside another character.
    Selection& selection = editor.selection;
    if (selection.caret_column != no_caret_column)
        selection.caret.offset = offset_of_column(editor, selection.caret_column, selection.caret.line);
    layout_main_window(editor);
    editor.platform.window.invalidate_all();
    update_status_position(editor);
}

void apply_tab_size(DocumentView& editor, std::uint32_t field) {
    const std::int32_t tab_size = tab_size_from_field(field);
    if (tab_size == editor.settings.tab_size) return;
    // The caret's column is the one it has at the tab size it was put at.
    editor.selection.caret_column = caret_column(editor);
    editor.settings.tab_size = tab_size;
    recount_line_widths(editor);
}

}  // namespace lumaret
