// The window port as the core sees it: passes every call through to the
// system's window, except while updates are held back, when it keeps the
// scroll bars, status texts, title and repaints to itself and gives them to
// the window once at the end, or before a message box or dialog shows.
#pragma once

#include <map>
#include <optional>

#include "platform/message_box.h"
#include "platform/window_port.h"

namespace lumaret {

struct DocumentView;

class DeferredWindow : public WindowPort, public MessageBoxPort {
public:
    DeferredWindow(WindowPort& window, MessageBoxPort& messages) : window_(window), messages_(messages) {}

    // While held, the bars answer from a copy that clamps, shows and hides as
    // the window's own bars do, and the edit window's client area is what
    // those bars leave, so each action reads what it would have read from
    // the window. Status parts are not fitted while held: the layout after
    // `release` fits them once.
    void hold();
    // Gives the window the bars' last ranges and positions, the last texts
    // and one repaint of everything invalidated, and stops holding.
    void release();
    bool holding() const { return holding_; }

    void set_status_text(int part, const WideString& text) override;
    void set_status_parts(const int (&right_edges)[status_part_count]) override;
    int status_text_width(int part) override;
    int status_bar_height() override { return window_.status_bar_height(); }
    void show_busy_status(int part, const WideString& text) override { window_.show_busy_status(part, text); }

    Size system_scroll_bar_sizes() override { return window_.system_scroll_bar_sizes(); }
    void set_scroll_range(ScrollAxis axis, int max, int page) override;
    bool has_scroll_bar(ScrollAxis axis) override;
    bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) override;
    void write_scroll_pos(ScrollAxis axis, int pos) override;

    void invalidate(const Rect& area) override;
    void invalidate_all() override;
    void scroll_pixels(int dx, int dy) override;
    Size edit_client_size() override;
    void place_edit_window(const Rect& area) override;
    void start_caret_timer() override { window_.start_caret_timer(); }
    void stop_caret_timer() override { window_.stop_caret_timer(); }
    void set_edit_window_text(const WideString& text) override;

    void create_system_caret(const Rect& caret) override { window_.create_system_caret(caret); }
    void move_system_caret(int x, int y) override { window_.move_system_caret(x, y); }
    void destroy_system_caret() override { window_.destroy_system_caret(); }

    void set_title(const WideString& title) override;
    bool is_minimised() override { return window_.is_minimised(); }
    Size main_client_size() override { return window_.main_client_size(); }
    bool cancel_requested_while_busy() override { return window_.cancel_requested_while_busy(); }
    int wheel_scroll_lines() override { return window_.wheel_scroll_lines(); }
    int wheel_scroll_chars() override { return window_.wheel_scroll_chars(); }
    void block_session_end(const WideString& reason) override { window_.block_session_end(reason); }
    void allow_session_end() override { window_.allow_session_end(); }

    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override;
    void beep() override { messages_.beep(); }
    std::intptr_t focused_window() override { return messages_.focused_window(); }
    void restore_focus(std::intptr_t window) override { messages_.restore_focus(window); }

private:
    // Gives the window what is held so far and goes on holding.
    void catch_up();
    struct HeldBar {
        ScrollBarState state;
        bool shown = false;
    };
    HeldBar& held_bar(ScrollAxis axis) { return axis == ScrollAxis::vertical ? vertical_ : horizontal_; }
    void give_bar(ScrollAxis axis);

    WindowPort& window_;
    MessageBoxPort& messages_;
    bool holding_ = false;
    HeldBar vertical_;
    HeldBar horizontal_;
    std::optional<Rect> placed_;  // where the edit window was put while held
    std::map<int, WideString> status_texts_;
    std::optional<WideString> title_;
    std::optional<WideString> edit_window_text_;
    std::optional<Rect> invalidated_;  // what the held invalidations cover together
    bool invalidated_all_ = false;
};

// Holds back the editor's window updates for its lifetime, then releases
// them and lays out the main window once. A scope inside another does nothing.
class DeferredWindowUpdates {
public:
    explicit DeferredWindowUpdates(DocumentView& editor);
    ~DeferredWindowUpdates();
    DeferredWindowUpdates(const DeferredWindowUpdates&) = delete;
    DeferredWindowUpdates& operator=(const DeferredWindowUpdates&) = delete;

private:
    DocumentView& editor_;
    bool outermost_;
};

}  // namespace lumaret
