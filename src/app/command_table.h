// Every command of the program, one row each: the menu command, the action
// the executor runs for it, its keys, its menu text or what the key table
// says of it, and its handler. The menus, the shortcut table, the
// executor's dispatch and the key table of the README are read from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/action_code.h"

namespace lumaret {

class Editor;

// The main window's commands: menu items, shortcuts and context-menu entries
// all arrive as one of these identifiers.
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
// Commands added since, from 1100 on.
inline constexpr std::uint16_t zoom_in = 1100, zoom_out = 1101, reset_zoom = 1102, export_png = 1103,
                               block_left = 1104, block_right = 1105, block_up = 1106, block_down = 1107,
                               block_line_start = 1108, block_line_end = 1109, block_page_up = 1110,
                               block_page_down = 1111;
// Commands beyond the menus of old: following a growing file, and the nine
// items of the recent files, the newest first.
inline constexpr std::uint16_t follow_end_of_file = 1120, recent_file_first = 1121;
inline constexpr std::uint16_t recent_file_count = 9;
}  // namespace command
namespace modifier {
inline constexpr std::uint8_t shift = 1;
inline constexpr std::uint8_t ctrl = 2;
inline constexpr std::uint8_t alt = 4;
}  // namespace modifier

// A key press: a Windows virtual-key code and the modifiers that must be held,
// exactly; code 0 is no key. `row` is its place in the shortcut table.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t modifiers = 0;
    std::uint8_t row = 0;
};

// Where a command's keys work.
enum class KeyScope : std::uint8_t {
    edit,    // only while the edit window has the focus
    global,  // anywhere in the main window
};

// How a command runs when its menu item or key is chosen.
enum class Runs : std::uint8_t {
    action,         // the executor runs the row's action by itself
    shell,          // the main window does: it opens a dialog or a window, or asks first
    not_a_command,  // no menu item or key sends it: a dialog, the find window or typing does
};

// One call of the executor: the payload of the action, and what it returns.
struct ActionCall {
    Editor& editor;
    ActionCode action;
    const std::uint8_t* data;
    std::int32_t length;
    std::int32_t result = 0;  // 1 when a save or an export wrote the file
};
using ActionHandler = void (*)(ActionCall& call);

struct CommandRow {
    std::uint16_t command;             // 0 for an action only a dialog, the find window or typing sends
    std::optional<ActionCode> action;  // what the executor runs for it, if anything
    Runs runs;
    KeyScope scope;
    Key keys[2];                  // the first key, then another for the same command; in key-table order
    const char16_t* menu_text;    // with its "&" mnemonic and shortcut label; null with no menu item
    const char* key_description;  // what the key table says of a key no menu item names
    ActionHandler handler;        // null when the row has no action
};

// The rows: first the commands of the edit window's keys, then those of the
// window's keys, each in the order the key table prints them; then the rest.
std::span<const CommandRow> command_rows();
const CommandRow* find_command_row(std::uint16_t command);
const CommandRow* find_action_row(ActionCode action);

// What decides an item's state in the menu.
enum class MenuShows : std::uint8_t {
    always,
    can_undo,         // enabled with something to undo
    can_redo,         // enabled with something to redo
    clipboard_text,   // enabled while the clipboard offers text
    white_space,      // checked while white space is shown
    following,        // checked while the file's end is followed
    macro_playable,   // enabled with a recorded macro, while not recording
    macro_recording,  // its second text while recording
};

// One place of a menu: a command's item, a separator, the Advanced submenu
// or the recent files (a separator and their items, or nothing when there
// are none).
struct MenuSlot {
    enum class Kind : std::uint8_t { item, separator, submenu, recent_files };
    Kind kind = Kind::item;
    std::uint16_t command = 0;
    MenuShows shows = MenuShows::always;
};

inline constexpr int menu_count = 4;
// The menu bar's title of popup `index`, with its "&" mnemonic.
const char16_t* menu_title(int index);
// The places of popup `index` (0 File, 1 Edit, 2 Tools, 3 Help) top to
// bottom; the Advanced submenu's with index `advanced_menu`.
inline constexpr int advanced_menu = menu_count;
std::span<const MenuSlot> menu_slots(int index);
const char16_t* advanced_menu_title();
// The record item's text while a macro is being recorded.
const char16_t* stop_recording_text();

}  // namespace lumaret
