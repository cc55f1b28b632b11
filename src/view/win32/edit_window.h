// The edit window: the child of the main window that shows the document.
#pragma once

#include <windows.h>

#include "app/editor.h"
#include "view/win32/font_atlas.h"

namespace lumaret::win32 {

inline constexpr wchar_t edit_window_class[] = L"LUMARETEDIT";
inline constexpr UINT_PTR caret_blink_timer = 1;

// What the edit window's procedure works on; passed at creation.
struct EditView {
    Editor& editor;
    FontAtlas& atlas;
};

bool register_edit_window_class(HINSTANCE instance);
HWND create_edit_window(HWND parent, HINSTANCE instance, DWORD extended_style, EditView& view);

}  // namespace lumaret::win32
