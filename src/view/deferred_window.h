// The window port as the core sees it: passes every call through to the
// system's window, except while a run of actions (a macro) holds its
// repaints back, when it keeps the repaints, the title and the edit
// window's text to itself and gives them to the window once at the end, or
// before a message box shows. The scroll bars and the status texts need no
// holding: the view keeps them and writes them once an action is done.
#pragma once

#include <optional>

#include "platform/message_box.h"
#include "platform/window_port.h"

namespace lumaret {

struct DocumentView;

class DeferredWindow : public WindowPort, public MessageBoxPort {
public:
    DeferredWindow(WindowPort& window, MessageBoxPort& messages) : window_(window), messages_(messages) {}

    // A box shows the window behind it as the actions left it so far: the
    // view's bars and texts are given to it first.
    void present_before_messages(DocumentView& view) { view_ = &view; }

    void hold() { holding_ = true; }
    // Gives the window the last title and text and one repaint of
    // everything invalidated, and stops holding.
    void release();
    bool holding() const { return holding_; }

    void set_status_text(int part, const WideString& text) override { window_.set_status_text(part, text); }
    void set_status_parts(const int (&right_edges)[status_part_count]) override {
        window_.set_status_parts(right_edges);
    }
    int status_text_width(int part) override { return window_.status_text_width(part); }
    int status_bar_height() override { return window_.status_bar_height(); }
    void show_busy_status(int part, const WideString& text) override { window_.show_busy_status(part, text); }

    Size system_scroll_bar_sizes() override { return window_.system_scroll_bar_sizes(); }
    void set_scroll_range(ScrollAxis axis, int max, int page) override { window_.set_scroll_range(axis, max, page); }
    bool has_scroll_bar(ScrollAxis axis) override { return window_.has_scroll_bar(axis); }
    bool read_scroll_bar(ScrollAxis axis, ScrollBarState& state) override {
        return window_.read_scroll_bar(axis, state);
    }
    void write_scroll_pos(ScrollAxis axis, int pos) override { window_.write_scroll_pos(axis, pos); }

    void invalidate(const Rect& area) override;
    void invalidate_all() override;
    void scroll_pixels(int dx, int dy) override;
    Size edit_client_size() override { return window_.edit_client_size(); }
    void place_edit_window(const Rect& area) override { window_.place_edit_window(area); }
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
    WindowPort& window_;
    MessageBoxPort& messages_;
    DocumentView* view_ = nullptr;
    bool holding_ = false;
    std::optional<WideString> title_;
    std::optional<WideString> edit_window_text_;
    std::optional<Rect> invalidated_;  // what the held invalidations cover together
    bool invalidated_all_ = false;
};

// Holds back the window's repaints for its lifetime, then releases them. A
// scope inside another does nothing.
class DeferredWindowUpdates {
public:
    explicit DeferredWindowUpdates(DeferredWindow& window);
    ~DeferredWindowUpdates();
    DeferredWindowUpdates(const DeferredWindowUpdates&) = delete;
    DeferredWindowUpdates& operator=(const DeferredWindowUpdates&) = delete;

private:
    DeferredWindow& window_;
    bool outermost_;
};

}  // namespace lumaret
