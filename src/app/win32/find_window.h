// The modeless find and replace window: two combo boxes with the histories,
// the two options and the search buttons, each of which becomes an action of
// the executor so that a macro records it.
#pragma once

#include <windows.h>

#include "app/editor.h"
#include "app/win32/shell_windows.h"
#include "find/find_window_model.h"
#include "platform/find_lists.h"
#include "platform/win32/scaled_fonts.h"
#include "platform/win32/win32_message_box.h"
#include "platform/win32/window_dpi.h"

namespace lumaret::win32 {

inline constexpr wchar_t find_window_class[] = L"LUMARETFIND";

class FindReplaceWindow : public FindLists {
public:
    // `fonts` gives the controls their font at the window's DPI.
    FindReplaceWindow(HINSTANCE instance, Editor& editor, ShellWindows& windows, Win32MessageBox& messages,
                      ScaledFonts& fonts)
        : instance_(instance), editor_(editor), windows_(windows), messages_(messages), fonts_(fonts) {}
    FindReplaceWindow(const FindReplaceWindow&) = delete;
    FindReplaceWindow& operator=(const FindReplaceWindow&) = delete;

    // The system's entry points, known once start-up has looked them up.
    void set_monitor_from_rect(HMONITOR(WINAPI* monitor_from_rect)(LPCRECT, DWORD)) {
        monitor_from_rect_ = monitor_from_rect;
    }
    void set_dpi_functions(const DpiFunctions& functions) { dpi_ = functions; }

    // Creates the window or, when it exists, moves it and switches its mode;
    // either way the find field is pre-filled and gets the focus.
    void show(bool replace_mode);
    // Where the window opens next; unset until it was first placed.
    FindWindowPosition position() const { return position_; }

    // Nothing while the window does not exist: it fills both lists as it opens.
    void refill_find_list() override;
    void refill_replace_list() override;

private:
    friend LRESULT find_window_messages(HWND, UINT, WPARAM, LPARAM);

    HWND create(Size size);
    void create_controls(HWND window);
    void lay_out(bool replace_mode, int dpi);
    void on_dpi_changed(int dpi, const RECT& suggested);
    int dpi() const;
    void prefill_find_text();
    void fill_list(int combo_id, const HistoryList& history);
    WideString combo_text(int combo_id, bool prefer_list_item) const;
    void send_find_text(bool prefer_list_item);
    void send_replace_text(bool prefer_list_item);
    void on_command(int id, int notification);
    void focus_find_field();
    HWND item(int id) const { return GetDlgItem(windows_.find_window, id); }

    HINSTANCE instance_;
    Editor& editor_;
    ShellWindows& windows_;
    Win32MessageBox& messages_;
    ScaledFonts& fonts_;
    HMONITOR(WINAPI* monitor_from_rect_)(LPCRECT, DWORD) = nullptr;
    DpiFunctions dpi_;
    bool replace_mode_ = false;
    FindWindowPosition position_;
    // While the window sets its own fields, their change notifications are
    // not the user's and send nothing.
    bool setting_fields_ = false;
};

}  // namespace lumaret::win32
