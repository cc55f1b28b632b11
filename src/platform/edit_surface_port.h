// The edit window as the surface the core draws the text on: its place, its
// size, what it repaints and the timer that blinks the drawn caret.
#pragma once

#include "platform/types.h"

namespace lumaret {

class EditSurfacePort {
public:
    virtual ~EditSurfacePort() = default;

    // Marks part of the edit window's client area for repainting, never
    // erasing it first.
    virtual void invalidate(const Rect& area) = 0;
    virtual void invalidate_all() = 0;
    // Moves the edit window's pixels and invalidates what they uncover,
    // without erasing.
    virtual void scroll_pixels(int dx, int dy) = 0;
    virtual Size edit_client_size() = 0;
    // Moves and sizes the edit window in the main window's client area,
    // keeping its z-order and not activating it.
    virtual void place_edit_window(const Rect& area) = 0;

    // (Re)starts or stops the edit window's caret blink timer, which ticks at
    // the system's caret blink time.
    virtual void start_caret_timer() = 0;
    virtual void stop_caret_timer() = 0;

    // The edit window's own text, which names the document for magnifiers
    // and screen readers.
    virtual void set_edit_window_text(const WideString& text) = 0;
};

}  // namespace lumaret
