/*
 * Sends the view state's bars and texts to the window, comparing them with a copy of what was last
 * given. Nested scopes share one depth count, and presenting runs when release brings it to zero.
 * Bars go first, then texts, then the fit that depends on the texts written.
 */
#include "view/view_updates.h"

#include "view/document_view.h"
#include "view/status_texts.h"

namespace lumaret {
namespace {

// A new range clamps the window's bar's position as the model clamps it, so
// only what then differs from what the bar was given is written.
void give_bar(WindowPort& window, ScrollAxis axis, const ScrollBarModel& bar, std::optional<ScrollBarModel>& given) {
    if (given == bar) return;
    if (!given) {
        window.set_scroll_range(axis, bar.max, bar.page);
        window.write_scroll_pos(axis, bar.pos);
        given = bar;
        return;
    }
    if (given->max != bar.max || given->page != bar.page) {
        window.set_scroll_range(axis, bar.max, bar.page);
        // The copy is clamped like the window's bar: shrinking max from 99 to 49 with page 20
        // takes position 80 to 30, and a model at 30 then needs no position write.
        given->set_range(bar.max, bar.page);
    }
    if (given->pos != bar.pos) window.write_scroll_pos(axis, bar.pos);
    given = bar;
}

}  // namespace

ViewUpdates::ViewUpdates(DocumentView& view) : view_(view) { ++view.view_state.held; }

ViewUpdates::~ViewUpdates() {
    if (holding_) --view_.view_state.held;
}

void ViewUpdates::release() {
    if (!holding_) return;
    // Cleared before presenting, so that the destructor does not lower the depth a second time if
    // presenting throws.
    holding_ = false;
    --view_.view_state.held;
    present_unless_held(view_);
}

void present_view(DocumentView& view) {
    ViewState& state = view.view_state;
    WindowPort& window = view.platform.window;
    give_bar(window, ScrollAxis::vertical, state.vertical, state.given_vertical);
    give_bar(window, ScrollAxis::horizontal, state.horizontal, state.given_horizontal);
    const bool written = write_status_texts(view);
    if (state.fit_wanted) state.status_widths = {};
    if (written || state.fit_wanted) fit_status_texts(view);
    state.fit_wanted = false;
}

void present_unless_held(DocumentView& view) {
    if (view.view_state.held == 0) present_view(view);
}

void forget_what_the_window_shows(DocumentView& view) {
    ViewState& state = view.view_state;
    state.given_vertical.reset();
    state.given_horizontal.reset();
    state.status_shown = {};
    state.status_widths = {};
    state.laid_out = false;
}

}  // namespace lumaret
