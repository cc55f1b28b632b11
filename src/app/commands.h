// The menus as the main window builds them, and the action a command
// performs by itself, both read from the command table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/command_table.h"
#include "platform/types.h"

namespace lumaret {

class Editor;

// The action a command performs by itself, with no payload; nothing for the
// commands that open a dialog or need a decision of the shell.
std::optional<ActionCode> action_of_command(std::uint16_t command);

struct MenuEntry {
    enum class Kind { item, separator, submenu };
    Kind kind = Kind::item;
    std::uint16_t command = 0;
    WideString text;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuEntry> children;  // a submenu's items
};

// What the menus show of the editor: which items are enabled or checked and
// which text the macro item has.
struct MenuState {
    bool can_undo = false;
    bool can_redo = false;
    bool clipboard_offers_text = false;
    bool view_white_space = false;
    bool macro_recorded = false;
    bool macro_recording = false;
    bool following = false;                  // Follow End of File is on
    std::vector<WideString> recent_files{};  // newest first
};

// The items of menu-bar popup `index` (0 File, 1 Edit, 2 Tools, 3 Help) in
// the given state, or as they are right now.
std::vector<MenuEntry> menu_entries(const MenuState& state, int index);
std::vector<MenuEntry> menu_entries(const Editor& editor, int index, bool clipboard_offers_text);

}  // namespace lumaret
