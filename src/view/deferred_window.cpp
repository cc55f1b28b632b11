#include "view/deferred_window.h"

#include <algorithm>

#include "view/document_view.h"
#include "view/layout.h"

namespace lumaret {

void DeferredWindow::hold() {
    if (holding_) return;
    // A window whose bars cannot be read has nothing worth holding back.
    if (!window_.read_scroll_bar(ScrollAxis::vertical, vertical_.state) ||
        !window_.read_scroll_bar(ScrollAxis::horizontal, horizontal_.state)) {
        return;
    }
    vertical_.shown = window_.has_scroll_bar(ScrollAxis::vertical);
    horizontal_.shown = window_.has_scroll_bar(ScrollAxis::horizontal);
    holding_ = true;
}

void DeferredWindow::release() {
    if (!holding_) return;
    holding_ = false;
    give_bar(ScrollAxis::vertical);
    give_bar(ScrollAxis::horizontal);
    for (const auto& [part, text] : status_texts_) window_.set_status_text(part, text);
    if (title_) window_.set_title(*title_);
    if (edit_window_text_) window_.set_edit_window_text(*edit_window_text_);
    if (invalidated_all_) {
        window_.invalidate_all();
    } else if (invalidated_) {
        window_.invalidate(*invalidated_);
    }
    placed_.reset();
    status_texts_.clear();
    title_.reset();
    edit_window_text_.reset();
    invalidated_.reset();
    invalidated_all_ = false;
}

// The bar's pixels were not moved while held, so a new position repaints all.
void DeferredWindow::give_bar(ScrollAxis axis) {
    const HeldBar& held = held_bar(axis);
    ScrollBarState real;
    if (!window_.read_scroll_bar(axis, real)) return;
    if (real.max != held.state.max || real.page != held.state.page || window_.has_scroll_bar(axis) != held.shown) {
        window_.set_scroll_range(axis, held.state.max, held.state.page);
    }
    if (window_.read_scroll_bar(axis, real) && real.pos != held.state.pos) {
        window_.write_scroll_pos(axis, held.state.pos);
        invalidated_all_ = true;
    }
}

// A box or dialog waits for the user in front of the window, which should
// show where the steps got to; its status parts are fitted only at the end.
void DeferredWindow::catch_up() {
    if (!holding_) return;
    release();
    hold();
}

MessageChoice DeferredWindow::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                           MessageIcon icon, MessageOwner owner) {
    catch_up();
    return messages_.show_message(text, caption, buttons, icon, owner);
}

void DeferredWindow::set_title(const WideString& title) {
    if (holding_) {
        title_ = title;
    } else {
        window_.set_title(title);
    }
}

void DeferredWindow::set_status_text(int part, const WideString& text) {
    if (holding_) {
        status_texts_[part] = text;
    } else {
        window_.set_status_text(part, text);
    }
}

void DeferredWindow::set_edit_window_text(const WideString& text) {
    if (holding_) {
        edit_window_text_ = text;
    } else {
        window_.set_edit_window_text(text);
    }
}

void DeferredWindow::invalidate(const Rect& area) {
    if (!holding_) return window_.invalidate(area);
    if (area.empty()) return;
    if (!invalidated_) {
        invalidated_ = area;
        return;
    }
    Rect& all = *invalidated_;
    all = {std::min(all.left, area.left), std::min(all.top, area.top), std::max(all.right, area.right),
           std::max(all.bottom, area.bottom)};
}

void DeferredWindow::invalidate_all() {
    if (holding_) {
        invalidated_all_ = true;
    } else {
        window_.invalidate_all();
    }
}

void DeferredWindow::scroll_pixels(int dx, int dy) {
    if (holding_) {
        invalidated_all_ = true;
    } else {
        window_.scroll_pixels(dx, dy);
    }
}

void DeferredWindow::set_status_parts(const int (&right_edges)[status_part_count]) {
    if (!holding_) window_.set_status_parts(right_edges);
}

// Measuring takes a device context each time (70 us under Wine, ten times an
// action); the texts held back would not be measured anyway.
int DeferredWindow::status_text_width(int part) { return holding_ ? 0 : window_.status_text_width(part); }

// Placing the edit window where it already is still costs a round of window
// messages; while held it only moves when its place changes.
void DeferredWindow::place_edit_window(const Rect& area) {
    if (holding_ && placed_ == area) return;
    if (holding_) placed_ = area;
    window_.place_edit_window(area);
}

// As the window's bars: an empty range becomes 0 .. 0, the page is cut to the
// range, the bar hides when it cannot scroll and the position is clamped.
void DeferredWindow::set_scroll_range(ScrollAxis axis, int max, int page) {
    if (!holding_) return window_.set_scroll_range(axis, max, page);
    HeldBar& held = held_bar(axis);
    held.state.min = 0;
    held.state.max = std::max(max, 0);
    held.state.page = std::clamp(page, 0, held.state.max + 1);
    held.shown = std::max(held.state.page, 1) < held.state.max + 1;
    write_scroll_pos(axis, held.state.pos);
}

void DeferredWindow::write_scroll_pos(ScrollAxis axis, int pos) {
    if (!holding_) return window_.write_scroll_pos(axis, pos);
    ScrollBarState& state = held_bar(axis).state;
    const int highest = std::max(state.min, state.max - std::max(state.page, 1) + 1);
    state.pos = std::clamp(pos, state.min, highest);
}

bool DeferredWindow::has_scroll_bar(ScrollAxis axis) {
    return holding_ ? held_bar(axis).shown : window_.has_scroll_bar(axis);
}

bool DeferredWindow::read_scroll_bar(ScrollAxis axis, ScrollBarState& state) {
    if (!holding_) return window_.read_scroll_bar(axis, state);
    state = held_bar(axis).state;
    return true;
}

// The edit window's client area less the bars it would show by now.
Size DeferredWindow::edit_client_size() {
    Size size = window_.edit_client_size();
    if (!holding_) return size;
    const Size bars = window_.system_scroll_bar_sizes();
    const auto room = [](bool shown_now, bool held_shown, int bar) {
        return (shown_now ? bar : 0) - (held_shown ? bar : 0);
    };
    size.width += room(window_.has_scroll_bar(ScrollAxis::vertical), vertical_.shown, bars.width);
    size.height += room(window_.has_scroll_bar(ScrollAxis::horizontal), horizontal_.shown, bars.height);
    return {std::max(size.width, 0), std::max(size.height, 0)};
}

DeferredWindowUpdates::DeferredWindowUpdates(DocumentView& editor)
    : editor_(editor), outermost_(!editor.window_updates.holding()) {
    if (outermost_) editor.window_updates.hold();
}

DeferredWindowUpdates::~DeferredWindowUpdates() {
    if (!outermost_ || !editor_.window_updates.holding()) return;
    editor_.window_updates.release();
    layout_main_window(editor_);
}

}  // namespace lumaret
