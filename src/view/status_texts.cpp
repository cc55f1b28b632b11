/*
 * Turns changes of caret, typing mode and window size into status bar writes. The update functions
 * only note in the view state what is wanted and ask for presenting, which a held scope delays.
 * write_status_texts then sends the texts that differ and drops their widths, and fit_status_texts
 * measures those again and moves the edges. Writing has to come first, as the edges depend on the
 * widths it drops.
 */
#include "view/status_texts.h"

#include <algorithm>

#include "common/text.h"
#include "view/block_selection.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

void want_position_texts(DocumentView& editor) {
    auto& wanted = editor.view_state.status_wanted;
    wanted[status_line] = u"Ln " + decimal_text(editor.selection.caret.line + 1);
    wanted[status_column] = u"Col " + decimal_text(caret_char_column(editor) + 1);
    wanted[status_character] =
        has_block(editor) ? block_size_text(editor) : u"Ch " + decimal_text(caret_offset(editor) + 1);
}

// Measuring takes a device context each time (70 us under Wine), so a width
// is measured again only once its text changed.
StatusPartEdges wanted_status_edges(DocumentView& editor, int right) {
    ViewState& state = editor.view_state;
    StatusPartEdges needed{};
    for (int part = status_message + 1; part < status_part_count; ++part) {
        std::optional<int>& width = state.status_widths[part];
        // The reference points into the view state, so the width measured here is kept for the
        // next fit.
        if (!width) width = editor.platform.window.status_text_width(part);
        needed[part] = *width;
    }
    return status_part_edges(right, editor.font.dpi, needed);
}

void set_status_edges(DocumentView& editor, const StatusPartEdges& edges) {
    int parts[status_part_count];
    std::copy(edges.begin(), edges.end(), parts);
    editor.platform.window.set_status_parts(parts);
    // Remembered so that fit_status_texts can tell whether the edges moved at all.
    editor.status_edges = edges;
}

}  // namespace

void update_status_position(DocumentView& editor) {
    // Only a flag: the texts are built when presented, so many caret moves within one scope format
    // them once.
    editor.view_state.position_wanted = true;
    present_unless_held(editor);
}

void update_status_insert_mode(DocumentView& editor) {
    editor.view_state.status_wanted[status_insert_mode] = editor.settings.insert_mode != 0 ? u"INS" : u"OVR";
    present_unless_held(editor);
}

void fit_status_parts(DocumentView& editor) {
    editor.view_state.fit_wanted = true;
    present_unless_held(editor);
}

void lay_out_status_parts(DocumentView& editor) {
    ViewState& state = editor.view_state;
    WindowPort& window = editor.platform.window;
    state.status_right = window.main_client_size().width - window.system_scroll_bar_sizes().width;
    state.status_widths = {};
    set_status_edges(editor, wanted_status_edges(editor, state.status_right));
}

bool write_status_texts(DocumentView& editor) {
    ViewState& state = editor.view_state;
    if (state.position_wanted) want_position_texts(editor);
    state.position_wanted = false;
    bool written = false;
    for (int part = status_message + 1; part < status_part_count; ++part) {
        std::optional<WideString>& wanted = state.status_wanted[part];
        // A part with no known shown text compares as different, so it is written even if the bar
        // happens to match.
        if (wanted && wanted != state.status_shown[part]) {
            editor.platform.window.set_status_text(part, *wanted);
            state.status_shown[part] = std::move(wanted);
            state.status_widths[part].reset();
            written = true;
        }
        // A moved-from optional still holds a value, so this empties it after a write as well as
        // after a match.
        wanted.reset();
    }
    return written;
}

void fit_status_texts(DocumentView& editor) {
    WindowPort& window = editor.platform.window;
    // Widths dropped by a write stay empty here, and the next fit measures them.
    if (window.is_minimised()) return;
    const ViewState& state = editor.view_state;
    const int right =
        state.laid_out ? state.status_right : window.main_client_size().width - window.system_scroll_bar_sizes().width;
    const StatusPartEdges edges = wanted_status_edges(editor, right);
    if (edges != editor.status_edges) set_status_edges(editor, edges);
}

}  // namespace lumaret
