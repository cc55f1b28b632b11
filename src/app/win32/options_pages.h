// The pages of the Options dialog: each a borderless child dialog over a tab
// control of its own, its controls, and what they do before anything is
// applied (enabling "Apply", the colour chooser, the font bitmap browser).
#pragma once

#include <windows.h>

#include "app/win32/options_dialog.h"
#include "dialogs/win32/modal_dialog.h"

namespace lumaret {
class Editor;
class ShellIntegration;
}  // namespace lumaret

namespace lumaret::win32 {

class FontAtlas;

// What the dialog and its pages work with.
struct OptionsDialog {
    const DialogHost& host;
    Editor& editor;
    FontAtlas& atlas;
    ShellIntegration& shell;
};

struct OptionsPage {
    const wchar_t* name;
    int tab_id;
    int page_id;
};
// Indexed by the item data of the tree's items.
inline constexpr OptionsPage options_pages[] = {
    {L"General", options_id::general_tab, options_id::general_page},
    {L"Editor", options_id::editor_tab, options_id::editor_page},
    {L"Font", options_id::font_tab, options_id::font_page},
};

// Creates the page of row `index` with its tab control and fills it with its
// controls, reading the registry or the settings now; both start hidden.
HWND add_options_page(HWND dialog, int index);

// The colour a colour button holds, red in the low byte.
COLORREF button_colour(HWND page, int id);

}  // namespace lumaret::win32
