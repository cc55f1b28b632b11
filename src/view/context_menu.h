// The edit window's context menu: its items and which of them can be chosen
// now. The chosen item goes to the main window as the menu command it names.
#pragma once

#include <array>
#include <cstdint>

namespace lumaret {

struct DocumentView;

struct ContextMenuItem {
    std::int32_t command;  // the main window's menu command; 0 for a separator
    const char16_t* text;  // with "&" before the access key; null for a separator
    bool enabled;
};

// Undo is greyed when there is nothing to undo and Paste when the clipboard
// offers no text; Cut, Copy and Delete stay enabled with nothing selected.
std::array<ContextMenuItem, 8> context_menu_items(const DocumentView& editor);

}  // namespace lumaret
