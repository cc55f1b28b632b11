// The main window, status bar and edit window as the core drives them: the
// four narrower ports together with what only the main window answers.
#pragma once

#include "platform/edit_surface_port.h"
#include "platform/scroll_bar_port.h"
#include "platform/status_bar_port.h"
#include "platform/system_caret_port.h"
#include "platform/types.h"

namespace lumaret {

class WindowPort : public StatusBarPort, public ScrollBarPort, public EditSurfacePort, public SystemCaretPort {
public:
    virtual void set_title(const WideString& title) = 0;

    // The main window is iconic: its children are not laid out then.
    virtual bool is_minimised() = 0;
    // The main window's client area, whose height also bounds the rows that
    // repaints of text ranges visit.
    virtual Size main_client_size() = 0;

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
