// The main window's status bar as the core writes it.
#pragma once

#include "platform/types.h"

namespace lumaret {

// The status bar's parts, left to right.
enum StatusPart : int {
    status_message = 0,  // macro recording, load progress
    status_line = 1,
    status_column = 2,
    status_character = 3,
    status_zoom = 4,         // the zoom as a percentage, empty at 100 %
    status_insert_mode = 5,  // "INS" or "OVR"
};
inline constexpr int status_part_count = 6;

class StatusBarPort {
public:
    virtual ~StatusBarPort() = default;

    virtual void set_status_text(int part, const WideString& text) = 0;
    // Sets the status bar's six parts by their right edges, then has the bar
    // fit itself to the main window again.
    virtual void set_status_parts(const int (&right_edges)[status_part_count]) = 0;
    // The width part `part` needs to show its current text whole: the text
    // in the bar's font and the margins the bar draws it with; 0 when empty.
    virtual int status_text_width(int part) = 0;
    // The status bar's height as a window, border included.
    virtual int status_bar_height() = 0;
    // While a long load runs, no handler of the program may run. This shows a
    // status text at once, without waiting for the paint messages that
    // cannot be handled then.
    virtual void show_busy_status(int part, const WideString& text) = 0;
};

}  // namespace lumaret
