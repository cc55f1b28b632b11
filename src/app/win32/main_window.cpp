#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <vector>

#include "app/commands.h"
#include "app/document_session.h"
#include "app/executor.h"
#include "app/file_loading.h"
#include "app/recent_files.h"
#include "app/session_end.h"
#include "app/win32/file_dialogs.h"
#include "app/win32/find_window.h"
#include "app/win32/goto_line_dialog.h"
#include "app/win32/insert_dialogs.h"
#include "app/win32/menus.h"
#include "app/win32/options_dialog.h"
#include "app/win32/stamp_reader.h"
#include "app/window_placement.h"
#include "dialogs/win32/about_box.h"
#include "editing/macro.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/work_area.h"
#include "resource_ids.h"
#include "view/caret.h"
#include "view/layout.h"
#include "view/view_updates.h"
#include "view/zoom.h"
#include "view/win32/busy_messages.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

MainWindowContext* context_of(HWND window) {
    return reinterpret_cast<MainWindowContext*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A minimised window reports a parked position off the screen and a maximised one a size that
// fills the monitor, so neither may be remembered as the user's placement.
bool normal_state(HWND window) { return !IsIconic(window) && !IsZoomed(window); }

// The bar makes its font for the system's DPI and keeps it at any other; it
// gets the system's status font scaled to the window's DPI instead.
void give_status_bar_font(MainWindowContext& context, int dpi) {
    HWND bar = context.windows.status_bar;
    if (bar == nullptr) return;
    // The base font is read once and only scaled after that. These metrics are given for the
    // system's DPI, so that is the DPI stored with them. If the query fails, the bar keeps its own
    // font and the next call tries again.
    if (!context.status_fonts.base()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
        context.status_fonts.reset(metrics.lfStatusFont, system_dpi());
    }
    // WM_SETFONT does not hand the font over to the bar, so the font must stay alive in the
    // context for as long as the bar uses it.
    if (HFONT font = context.status_fonts.at(dpi)) SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Runs inside CreateWindowExW, before create_main_window has received the handle, so the handle is
// put into the context here for the code that follows.
void on_create(HWND window, MainWindowContext& context) {
    const int dpi = window_dpi(context.dpi, window);
    context.edit_view.atlas.set_dpi(dpi, context.editor.font);
    context.windows.main_window = window;
    context.edit_view.main_window = window;
    context.windows.status_bar = CreateWindowExW(
        0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBARS_SIZEGRIP, 0, 0, 0,
        0, window, nullptr, context.instance, nullptr);
    give_status_bar_font(context, dpi);
    register_edit_window_class(context.instance);
    // Only when both theme checks say yes does the edit window go without the sunken border; in
    // the classic look it gets WS_EX_CLIENTEDGE.
    const bool themed = context.is_app_themed() && context.is_theme_active();
    context.windows.edit_window =
        create_edit_window(window, context.instance, themed ? 0 : WS_EX_CLIENTEDGE, context.edit_view);
    SetFocus(context.windows.edit_window);
    DragAcceptFiles(window, TRUE);
}

DialogHost dialog_host(HWND window, MainWindowContext& context) {
    return {
        context.instance, window, context.dialog_fonts, context.monitor_from_rect, context.enable_theme_dialog_texture,
        context.dpi};
}

void on_command(HWND window, MainWindowContext& context, std::uint16_t id) {
    Editor& editor = context.editor;
    if (const auto action = action_of_command(id)) {
        execute_action(editor, *action);
        return;
    }
    if (id >= command::recent_file_first && id < command::recent_file_first + command::recent_file_count) {
        open_recent_file(editor, id - command::recent_file_first);
        return;
    }
    const bool titled = editor.document.file_path().has_value();
    switch (id) {
        case command::open: open_dialog(editor, window); break;
        case command::save:
            if (titled) {
                execute_action(editor, ActionCode::save);
            } else {
                save_as_dialog(editor, window, false);
            }
            break;
        case command::save_direct:
            if (titled) {
                execute_action(editor, ActionCode::save_direct);
            } else {
                save_as_dialog(editor, window, true);
            }
            break;
        case command::save_as: save_as_dialog(editor, window, false); break;
        case command::export_png: export_png_dialog(editor, window); break;
        case command::exit:
            if (confirm_discard_changes(editor)) PostQuitMessage(0);
            break;
        case command::find: context.find_window->show(false); break;
        case command::replace: context.find_window->show(true); break;
        case command::record_macro: toggle_macro_recording(editor, editor.macro); break;
        case command::play_macro: play_macro(editor); break;
        case command::go_to_line: show_goto_line_dialog(dialog_host(window, context), editor); break;
        case command::edit_hex: show_hex_dialog(dialog_host(window, context), editor); break;
        case command::edit_utf8: show_utf8_dialog(dialog_host(window, context), editor); break;
        case command::edit_utf16: show_utf16_dialog(dialog_host(window, context), editor); break;
        case command::about: show_about_box(dialog_host(window, context)); break;
        case command::options:
            show_options_dialog(dialog_host(window, context), editor, context.edit_view.atlas);
            break;
        default: break;
    }
}

// The window moved to a display of another DPI: it takes the size the system
// suggests there, the view its cell size and figures and the status bar its
// font for that DPI.
void on_dpi_changed(HWND window, MainWindowContext& context, int dpi, const RECT& suggested) {
    Editor& editor = context.editor;
    context.edit_view.atlas.set_dpi(dpi, editor.font);
    give_status_bar_font(context, dpi);
    // Resizing sends WM_SIZE from inside this call, which lays the window out and remembers its
    // size, so the cell size and the status font must already be those of the new DPI. The layout
    // after it also covers a suggested rectangle of unchanged size, for which no WM_SIZE comes.
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layout_main_window(editor);
    editor.platform.window.invalidate_all();
}

// The first file's path, sized by the call's own answer of its length, since
// a dropped path may be longer than MAX_PATH; empty when none can be read.
WideString dropped_path(HDROP drop) {
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return {};
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);  // without its NUL
    if (length == 0) return {};
    std::vector<wchar_t> path(length + 1, L'\0');
    if (DragQueryFileW(drop, 0, path.data(), length + 1) == 0) return {};
    return from_wide(path.data());
}

void on_drop_files(MainWindowContext& context, HDROP drop) {
    const WideString path = dropped_path(drop);
    DragFinish(drop);
    if (!path.empty() && confirm_discard_changes(context.editor)) load_file(context.editor, path);
}

// The settings keep the window's place and size as they are while it is
// neither minimised nor maximised.
void remember_position(HWND window, Settings& settings) {
    RECT rect;
    if (!normal_state(window) || !GetWindowRect(window, &rect)) return;
    // These are screen coordinates, so x is negative on a monitor to the left of the primary one.
    settings.x = rect.left;
    settings.y = rect.top;
}

void remember_size(HWND window, Settings& settings) {
    RECT rect;
    if (!normal_state(window) || !GetWindowRect(window, &rect)) return;
    // The rectangle holds edges and the settings hold extents: left 200 and right 1000 are stored
    // as 800.
    settings.wide = rect.right - rect.left;
    settings.high = rect.bottom - rect.top;
}

// The window keeps its context from WM_NCCREATE on; the messages before it
// have none.
MainWindowContext* attach_context(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return context_of(window);
}

// Answered during a load too, which then holds up the end of the session.
std::optional<LRESULT> on_session_end(MainWindowContext& context, UINT message, WPARAM wparam) {
    if (message == WM_QUERYENDSESSION) return session_may_end(context.editor) ? TRUE : FALSE;
    if (message == WM_ENDSESSION) {
        if (wparam) {
            end_session(context.editor);
            PostQuitMessage(0);
        }
        return 0;
    }
    return std::nullopt;
}

LRESULT on_message_while_loading(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A close request sent during a load comes back queued, where the load
    // sees it, gives up and leaves the window to close.
    if (message == WM_CLOSE) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return answer_while_loading(window, message, wparam, lparam);
}

// The answer to a message once no load runs; none where the default
// procedure answers it, after what is done here.
std::optional<LRESULT> on_message(HWND window, MainWindowContext& context, UINT message, WPARAM wparam, LPARAM lparam) {
    Settings& settings = context.editor.settings;
    switch (message) {
        case WM_CREATE: on_create(window, context); break;
        case WM_MOVE: remember_position(window, settings); break;
        case WM_SIZE:
            layout_main_window(context.editor);
            remember_size(window, settings);
            break;
        case WM_SETFOCUS: SetFocus(context.windows.edit_window); break;
        case WM_PAINT: {
            // The children cover the client area; the paint only validates it.
            const PaintScope paint(window);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_CLOSE:
            if (confirm_discard_changes(context.editor)) PostQuitMessage(0);
            return 0;
        case WM_ACTIVATEAPP:
            if (wparam) PostMessageW(window, check_file_message, 0, 0);
            break;
        case check_file_message:
        case stamp_read_message: return 0;
        case refocus_message:
            if (GetFocus() == window) SetFocus(context.windows.edit_window);
            return 0;
        case WM_COMMAND: on_command(window, context, LOWORD(wparam)); break;
        case WM_INITMENUPOPUP:
            build_menu_popup(window, reinterpret_cast<HMENU>(wparam), LOWORD(lparam), context.editor,
                             context.editor.platform.clipboard.offers_text());
            break;
        case WM_DROPFILES: on_drop_files(context, reinterpret_cast<HDROP>(wparam)); break;
        case WM_TIMER:
            if (wparam == journal_timer) write_recovery_journal(context.editor);
            break;
        // A dialog, message box or menu that runs its own loop says so when
        // its queue is empty: what its messages changed is told then.
        case WM_ENTERIDLE:
            if (context.edit_view.automation != nullptr) context.edit_view.automation->after_message();
            break;
        case WM_DPICHANGED:
            on_dpi_changed(window, context, HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        default: break;
    }
    return std::nullopt;
}

LRESULT main_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(LRESULT{0}, [&] { return main_window_messages(window, message, wparam, lparam); });
}

LRESULT main_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    MainWindowContext* context = attach_context(window, message, lparam);
    if (context == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (const auto answer = on_session_end(*context, message, wparam)) return *answer;
    if (context->editor.flags.loading) return on_message_while_loading(window, message, wparam, lparam);
    if (const auto answer = on_message(window, *context, message, wparam, lparam)) return *answer;
    return DefWindowProcW(window, message, wparam, lparam);
}

// The popups are filled each time they open; each belongs to the bar once
// appended, and the bar to the window once it is created with it.
Menu create_menu_bar() {
    Menu bar(CreateMenu());
    // Without a bar the empty wrapper is returned, and the window is then created with no menu.
    if (!bar) return bar;
    // The popups are added in index order, so the position that WM_INITMENUPOPUP reports matches
    // the index of the title.
    for (int index = 0; index < menu_count; ++index) {
        append_popup(bar.get(), Menu(CreatePopupMenu()), wide_ptr(menu_title(index)));
    }
    return bar;
}

bool register_main_window_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = main_window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LUMARET));
    // The title bar draws the small icon: its own image at that size stays
    // sharp where the large one shrunk would blur. Not LR_SHARED, as the shared
    // cache may hand back the large one already loaded.
    window_class.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_LUMARET), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour used in place of a brush must be given as its index plus one, which keeps 0
    // free to mean no brush.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = main_window_class;
    if (RegisterClassExW(&window_class) != 0) return true;
    // A class that is already registered counts as success. The error is read before DestroyIcon,
    // which could overwrite it. The small icon is destroyed on either kind of failure, because
    // this registration did not take it; after a success the class goes on using it.
    const bool registered_before = GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (window_class.hIconSm != nullptr) DestroyIcon(window_class.hIconSm);
    return registered_before;
}

}  // namespace

bool create_main_window(MainWindowContext& context, int show_command) {
    if (!register_main_window_class(context.instance)) return false;
    Menu menu = create_menu_bar();
    const Rect saved = saved_window_rect(context.editor.settings);
    const WindowPlacement place =
        place_main_window(context.editor.settings, monitor_work_area(context.monitor_from_rect, saved));
    const int width = place.width == unset_coordinate ? CW_USEDEFAULT : place.width;
    const int height = place.height == unset_coordinate ? CW_USEDEFAULT : place.height;
    forget_what_the_window_shows(context.editor);
    HWND window =
        CreateWindowExW(0, main_window_class, L"Lumaret", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        place.x, place.y, width, height, nullptr, menu.get(), context.instance, &context);
    if (window == nullptr) return false;
    menu.release();
    Editor& editor = context.editor;
    layout_main_window(editor);
    update_status_insert_mode(editor);
    update_status_zoom(editor);
    update_title(editor);
    update_status_position(editor);
    editor.flags.caret_visible = true;
    editor.platform.window.start_caret_timer();
    editor.flags.edit_has_focus = true;
    ShowWindow(window, show_command);
    UpdateWindow(window);
    return true;
}

}  // namespace lumaret::win32
