#include "app/win32/options_dialog.h"

#include <commctrl.h>

#include <iterator>

#include "app/editor.h"
#include "app/win32/options_pages.h"
#include "platform/win32/long_paths.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_classes_registry.h"
#include "platform/win32/win32_message_box.h"
#include "settings/options_apply.h"
#include "settings/settings_file.h"
#include "settings/shell_integration.h"
#include "view/layout.h"
#include "view/win32/font_atlas.h"
#include "platform/win32/message_guard.h"

namespace lumaret::win32 {
namespace {

// The registration checks compare with this path exactly, so a moved program
// shows as not registered.
WideString executable_path() { return module_path(nullptr); }

// The figures are for 96 DPI. Each button is 75 wide with a gap of 6 to the next, so Apply ends at
// 339 + 75 = 414, level with the right edge of the pages' tab controls at 134 + 280.
void create_buttons(const DialogHost& host, HWND dialog, const DpiScale& scale) {
    create_control(host, dialog, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
                   scaled(scale, {177, 331, 75, 23}));
    create_control(host, dialog, L"BUTTON", L"Cancel", WS_TABSTOP, 0, IDCANCEL, scaled(scale, {258, 331, 75, 23}));
    HWND apply = create_control(host, dialog, L"BUTTON", L"Apply", WS_TABSTOP, 0, options_id::apply,
                                scaled(scale, {339, 331, 75, 23}));
    EnableWindow(apply, FALSE);
}

// The item's lParam holds the page's index, which selected_page reads back. TVI_LAST keeps
// siblings in the order of the calls. The cast is needed because the structure also serves for
// reading text; an insertion only reads it.
HTREEITEM insert_tree_item(HWND tree, HTREEITEM parent, int index) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(options_pages[index].name);
    insert.item.lParam = index;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void create_tree(const DialogHost& host, HWND dialog, const DpiScale& scale) {
    HWND tree = create_control(
        host, dialog, WC_TREEVIEWW, L"",
        TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_DISABLEDRAGDROP | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
        WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, options_id::tree, scaled(scale, {6, 6, 122, 319}));
    HTREEITEM general = insert_tree_item(tree, TVI_ROOT, 0);
    insert_tree_item(tree, general, 1);
    insert_tree_item(tree, general, 2);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(general));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(general));
}

// The page index of the tree's selected item, or -1.
int selected_page(HWND dialog) {
    // No selection, a failed query and an index outside the table all give -1, and
    // show_options_page then leaves the pages as they are.
    HWND tree = GetDlgItem(dialog, options_id::tree);
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item.hItem == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.lParam >= 0 && item.lParam < std::ssize(options_pages) ? static_cast<int>(item.lParam) : -1;
}

// Whether the window or one of its parents below the dialog is hidden.
bool hidden_in(HWND dialog, HWND window) {
    // Tests the style bits instead of IsWindowVisible, which is also false for every control while
    // the dialog itself is not shown yet. The walk stops at the dialog for the same reason.
    for (; window != nullptr && window != dialog; window = GetParent(window)) {
        if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) == 0) return true;
    }
    return false;
}

// Walks the direct children in z-order, which is also the order the Tab key follows; null when
// none of them is a tab stop.
HWND first_tab_stop(HWND page) {
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) return child;
    }
    return nullptr;
}

void show_pages(HWND dialog, int index) {
    HWND page = GetDlgItem(dialog, options_pages[index].page_id);
    // The page is created before the loop, so that the loop can show it and its tab control
    // together. Rows whose windows do not exist yet are skipped by the null tests.
    if (page == nullptr) page = add_options_page(dialog, index);
    for (int row = 0; row < std::ssize(options_pages); ++row) {
        const int show = row == index ? SW_SHOWNA : SW_HIDE;
        if (HWND tab = GetDlgItem(dialog, options_pages[row].tab_id)) ShowWindow(tab, show);
        if (HWND other = GetDlgItem(dialog, options_pages[row].page_id)) ShowWindow(other, show);
    }
    // The focus moves only when it sat on a page that has just been hidden. While the user walks
    // through the tree with the arrow keys it stays there. WM_NEXTDLGCTL is used instead of
    // SetFocus because it also keeps the default button's look in step.
    HWND focus = GetFocus();
    if (page != nullptr && focus != nullptr && hidden_in(dialog, focus)) {
        if (HWND first = first_tab_stop(page))
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    }
}

void show_options_page(HWND dialog) {
    // Filling a new page's edits notifies their changes, which enables
    // "Apply"; switching pages alone must leave it as it was.
    HWND apply = GetDlgItem(dialog, options_id::apply);
    // With redrawing off, a brief change of Apply to enabled and back is not painted; the button
    // is repainted once its old state is restored.
    SendMessageW(apply, WM_SETREDRAW, FALSE, 0);
    const bool enabled = IsWindowEnabled(apply);
    if (const int index = selected_page(dialog); index >= 0) show_pages(dialog, index);
    EnableWindow(apply, enabled);
    SendMessageW(apply, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(apply, nullptr, TRUE);
}

bool is_checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The program's boxes with the Options dialog as their owner.
class DialogMessages : public MessageBoxPort {
public:
    DialogMessages(HWND dialog, MessageBoxPort& program) : dialog_(dialog), program_(program) {}
    MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon, MessageOwner owner) override {
        // Only boxes meant for the dialog are shown from here, so that they disable it while they
        // are open. Any other owner is left to the program's port.
        if (owner != MessageOwner::dialog) return program_.show_message(text, caption, buttons, icon, owner);
        return show_message_box(dialog_, text, caption, buttons, icon);
    }
    void beep() override { program_.beep(); }
    std::intptr_t focused_window() override { return program_.focused_window(); }
    void restore_focus(std::intptr_t window) override { program_.restore_focus(window); }

private:
    HWND dialog_;
    MessageBoxPort& program_;
};

// Each box then shows and records what the registry holds, so that a later
// Apply compares with that.
void apply_general_page(HWND dialog, HWND page, OptionsDialog& options) {
    // Each box pairs its present check mark with the state recorded in its user data. Box i has
    // the id context_menu + i, so these ids must stay consecutive and in the order of ShellState.
    ShellBoxes boxes;
    for (int i = 0; i < shell_box_count; ++i) {
        HWND box = GetDlgItem(page, options_id::context_menu + i);
        boxes[i] = {is_checked(box), GetWindowLongPtrW(box, GWLP_USERDATA)};
    }
    DialogMessages messages(dialog, options.editor.platform.messages);
    const ShellState state = apply_shell_boxes(options.shell, messages, boxes);
    for (int i = 0; i < shell_box_count; ++i) {
        HWND box = GetDlgItem(page, options_id::context_menu + i);
        SendMessageW(box, BM_SETCHECK, state[i] ? BST_CHECKED : BST_UNCHECKED, 0);
        SetWindowLongPtrW(box, GWLP_USERDATA, state[i] ? 1 : 0);
    }
}

Rgb rgb_of(COLORREF colour) { return {GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

void apply_font_page(HWND page, OptionsDialog& options) {
    Editor& editor = options.editor;
    wchar_t path[MAX_PATH] = L"";
    GetDlgItemTextW(page, options_id::font_bitmap, path, MAX_PATH);
    // GetDlgItemInt gives 0 for an empty field or a number that does not fit, so clearing the code
    // page field applies 0, which the page describes as ANSI.
    const FontPageValues values{rgb_of(button_colour(page, options_id::foreground)),
                                rgb_of(button_colour(page, options_id::background)),
                                rgb_of(button_colour(page, options_id::selected_foreground)),
                                rgb_of(button_colour(page, options_id::selected_background)),
                                from_wide(path),
                                GetDlgItemInt(page, options_id::code_page, nullptr, FALSE)};
    // The qualified name reaches the settings function instead of this one. It compares and stores
    // the values; what follows depends only on the changes it reports.
    const FontPageChanges changes = lumaret::apply_font_page(editor.settings, values);
    if (changes.font_bitmap) {
        // The order matters: the line widths are counted and the window laid out from the editor
        // as the reload leaves it.
        options.atlas.load_font_atlas(editor.settings.font_bitmap_filename, editor.font);
        recount_line_widths(editor);
        layout_main_window(editor);
    }
    if (changes.visible) editor.platform.window.invalidate_all();
}

// Applies every page shown so far and saves, when "Apply" says that
// something is unapplied.
void apply_options(HWND dialog, OptionsDialog& options) {
    HWND apply = GetDlgItem(dialog, options_id::apply);
    // OK comes through here too, so closing an unchanged dialog with it neither touches the
    // registry nor writes the settings file.
    if (!IsWindowEnabled(apply)) return;
    if (HWND page = GetDlgItem(dialog, options_id::general_page)) apply_general_page(dialog, page, options);
    if (HWND page = GetDlgItem(dialog, options_id::editor_page)) {
        apply_tab_size(options.editor, GetDlgItemInt(page, options_id::tab_size, nullptr, FALSE));
    }
    if (HWND page = GetDlgItem(dialog, options_id::font_page)) apply_font_page(page, options);
    save_settings(options.editor.platform, options.editor.settings, options.editor.histories);
    // A disabled button cannot keep the focus; the keyboard would be lost.
    if (GetFocus() == apply)
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
    EnableWindow(apply, FALSE);
}

void on_init(HWND dialog, const DialogHost& host) {
    const DpiScale scale = dialog_scale(host, dialog);
    place_dialog(host, dialog, scale(420), scale(360));
    SetWindowTextW(dialog, L"Options");
    create_buttons(host, dialog, scale);
    create_tree(host, dialog, scale);
    // The tree has General selected by now, so this shows page 0. If the selection's own
    // notification has already created that page, it is merely shown again.
    show_options_page(dialog);
}

bool on_command(HWND dialog, OptionsDialog& options, int id) {
    switch (id) {
        case IDOK:
            apply_options(dialog, options);
            EndDialog(dialog, IDOK);
            return true;
        case options_id::apply: apply_options(dialog, options); return true;
        // Drops only what is still pending in the controls; what an earlier Apply stored remains.
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return true;
        default: return false;
    }
}

INT_PTR options_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

INT_PTR CALLBACK options_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return guard_message(INT_PTR{FALSE}, [&] { return options_dialog_messages(window, message, wparam, lparam); });
}

INT_PTR options_dialog_messages(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        remember_state(dialog, lparam);
        on_init(dialog, state_of<OptionsDialog>(dialog)->host);
        return TRUE;  // the dialog manager focuses the first tab stop
    }
    OptionsDialog* options = state_of<OptionsDialog>(dialog);
    if (options == nullptr) return FALSE;
    if (message == WM_COMMAND) return on_command(dialog, *options, LOWORD(wparam));
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->idFrom == options_id::tree &&
            (header->code == TVN_SELCHANGEDW || header->code == TVN_SELCHANGEDA)) {
            show_options_page(dialog);
        }
    }
    return FALSE;
}

}  // namespace

void show_options_dialog(const DialogHost& host, Editor& editor, FontAtlas& atlas) {
    // The dialog works through a pointer to `options`, which in turn refers to these locals. They
    // must therefore live until the modal call returns.
    Win32ClassesRegistry registry;
    ShellIntegration shell(registry, executable_path());
    OptionsDialog options{host, editor, atlas, shell};
    run_modal_dialog(host, options_dialog_proc, &options);
}

}  // namespace lumaret::win32
