/*
 * Shows one window that serves as both Find and Replace, built by hand from a table of controls
 * and owned by the main window. show creates it or rearranges the open one, and lay_out places,
 * hides and disables controls for the mode and DPI. Changes in the combo boxes become the editor's
 * search texts, while buttons and check boxes become executor actions. While the code itself fills
 * a combo box, setting_fields_ keeps the resulting notifications from counting as the user's
 * input. The window procedure finds its object through the window's user data and clears the
 * shared handles when the window is destroyed.
 */
#include "app/win32/find_window.h"

#include <string>

#include "app/executor.h"
#include "app/find_texts.h"
#include "platform/win32/wide.h"
#include "platform/win32/work_area.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// Without WS_VISIBLE the window stays hidden until show has laid it out and filled it. window_size
// measures the frame from these same two constants, so creation and measuring must go on sharing
// them.
constexpr DWORD window_style = WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_TOOLWINDOW;
constexpr DWORD child_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD combo_style = WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS;

struct ControlSpec {
    int id;
    const wchar_t* window_class;
    const wchar_t* text;
    DWORD ex_style;
    DWORD style;
};

// In creation order, which the dialog manager also takes as the Tab order.
constexpr ControlSpec control_specs[] = {
    {find_control::find_label, L"STATIC", L"Fi&nd what:", 0, 0},
    {find_control::find_combo, L"COMBOBOX", L"", WS_EX_CLIENTEDGE, combo_style},
    {find_control::replace_label, L"STATIC", L"Re&place with:", 0, 0},
    {find_control::replace_combo, L"COMBOBOX", L"", WS_EX_CLIENTEDGE, combo_style},
    {find_control::match_case, L"BUTTON", L"Match &case", 0, WS_TABSTOP | BS_AUTOCHECKBOX},
    {find_control::whole_word, L"BUTTON", L"Match &whole word", 0, WS_TABSTOP | BS_AUTOCHECKBOX},
    {find_control::find_next, L"BUTTON", L"&Find Next", 0, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {find_control::replace, L"BUTTON", L"&Replace", 0, WS_TABSTOP},
    {find_control::replace_all, L"BUTTON", L"Replace &All", 0, WS_TABSTOP},
    {find_control::regex, L"BUTTON", L"Regular e&xpression", 0, WS_TABSTOP | BS_AUTOCHECKBOX},
};

// The class outlives the window, so opening the window again after closing it meets
// ERROR_CLASS_ALREADY_EXISTS, which counts as success.
bool register_find_window_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = find_window_class;
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The frame grows the rectangle outwards from a client area at 0, 0, so its corner turns negative.
// With a frame of 3 at the sides and bottom and 26 on top, a 400 by 150 client gives -3, -26, 403,
// 153 and so a size of 406 by 179.
Size window_size(const DpiFunctions& functions, bool replace_mode, int dpi) {
    const Size client = find_window_client_size(replace_mode, dpi);
    RECT rect{0, 0, client.width, client.height};
    add_window_frame(functions, rect, window_style, window_ex_style, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool is_combo(int id) { return id == find_control::find_combo || id == find_control::replace_combo; }

}  // namespace

LRESULT find_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT CALLBACK find_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(LRESULT{0}, [&] { return find_window_messages(window, message, wparam, lparam); });
}

LRESULT find_window_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The object pointer is the last argument of CreateWindowExW in show. A message that arrives
    // before it is stored finds null below and gets the default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FindReplaceWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        // Sent from inside CreateWindowExW, when windows_.find_window is not set yet;
        // create_controls therefore works from the handle it is passed.
        case WM_CREATE: self->create_controls(window); break;
        // However the window is closed, the handles are cleared here. The next show then creates a
        // new window, and the refill methods do nothing until it does.
        case WM_DESTROY:
            self->windows_.find_window = nullptr;
            self->messages_.find_window = nullptr;
            break;
        case WM_MOVE:
            // Moves of the still hidden window are not recorded as its place. The frame's corner
            // is read afresh because the message itself carries the client area's corner.
            // position_ outlives the window, so a later show starts from it.
            if (IsWindowVisible(window)) {
                RECT rect;
                GetWindowRect(window, &rect);
                self->position_ = {rect.left, rect.top};
            }
            break;
        case WM_SETFOCUS: SetFocus(GetDlgItem(window, find_control::find_combo)); break;
        case WM_DPICHANGED: self->on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam)); return 0;
        case WM_COMMAND: self->on_command(LOWORD(wparam), HIWORD(wparam)); break;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Before the window exists it opens over the main window, at that one's DPI.
int FindReplaceWindow::dpi() const {
    return window_dpi(dpi_, windows_.find_window != nullptr ? windows_.find_window : windows_.main_window);
}

void FindReplaceWindow::show(bool replace_mode) {
    const int window_dpi = dpi();
    const Size size = window_size(dpi_, replace_mode, window_dpi);
    if (!position_.is_set()) {
        RECT client{};
        GetClientRect(windows_.edit_window, &client);
        // The two corners go from client to screen coordinates: an 800 by 600 client area at 100,
        // 50 on the screen becomes 100, 50, 900, 650.
        MapWindowPoints(windows_.edit_window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        position_ = centred_position({client.left, client.top, client.right, client.bottom}, size);
    }
    // The monitor is looked up for the rectangle the window would cover at its wanted place. The
    // fitted result is kept apart from position_, which only a move of the visible window
    // overwrites.
    const Rect at{position_.left, position_.top, position_.left + size.width, position_.top + size.height};
    const FindWindowPosition fitted = fit_into_work_area(position_, size, monitor_work_area(monitor_from_rect_, at));
    if (windows_.find_window != nullptr) {
        // Moving without activation leaves the focus where it was, and prefill_find_text depends
        // on that: it takes text from the document only while the edit window still has the focus.
        SetWindowPos(windows_.find_window, nullptr, fitted.left, fitted.top, size.width, size.height,
                     SWP_NOACTIVATE | SWP_NOZORDER);
        lay_out(replace_mode, window_dpi);
        prefill_find_text();
        return;
    }
    if (!register_find_window_class(instance_, find_window_proc)) return;
    HWND window = CreateWindowExW(window_ex_style, find_window_class, L"", window_style, fitted.left, fitted.top,
                                  size.width, size.height, windows_.main_window, nullptr, instance_, this);
    if (window == nullptr) return;
    // From here on dpi() measures this window instead of the main one, which is what the
    // comparison below relies on.
    windows_.find_window = window;
    messages_.find_window = window;
    // A window that opens on a display of another scale than the main
    // window's is sized for its own.
    if (const int own_dpi = dpi(); own_dpi != window_dpi) {
        const Size own = window_size(dpi_, replace_mode, own_dpi);
        SetWindowPos(window, nullptr, 0, 0, own.width, own.height, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    lay_out(replace_mode, dpi());
    // Filling selects the newest entry of each list. It comes before prefill_find_text, which may
    // replace the find field's entry with text from the document, and before ShowWindow, which
    // would take the focus from the edit window.
    fill_list(find_control::find_combo, editor_.histories.find_history);
    fill_list(find_control::replace_combo, editor_.histories.replace_history);
    prefill_find_text();
    if (SendMessageW(item(find_control::replace_combo), CB_GETCOUNT, 0, 0) > 0) {
        SendMessageW(item(find_control::replace_combo), CB_SETCURSEL, 0, 0);
    }
    // Selecting an item by message sends no CBN_SELCHANGE, so the editor has to be told the
    // replacement text explicitly.
    send_replace_text(true);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
}

// Controls are created with no size; lay_out gives them their places. The check boxes take their
// state from the editor here, and flip themselves on later clicks.
void FindReplaceWindow::create_controls(HWND window) {
    const HFONT font = fonts_.at(window_dpi(dpi_, window));
    for (const ControlSpec& spec : control_specs) {
        HWND control =
            CreateWindowExW(spec.ex_style, spec.window_class, spec.text, child_style | spec.style, 0, 0, 0, 0, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance_, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const SearchTexts& texts = editor_.search_texts;
    CheckDlgButton(window, find_control::match_case, texts.match_case ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window, find_control::whole_word, texts.match_whole_word ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(window, find_control::regex, editor_.settings.find_regex != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void FindReplaceWindow::lay_out(bool replace_mode, int dpi) {
    // Kept for on_dpi_changed, which is told the new DPI but not the mode.
    replace_mode_ = replace_mode;
    const HFONT font = fonts_.at(dpi);
    for (const ControlPlacement& place : find_window_layout(replace_mode, dpi)) {
        HWND control = item(place.id);
        // Only a DPI change brings another font: a combo box given one again
        // measures its field anew for nothing.
        if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != font) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
        // Hiding alone is not enough: the dialog manager can still reach a hidden control through
        // its Alt key, so it is disabled as well.
        if (!place.shown) {
            ShowWindow(control, SW_HIDE);
            EnableWindow(control, FALSE);
            continue;
        }
        // For a combo box only the widths are compared. The height given to a drop-down one
        // includes its list, while the window rectangle shows the closed box, so 120 against 21
        // would not mean a change.
        UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
        RECT current{};
        GetWindowRect(control, &current);
        // Resizing a combo box closes its list and resets its edit field.
        if (is_combo(place.id) && current.right - current.left == place.area.right - place.area.left)
            flags |= SWP_NOSIZE;
        SetWindowPos(control, nullptr, place.area.left, place.area.top, place.area.right - place.area.left,
                     place.area.bottom - place.area.top, flags);
        // Shown without activation, so that the focus stays where prefill_find_text will look for
        // it.
        ShowWindow(control, SW_SHOWNA);
        EnableWindow(control, TRUE);
    }
    SetWindowTextW(windows_.find_window, replace_mode ? L"Replace" : L"Find");
}

void FindReplaceWindow::on_dpi_changed(int dpi, const RECT& suggested) {
    // The rectangle Windows suggests is taken as it is; another place could put the window back on
    // the display it is leaving and bring a further DPI change.
    SetWindowPos(windows_.find_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOACTIVATE | SWP_NOZORDER);
    lay_out(replace_mode_, dpi);
}

void FindReplaceWindow::prefill_find_text() {
    HWND combo = item(find_control::find_combo);
    if (GetFocus() == windows_.edit_window) {
        setting_fields_ = true;
        // With the selection cleared, combo_text finds no list item and falls back to the edit
        // field, so send_find_text(true) below sends the text just set. If the focus was
        // elsewhere, the field keeps its entry and that is sent.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(combo, wide_ptr(find_prefill_text(editor_, editor_.search_texts)));
        setting_fields_ = false;
    }
    send_find_text(true);
    focus_find_field();
}

// Nothing is lost while the window is closed, since show fills both lists from the histories when
// it creates the window.
void FindReplaceWindow::refill_find_list() {
    if (windows_.find_window != nullptr) fill_list(find_control::find_combo, editor_.histories.find_history);
}

void FindReplaceWindow::refill_replace_list() {
    if (windows_.find_window != nullptr) fill_list(find_control::replace_combo, editor_.histories.replace_history);
}

void FindReplaceWindow::fill_list(int combo_id, const HistoryList& history) {
    HWND combo = item(combo_id);
    if (combo == nullptr) return;
    setting_fields_ = true;
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const std::vector<WideString> items = history_items(editor_, history);
    // Inserted oldest first, each at the top, so the newest ends up first.
    for (auto entry = items.rbegin(); entry != items.rend(); ++entry) {
        SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wide_ptr(*entry)));
    }
    // Puts the newest entry into the edit field. With an empty history the call fails and the
    // field stays empty after the reset.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
    setting_fields_ = false;
}

// The picked list item is read before the edit field shows it; while typing
// the edit field is what counts, whatever item the list highlights.
WideString FindReplaceWindow::combo_text(int combo_id, bool prefer_list_item) const {
    HWND combo = item(combo_id);
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    std::wstring text;
    if (prefer_list_item && selected != CB_ERR) {
        // One place more for the NUL, then cut to the count copied: "tab" has length 3, gets 4
        // places and ends at 3.
        text.resize(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0)) + 1);
        text.resize(static_cast<std::size_t>(
            SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()))));
    } else {
        text.resize(static_cast<std::size_t>(GetWindowTextLengthW(combo)) + 1);
        text.resize(static_cast<std::size_t>(GetWindowTextW(combo, text.data(), static_cast<int>(text.size()))));
    }
    return from_wide(text.c_str());
}

void FindReplaceWindow::send_find_text(bool prefer_list_item) {
    const bool has_text = update_find_text(editor_, combo_text(find_control::find_combo, prefer_list_item));
    EnableWindow(item(find_control::find_next), has_text);
    // In Find mode lay_out has hidden and disabled the replace buttons, and this test keeps them
    // from being enabled again.
    if (IsWindowVisible(item(find_control::replace))) {
        EnableWindow(item(find_control::replace), has_text);
        EnableWindow(item(find_control::replace_all), has_text);
    }
}

void FindReplaceWindow::send_replace_text(bool prefer_list_item) {
    update_replace_text(editor_, combo_text(find_control::replace_combo, prefer_list_item));
}

void FindReplaceWindow::focus_find_field() {
    HWND combo = item(find_control::find_combo);
    // From 0 to -1 selects the whole field, so that typing replaces it.
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    SetFocus(combo);
}

void FindReplaceWindow::on_command(int id, int notification) {
    using namespace find_control;
    switch (id) {
        case find_next:
            focus_find_field();
            execute_action(editor_, find_button_action(GetKeyState(VK_SHIFT) < 0));
            break;
        case replace:
        case replace_all:
            focus_find_field();
            execute_action(editor_, id == replace ? ActionCode::replace : ActionCode::replace_all);
            break;
        // WM_DESTROY is handled before DestroyWindow returns, so windows_.find_window is null
        // afterwards and nothing that uses it may follow.
        case cancel: DestroyWindow(windows_.find_window); break;
        case find_combo:
        case replace_combo:
            // Other notifications, such as the list opening or the focus moving, leave the text as
            // it is.
            if (setting_fields_ || (notification != CBN_EDITCHANGE && notification != CBN_SELCHANGE)) break;
            if (id == find_combo) {
                // When "bar" is picked while the field shows "foo", the field still reads "foo" at
                // this point, so the list item is read. If the user then types "bars", the field
                // is read instead.
                send_find_text(notification == CBN_SELCHANGE);
            } else {
                send_replace_text(notification == CBN_SELCHANGE);
            }
            break;
        case match_case:
        case whole_word:
        case regex:
            if (notification != BN_CLICKED) break;
            // The box has already flipped itself when the click is reported, so this reads the new
            // state. An id without an action runs nothing.
            if (const auto action = option_action(id, IsDlgButtonChecked(windows_.find_window, id) == BST_CHECKED)) {
                execute_action(editor_, *action);
            }
            break;
        default: break;
    }
}

}  // namespace lumaret::win32
