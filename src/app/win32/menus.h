// Menus built from the core's entries each time they open.
#pragma once

#include <windows.h>

#include <vector>

#include "app/commands.h"
#include "platform/win32/handles.h"

namespace lumaret::win32 {

// Appends `popup` under `text`; the menu then owns it, and when the append
// fails the popup is destroyed here.
void append_popup(HMENU menu, Menu popup, const wchar_t* text);
// Appends entries to a menu; submenus are created fresh.
void append_menu_entries(HMENU menu, const std::vector<MenuEntry>& entries);
// Refills popup `index` of the menu bar; other popups (a submenu) are left alone.
void build_menu_popup(HWND main_window, HMENU popup, int index, const Editor& editor, bool clipboard_offers_text);

}  // namespace lumaret::win32
