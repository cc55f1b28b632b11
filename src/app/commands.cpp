/*
 * Turns the command table's fixed slots into the entries a menu shows, and tells which action a
 * command runs without the shell. The editor's present state is first boiled down to a MenuState;
 * the popup's slots are then walked in order, and each adds an item, a separator, the submenu with
 * its children, or the run of recent files. Nothing is kept between calls, so the entries are a
 * snapshot that goes stale when the state changes.
 */
#include "app/commands.h"

#include "app/editor.h"
#include "app/recent_files.h"

namespace lumaret {
namespace {

MenuEntry item(const MenuSlot& slot, const MenuState& state) {
    const CommandRow* row = find_command_row(slot.command);
    MenuEntry entry{MenuEntry::Kind::item, slot.command, row && row->menu_text ? row->menu_text : u"", true, false, {}};
    switch (slot.shows) {
        case MenuShows::always: break;
        case MenuShows::can_undo: entry.enabled = state.can_undo; break;
        case MenuShows::can_redo: entry.enabled = state.can_redo; break;
        case MenuShows::clipboard_text: entry.enabled = state.clipboard_offers_text; break;
        case MenuShows::white_space: entry.checked = state.view_white_space; break;
        case MenuShows::following: entry.checked = state.following; break;
        case MenuShows::macro_playable: entry.enabled = state.macro_recorded && !state.macro_recording; break;
        case MenuShows::macro_recording:
            if (state.macro_recording) entry.text = stop_recording_text();
            break;
    }
    return entry;
}

void add_recent_entries(std::vector<MenuEntry>& entries, const std::vector<WideString>& recent) {
    if (recent.empty()) return;
    entries.push_back({MenuEntry::Kind::separator, 0, u"", true, false, {}});
    // Item i gets the identifier recent_file_first + i, so the third file is 1123; stopping at
    // recent_file_count keeps the identifiers within 1121 to 1129, however long the list is.
    for (std::size_t i = 0; i < recent.size() && i < command::recent_file_count; ++i) {
        const auto id = static_cast<std::uint16_t>(command::recent_file_first + i);
        entries.push_back({MenuEntry::Kind::item, id, recent_menu_text(i, recent[i]), true, false, {}});
    }
}

std::vector<MenuEntry> entries_of(std::span<const MenuSlot> slots, const MenuState& state) {
    std::vector<MenuEntry> entries;
    for (const MenuSlot& slot : slots) {
        switch (slot.kind) {
            case MenuSlot::Kind::item: entries.push_back(item(slot, state)); break;
            case MenuSlot::Kind::separator:
                entries.push_back({MenuEntry::Kind::separator, 0, u"", true, false, {}});
                break;
            case MenuSlot::Kind::submenu:
                // A submenu slot always opens the Advanced slots, so those must hold no submenu
                // slot themselves: the recursion would not end.
                entries.push_back({MenuEntry::Kind::submenu, 0, advanced_menu_title(), true, false,
                                   entries_of(menu_slots(advanced_menu), state)});
                break;
            case MenuSlot::Kind::recent_files: add_recent_entries(entries, state.recent_files); break;
        }
    }
    return entries;
}

}  // namespace

std::optional<ActionCode> action_of_command(std::uint16_t id) {
    const CommandRow* row = find_command_row(id);
    // A row may name an action and still need the shell to ask first, so `runs` decides here, not
    // the presence of an action.
    if (row == nullptr || row->runs != Runs::action) return std::nullopt;
    return row->action;
}

std::vector<MenuEntry> menu_entries(const MenuState& state, int index) {
    // advanced_menu equals menu_count, so this also turns away the submenu's index; its entries
    // come only as children.
    if (index < 0 || index >= menu_count) return {};
    return entries_of(menu_slots(index), state);
}

std::vector<MenuEntry> menu_entries(const Editor& editor, int index, bool clipboard_offers_text) {
    // The values meet MenuState's fields by position, and swapped flags would still compile: keep
    // this order in step with the struct.
    const MenuState state{!editor.document.history().undo_list.empty(),
                          !editor.document.history().redo_list.empty(),
                          clipboard_offers_text,
                          editor.settings.view_white_space != 0,
                          !editor.macro.steps.empty(),
                          editor.flags.macro_recording,
                          editor.settings.follow != 0,
                          editor.settings.recent_files};
    return menu_entries(state, index);
}

}  // namespace lumaret
