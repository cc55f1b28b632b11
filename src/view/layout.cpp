#include "view/layout.h"

#include <algorithm>

#include "common/text.h"
#include "settings/options_apply.h"
#include "view/block_selection.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"
#include "view/selection.h"
#include "view/status_parts.h"

namespace lumaret {
namespace {

StatusPartEdges wanted_status_edges(DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    const int right = window.main_client_size().width - window.system_scroll_bar_sizes().width;
    StatusPartEdges needed{};
    for (int part = status_message + 1; part < status_part_count; ++part) needed[part] = window.status_text_width(part);
    return status_part_edges(right, editor.font.dpi, needed);
}

void set_status_edges(DocumentView& editor, const StatusPartEdges& edges) {
    int parts[status_part_count];
    std::copy(edges.begin(), edges.end(), parts);
    editor.platform.window.set_status_parts(parts);
    editor.status_edges = edges;
}

void layout_status_bar(DocumentView& editor) { set_status_edges(editor, wanted_status_edges(editor)); }

struct TextArea {
    int width;
    int height;
};

// The text area the bars leave. A bar that one dimension forces can force the
// other, since each takes room from the other dimension.
TextArea text_area_with_bars(const DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    const Size client = window.edit_client_size();
    const Size bars = window.system_scroll_bar_sizes();
    TextArea area{client.width - editor.font.text_area_left, client.height};
    if (window.has_scroll_bar(ScrollAxis::vertical)) area.width += bars.width;
    if (window.has_scroll_bar(ScrollAxis::horizontal)) area.height += bars.height;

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

}  // namespace

void layout_main_window(DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    if (window.is_minimised()) return;
    layout_status_bar(editor);
    const Size main_client = window.main_client_size();
    window.place_edit_window({0, 0, main_client.width, main_client.height - window.status_bar_height()});

    const TextArea area = text_area_with_bars(editor);
    const int old_vpos = get_vscroll_pos(editor);
    const int old_hpos = get_hscroll_pos(editor);
    // A text area smaller than one cell gives a page of 0, which the bars read as 1.
    window.set_scroll_range(ScrollAxis::vertical, editor.document.lines().count() - 1,
                            std::max(area.height / editor.font.cell_height, 0));
    window.set_scroll_range(ScrollAxis::horizontal, editor.document.column_extent() - 1,
                            std::max(area.width / editor.font.cell_width, 0));
    const int dx = cell_pixel(std::int64_t{old_hpos} - get_hscroll_pos(editor), editor.font.cell_width, 0);
    const int dy = cell_pixel(std::int64_t{old_vpos} - get_vscroll_pos(editor), editor.font.cell_height, 0);
    if (dx != 0 || dy != 0) window.scroll_pixels(dx, dy);
}

void fit_status_parts(DocumentView& editor) {
    if (editor.platform.window.is_minimised()) return;
    const StatusPartEdges edges = wanted_status_edges(editor);
    if (edges != editor.status_edges) set_status_edges(editor, edges);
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

void update_status_position(DocumentView& editor) {
    StatusBarPort& status = editor.platform.window;
    status.set_status_text(status_line, u"Ln " + decimal_text(editor.selection.caret.line + 1));
    status.set_status_text(status_column, u"Col " + decimal_text(caret_char_column(editor) + 1));
    status.set_status_text(status_character, has_block(editor) ? block_size_text(editor)
                                                               : u"Ch " + decimal_text(caret_offset(editor) + 1));
    fit_status_parts(editor);
}

void update_status_insert_mode(DocumentView& editor) {
    editor.platform.window.set_status_text(status_insert_mode, editor.settings.insert_mode != 0 ? u"INS" : u"OVR");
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
