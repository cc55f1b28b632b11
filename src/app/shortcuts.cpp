/*
 * Maps a key press to the command it stands for by a linear search of one constant table. Each row
 * ties a command to a key, a scope and an exact set of modifiers, and find_shortcut runs scan once
 * per scope: the edit rows when the edit window has the focus, then the global rows. The same
 * table is handed out through shortcut_table, so a listing of the keys and the lookup cannot drift
 * apart.
 */
#include "app/shortcuts.h"

#include <array>

#include "app/commands.h"

namespace lumaret {
namespace {

using namespace modifier;
// A press without modifiers, not a wildcard: a row with none stops matching as soon as Shift, Ctrl
// or Alt is held.
constexpr std::uint8_t none = 0;
// The two scopes are the values of edit_only, which scan compares for equality, so a global row is
// not found by the edit pass.
constexpr std::uint8_t edit = 1;
constexpr std::uint8_t global = 0;

// Windows virtual-key codes, spelled out since no Windows header is included here. Letter rows
// need no constant: the code of a letter key equals its ASCII capital, so 'Z' is 0x5A, and a
// lowercase letter in a row would name another key.
constexpr std::uint8_t vk_back = 0x08, vk_tab = 0x09, vk_return = 0x0D, vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23,
                       vk_home = 0x24, vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28, vk_insert = 0x2D,
                       vk_delete = 0x2E, vk_f1 = 0x70, vk_f3 = 0x72, vk_f5 = 0x74;

// One shortcut a row, in the order the key table prints them.
// clang-format off
constexpr std::array<ShortcutEntry, 69> table{{
    {command::tab, vk_tab, edit, none},
    {command::shift_tab, vk_tab, edit, shift},
    {command::left, vk_left, edit, none},
    {command::shift_left, vk_left, edit, shift},
    {command::word_left, vk_left, edit, ctrl},
    {command::shift_word_left, vk_left, edit, ctrl | shift},
    {command::right, vk_right, edit, none},
    {command::shift_right, vk_right, edit, shift},
    {command::word_right, vk_right, edit, ctrl},
    {command::shift_word_right, vk_right, edit, ctrl | shift},
    {command::up, vk_up, edit, none},
    {command::shift_up, vk_up, edit, shift},
    {command::scroll_up, vk_up, edit, ctrl},
    {command::down, vk_down, edit, none},
    {command::shift_down, vk_down, edit, shift},
    {command::scroll_down, vk_down, edit, ctrl},
    {command::page_up, vk_prior, edit, none},
    {command::shift_page_up, vk_prior, edit, shift},
    {command::view_top, vk_prior, edit, ctrl},
    {command::shift_view_top, vk_prior, edit, ctrl | shift},
    {command::page_down, vk_next, edit, none},
    {command::shift_page_down, vk_next, edit, shift},
    {command::view_bottom, vk_next, edit, ctrl},
    {command::shift_view_bottom, vk_next, edit, ctrl | shift},
    {command::line_end, vk_end, edit, none},
    {command::shift_line_end, vk_end, edit, shift},
    {command::document_end, vk_end, edit, ctrl},
    {command::shift_document_end, vk_end, edit, ctrl | shift},
    {command::line_start, vk_home, edit, none},
    {command::shift_line_start, vk_home, edit, shift},
    {command::document_start, vk_home, edit, ctrl},
    {command::shift_document_start, vk_home, edit, ctrl | shift},
    {command::select_all, 'A', edit, ctrl},
    {command::copy, 'C', edit, ctrl},
    {command::go_to_line, 'G', edit, ctrl},
    {command::increment_integer, 'I', edit, ctrl},
    {command::decrement_integer, 'I', edit, ctrl | shift},
    {command::make_lowercase, 'U', edit, ctrl},
    {command::make_uppercase, 'U', edit, ctrl | shift},
    {command::paste, 'V', edit, ctrl},
    {command::cut, 'X', edit, ctrl},
    {command::delete_line, 'Y', edit, ctrl},
    {command::undo, 'Z', edit, ctrl},
    {command::redo, 'Z', edit, ctrl | shift},
    {command::backspace, vk_back, edit, none},
    {command::backspace, vk_back, edit, shift},
    {command::undo, vk_back, edit, alt},
    {command::delete_word_left, vk_back, edit, ctrl},
    {command::new_line, vk_return, edit, none},
    {command::new_line, vk_return, edit, shift},
    {command::open_line_above, vk_return, edit, ctrl},
    {command::open_line_below, vk_return, edit, ctrl | shift},
    {command::delete_forward, vk_delete, edit, none},
    {command::cut, vk_delete, edit, shift},
    {command::toggle_insert_mode, vk_insert, edit, none},
    {command::paste, vk_insert, edit, shift},
    {command::copy, vk_insert, edit, ctrl},
    {command::cycle_clipboard_ring, vk_insert, edit, ctrl | shift},
    {command::insert_time_and_date, vk_f5, edit, none},
    {command::find, 'F', global, ctrl},
    {command::replace, 'H', global, ctrl},
    {command::new_file, 'N', global, ctrl},
    {command::open, 'O', global, ctrl},
    {command::record_macro, 'R', global, ctrl | shift},
    {command::play_macro, 'P', global, ctrl | shift},
    {command::about, vk_f1, global, ctrl},
    {command::save, 'S', global, ctrl},
    {command::find_next, vk_f3, global, none},
    {command::find_previous, vk_f3, global, shift},
}};
// clang-format on

std::optional<std::uint16_t> scan(std::uint8_t key, std::uint8_t modifiers, std::uint8_t scope) {
    // The first match wins, so a second row with the same key, scope and modifiers would never be
    // reached. Ctrl+Shift+Z comes in as 'Z' with 2 | 1 = 3 and passes the undo row, which wants 2,
    // before it stops at redo.
    for (const ShortcutEntry& row : table) {
        if (row.edit_only == scope && row.key == key && row.modifiers == modifiers) return row.command;
    }
    return std::nullopt;
}

}  // namespace

// The view points at a constant with static storage, so it stays valid for the whole run.
std::span<const ShortcutEntry> shortcut_table() { return table; }

std::optional<std::uint16_t> find_shortcut(std::uint8_t key, std::uint8_t modifiers, bool edit_has_focus) {
    if (edit_has_focus) {
        // Ctrl+S in the edit window finds no edit row and falls through to the global pass, which
        // gives save. Ctrl+Z without the edit focus gives nothing, since this pass is skipped.
        if (const auto command = scan(key, modifiers, edit)) return command;
    }
    return scan(key, modifiers, global);
}

}  // namespace lumaret
