/*
 * Collects window updates while several steps run, then passes on their result at once. While
 * held, a later title or text replaces the earlier one and repaint areas merge; otherwise calls go
 * straight to the window. `DeferredWindowUpdates` ties the holding to a scope.
 */
#include "view/deferred_window.h"

#include <algorithm>

#include "view/view_updates.h"

namespace lumaret {

void DeferredWindow::release() {
    if (!holding_) return;
    holding_ = false;
    if (title_) window_.set_title(*title_);
    if (edit_window_text_) window_.set_edit_window_text(*edit_window_text_);
    // A full repaint covers whatever area was collected, so only one of the two is sent.
    if (invalidated_all_) {
        window_.invalidate_all();
    } else if (invalidated_) {
        window_.invalidate(*invalidated_);
    }
    title_.reset();
    edit_window_text_.reset();
    invalidated_.reset();
    invalidated_all_ = false;
}

// A box or dialog waits for the user in front of the window, which should
// show where the steps got to.
MessageChoice DeferredWindow::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                           MessageIcon icon, MessageOwner owner) {
    // Presented before the release, so that updates it sends here are flushed too. Holding then
    // resumes for the steps after the box.
    if (view_ != nullptr) present_view(*view_);
    if (holding_) {
        release();
        hold();
    }
    return messages_.show_message(text, caption, buttons, icon, owner);
}

void DeferredWindow::set_title(const WideString& title) {
    if (holding_) {
        title_ = title;
    } else {
        window_.set_title(title);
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
    // An empty area must not join: its coordinates would still stretch the merged rectangle.
    if (area.empty()) return;
    if (!invalidated_) {
        invalidated_ = area;
        return;
    }
    // The result is the bounding box: (0, 0, 10, 10) and (50, 40, 60, 50) become (0, 0, 60, 50).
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

// The pixels are not moved while held: the repaint at the end covers them.
void DeferredWindow::scroll_pixels(int dx, int dy) {
    if (holding_) {
        invalidated_all_ = true;
    } else {
        window_.scroll_pixels(dx, dy);
    }
}

DeferredWindowUpdates::DeferredWindowUpdates(DeferredWindow& window) : window_(window), outermost_(!window.holding()) {
    if (outermost_) window.hold();
}

// An inner scope releases nothing, so the outer one goes on collecting.
DeferredWindowUpdates::~DeferredWindowUpdates() {
    if (outermost_) window_.release();
}

}  // namespace lumaret
