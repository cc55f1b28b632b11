// The main window, status bar and edit window as the core drives them.
#pragma once

#include "platform/types.h"

namespace lumaret {

enum class ScrollAxis { vertical, horizontal };

// What a scroll bar reports: its range, page, position and thumb-tracking
// position.
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int track_pos = 0;
};

// The status bar's parts, left to right; the one after the character offset
// stays empty.
enum StatusPart : int {
    status_message = 0,  // macro recording, load progress
    status_line = 1,
    status_column = 2,
    status_character = 3,
    status_insert_mode = 5,  // "INS" or "OVR"
};
inline constexpr int status_part_count = 6;

class WindowPort {
public:
    virtual ~WindowPort() = default;

    virtual void set_title(const WideString& title) = 0;
    virtual void set_status_text(int part, const WideString& text) = 0;

    // Marks part of the edit window's client area for repainting, never
    // erasing it first.
    virtual void invalidate(const Rect& area) = 0;
    virtual void invalidate_all() = 0;

    // The main window is iconic: its children are not laid out then.
    virtual bool is_minimised() = 0;
    // The main window's client area, whose height also bounds the rows that
    // repaints of text ranges visit.
    virtual Size main_client_size() = 0;
    // The system's width of a vertical scroll bar and height of a horizontal one.
    virtual Size system_scroll_bar_sizes() = 0;
    // Sets the status bar's six parts by their right edges, then has the bar
    // fit itself to the main window again.
    virtual void set_status_parts(const int (&right_edges)[status_part_count]) = 0;
    // The width part `part` needs to show its current text whole: the text
    // in the bar's font and the margins the bar draws it with; 0 when empty.
    virtual int status_text_width(int part) = 0;
    // The status bar's height as a window, border included.
    virtual int status_bar_height() = 0;
    // Moves and sizes the edit window in the main window's client area,
    // keeping its z-order and not activating it.
    virtual void place_edit_window(const Rect& area) = 0;

    // Sets a bar's range to 0 .. max and its page, redrawing it. The bar shows
    // only while page < max + 1 positions, and it clamps its position into
    // 0 .. max - max(page, 1) + 1 as the system's bars do.
    virtual void set_scroll_range(ScrollAxis axis, int max, int page) = 0;
    // Whether the edit window currently shows that bar.
    virtual bool has_scroll_bar(ScrollAxis axis) = 0;
    // False when the bar cannot be read.
    virtual bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) = 0;
    // The bar clamps the position to min .. max - page + 1 and redraws.
    virtual void write_scroll_pos(ScrollAxis axis, int pos) = 0;
    // Moves the edit window's pixels and invalidates what they uncover,
    // without erasing.
    virtual void scroll_pixels(int dx, int dy) = 0;
    virtual Size edit_client_size() = 0;

    // (Re)starts or stops the edit window's caret blink timer, which ticks at
    // the system's caret blink time.
    virtual void start_caret_timer() = 0;
    virtual void stop_caret_timer() = 0;

    // An invisible system caret kept where the drawn one is, so that
    // magnifiers and screen readers can follow it. It is never shown.
    virtual void create_system_caret(const Rect& caret) = 0;  // its size, at its top-left
    virtual void move_system_caret(int x, int y) = 0;
    virtual void destroy_system_caret() = 0;
    // The edit window's own text, which names the document for the same tools.
    virtual void set_edit_window_text(const WideString& text) = 0;

    // While a long load runs, no handler of the program may run. This shows a
    // status text at once, without waiting for the paint messages that
    // cannot be handled then.
    virtual void show_busy_status(int part, const WideString& text) = 0;
    // Takes the keyboard input that arrived during a long load and looks for
    // a request to close the window; true when Escape was pressed or the
    // window is to close, which it then does once the load has given up.
    virtual bool cancel_requested_while_busy() = 0;

    // The user's wheel settings: lines per notch of the vertical wheel
    // (-1 when a notch means a page) and characters per notch of the
    // horizontal one.
    virtual int wheel_scroll_lines() = 0;
    virtual int wheel_scroll_chars() = 0;

    // Holds up the end of the user's session, the system showing `reason`
    // beside the program's name, or lets it end again; a hold already
    // there keeps the newest reason.
    virtual void block_session_end(const WideString& reason) = 0;
    virtual void allow_session_end() = 0;
};

}  // namespace lumaret
