/*
 * Turns the core's menu entries into native menu items, recursing into submenus, and refills a
 * popup of the menu bar from the editor's present state. A submenu is filled while a local handle
 * still owns it, then handed to its parent menu. A refill first looks for the popup among the
 * bar's direct submenus, then empties it and appends the entries anew, so no grey or check mark
 * carries over from one opening to the next.
 */
#include "app/win32/menus.h"

#include <utility>

#include "platform/win32/wide.h"

namespace lumaret::win32 {

void append_popup(HMENU menu, Menu popup, const wchar_t* text) {
    if (AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.get()), text)) popup.release();
}

void append_menu_entries(HMENU menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator: AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); break;
            case MenuEntry::Kind::submenu: {
                Menu submenu(CreatePopupMenu());
                append_menu_entries(submenu.get(), entry.children);
                append_popup(menu, std::move(submenu), wide_ptr(entry.text));
                break;
            }
            case MenuEntry::Kind::item: {
                UINT flags = MF_STRING;
                if (!entry.enabled) flags |= MF_GRAYED | MF_DISABLED;
                if (entry.checked) flags |= MF_CHECKED;
                AppendMenuW(menu, flags, entry.command, wide_ptr(entry.text));
                break;
            }
        }
    }
}

void build_menu_popup(HWND main_window, HMENU popup, int index, const Editor& editor, bool clipboard_offers_text) {
    HMENU bar = GetMenu(main_window);
    bool ours = false;
    // A nested popup's index can equal that of a popup on the bar, so the handle decides and not
    // the index.
    for (int i = 0, count = GetMenuItemCount(bar); i < count; ++i) ours = ours || GetSubMenu(bar, i) == popup;
    if (!ours) return;
    // Deleting the items also destroys the previous Advanced submenu.
    while (GetMenuItemCount(popup) > 0) DeleteMenu(popup, 0, MF_BYPOSITION);
    append_menu_entries(popup, menu_entries(editor, index, clipboard_offers_text));
}

}  // namespace lumaret::win32
