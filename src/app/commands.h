// The main window's commands: menu items, shortcuts and context-menu entries
// all arrive as one of these identifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/action_code.h"
#include "platform/types.h"

namespace lumaret {

class Editor;

namespace command {
inline constexpr std::uint16_t new_file = 1000, open = 1001, save = 1002, save_direct = 1003, save_as = 1004,
                               exit = 1005, undo = 1006, redo = 1007, cut = 1008, copy = 1009, paste = 1010,
                               cycle_clipboard_ring = 1011, delete_forward = 1012, delete_line = 1013,
                               select_all = 1014, find = 1015, replace = 1016, find_previous = 1017, find_next = 1018,
                               go_to_line = 1019, make_uppercase = 1020, make_lowercase = 1021,
                               increment_integer = 1022, decrement_integer = 1023, view_white_space = 1024,
                               increase_indent = 1025, decrease_indent = 1026, edit_hex = 1027, edit_utf8 = 1028,
                               edit_utf16 = 1029, record_macro = 1030, play_macro = 1031, options = 1032, about = 1033;
// The edit window's keys, which no menu item shows. From left to
// shift_view_bottom they run in the order of their actions.
inline constexpr std::uint16_t tab = 1050, shift_tab = 1051, left = 1052, shift_left = 1053, word_left = 1054,
                               shift_word_left = 1055, right = 1056, shift_right = 1057, word_right = 1058,
                               shift_word_right = 1059, up = 1060, shift_up = 1061, scroll_up = 1062, down = 1063,
                               shift_down = 1064, scroll_down = 1065, page_up = 1066, shift_page_up = 1067,
                               view_top = 1068, shift_view_top = 1069, page_down = 1070, shift_page_down = 1071,
                               view_bottom = 1072, shift_view_bottom = 1073, line_end = 1074, shift_line_end = 1075,
                               document_end = 1076, shift_document_end = 1077, line_start = 1078,
                               shift_line_start = 1079, document_start = 1080, shift_document_start = 1081,
                               backspace = 1082, delete_word_left = 1083, new_line = 1084, open_line_above = 1085,
                               open_line_below = 1086, toggle_insert_mode = 1087, insert_time_and_date = 1088;
}  // namespace command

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
};

inline constexpr int menu_count = 4;
// The menu bar's title of popup `index`, with its "&" mnemonic.
const char16_t* menu_title(int index);

// The items of menu-bar popup `index` (0 File, 1 Edit, 2 Tools, 3 Help) in
// the given state, or as they are right now.
std::vector<MenuEntry> menu_entries(const MenuState& state, int index);
std::vector<MenuEntry> menu_entries(const Editor& editor, int index, bool clipboard_offers_text);

}  // namespace lumaret
