// The window port on the real main window, status bar and edit window.
#pragma once

#include "app/win32/shell_windows.h"
#include "platform/win32/window_dpi.h"
#include "platform/window_port.h"

namespace lumaret::win32 {

class Win32WindowPort : public WindowPort {
public:
    // `dpi` is read when asked, so it may be filled in after construction.
    Win32WindowPort(const ShellWindows& windows, const DpiFunctions& dpi) : windows_(windows), dpi_(dpi) {}

    void set_status_text(int part, const WideString& text) override;
    void set_status_parts(const int (&right_edges)[status_part_count]) override;
    int status_text_width(int part) override;
    int status_bar_height() override;
    void show_busy_status(int part, const WideString& text) override;

    Size system_scroll_bar_sizes() override;
    void set_scroll_range(ScrollAxis axis, int max, int page) override;
    bool has_scroll_bar(ScrollAxis axis) override;
    bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) override;
    void write_scroll_pos(ScrollAxis axis, int pos) override;

    void invalidate(const Rect& area) override;
    void invalidate_all() override;
    void scroll_pixels(int dx, int dy) override;
    Size edit_client_size() override;
    void place_edit_window(const Rect& area) override;
    void start_caret_timer() override;
    void stop_caret_timer() override;
    void set_edit_window_text(const WideString& text) override;

    void create_system_caret(const Rect& caret) override;
    void move_system_caret(int x, int y) override;
    void destroy_system_caret() override;

    void set_title(const WideString& title) override;
    bool is_minimised() override;
    Size main_client_size() override;
    bool cancel_requested_while_busy() override;
    int wheel_scroll_lines() override;
    int wheel_scroll_chars() override;
    void block_session_end(const WideString& reason) override;
    void allow_session_end() override;

private:
    bool edit_window_owns_caret();

    // References, not copies: both objects must outlive the port.
    const ShellWindows& windows_;
    const DpiFunctions& dpi_;
};

}  // namespace lumaret::win32
