/*
 * Translates command ids into editor actions and describes the menus as plain data. For a menu,
 * the editor's current state is first condensed into a MenuState, and the entries are then built
 * from that and the menu's index alone. Entries carry the same command ids that action_of_command
 * takes, but some of those ids have no action listed there. Nothing is cached, so enabled and
 * checked marks are only as fresh as the last call.
 */
#include "app/commands.h"

#include "app/editor.h"

namespace lumaret {
namespace {

MenuEntry item(std::uint16_t id, const char16_t* text, bool enabled = true, bool checked = false) {
    return {MenuEntry::Kind::item, id, text, enabled, checked, {}};
}
MenuEntry separator() { return {MenuEntry::Kind::separator, 0, u"", true, false, {}}; }

}  // namespace

// Ids named in the switch are looked up one by one, a contiguous run is converted by arithmetic,
// and other ids give nullopt. The menus also use ids with no case here, such as command::open and
// command::find, so a caller must be ready for an empty answer.
std::optional<ActionCode> action_of_command(std::uint16_t id) {
    using enum ActionCode;
    // With the enumerators brought in by using enum, a bare name such as undo is the ActionCode,
    // while the id always needs its command:: prefix.
    switch (id) {
        case command::new_file: return new_document;
        case command::undo: return undo;
        case command::redo: return redo;
        case command::cut: return cut;
        case command::copy: return copy;
        case command::paste: return paste;
        case command::cycle_clipboard_ring: return cycle_clipboard_ring;
        case command::delete_forward: return delete_forward;
        case command::delete_line: return delete_line;
        case command::select_all: return select_all;
        case command::find_previous: return find_previous;
        case command::find_next: return find_next;
        case command::make_uppercase: return make_uppercase;
        case command::make_lowercase: return make_lowercase;
        case command::increment_integer: return increment_integer;
        case command::decrement_integer: return decrement_integer;
        case command::view_white_space: return toggle_white_space;
        case command::increase_indent: return increase_indent;
        case command::decrease_indent: return decrease_indent;
        case command::tab: return tab;
        case command::shift_tab: return shift_tab;
        case command::line_end: return line_end;
        case command::shift_line_end: return shift_line_end;
        case command::document_end: return document_end;
        case command::shift_document_end: return shift_document_end;
        case command::line_start: return line_start;
        case command::shift_line_start: return shift_line_start;
        case command::document_start: return document_start;
        case command::shift_document_start: return shift_document_start;
        case command::backspace: return backspace;
        case command::delete_word_left: return delete_word_left;
        case command::new_line: return new_line;
        case command::open_line_above: return open_line_above;
        case command::open_line_below: return open_line_below;
        case command::toggle_insert_mode: return toggle_insert_mode;
        case command::insert_time_and_date: return insert_time_and_date;
        default: break;
    }
    // The arrow and page keys map in order onto the moves from Left to Shift+caret to bottom of view.
    if (id >= command::left && id <= command::shift_view_bottom) {
        // The offset from the first id is added to the first action, so the id command::left + 3
        // gives the action three after left. Both lists must therefore keep the same order without
        // gaps: a value inserted in only one of them would silently shift every later key to the
        // wrong action.
        return static_cast<ActionCode>(static_cast<std::int32_t>(left) + (id - command::left));
    }
    return std::nullopt;
}

// The position of a title must agree with the case numbers in menu_entries, where 1 builds the
// Edit entries. An index outside the range gives an empty string, not a null pointer.
const char16_t* menu_title(int index) {
    static constexpr const char16_t* titles[menu_count] = {u"&File", u"&Edit", u"&Tools", u"&Help"};
    return index >= 0 && index < menu_count ? titles[index] : u"";
}

std::vector<MenuEntry> menu_entries(const MenuState& state, int index) {
    switch (index) {
        case 0:
            return {item(command::new_file, u"&New\tCtrl+N"),
                    item(command::open, u"&Open...\tCtrl+O"),
                    item(command::save, u"&Save\tCtrl+S"),
                    item(command::save_direct, u"Save Direct"),
                    item(command::save_as, u"Save &As..."),
                    separator(),
                    item(command::exit, u"E&xit")};
        case 1: {
            // The submenu has id 0 because it opens a list and is no command itself. Its children
            // must be filled in before the return below, which copies the whole entry into the
            // result.
            MenuEntry advanced{MenuEntry::Kind::submenu, 0, u"&Advanced", true, false, {}};
            advanced.children = {
                item(command::make_lowercase, u"Make Lowercase\tCtrl+U"),
                item(command::make_uppercase, u"Make Uppercase\tCtrl+Shift+U"),
                item(command::increment_integer, u"Increment Integer\tCtrl+I"),
                item(command::decrement_integer, u"Decrement Integer\tCtrl+Shift+I"),
                item(command::view_white_space, u"View White Space", true, state.view_white_space),
                item(command::increase_indent, u"Increase Line Indent"),
                item(command::decrease_indent, u"Decrease Line Indent"),
                item(command::edit_hex, u"Edit &Hex..."),
                item(command::edit_utf8, u"Edit &UTF-8..."),
                item(command::edit_utf16, u"&Edit UTF-16..."),
            };
            // Only Undo, Redo and Paste depend on the state here; Cut, Copy and Delete stay
            // enabled even without a selection.
            return {item(command::undo, u"&Undo\tCtrl+Z", state.can_undo),
                    item(command::redo, u"&Redo\tCtrl+Shift+Z", state.can_redo),
                    separator(),
                    item(command::cut, u"Cu&t\tCtrl+X"),
                    item(command::copy, u"&Copy\tCtrl+C"),
                    item(command::paste, u"&Paste\tCtrl+V", state.clipboard_offers_text),
                    item(command::cycle_clipboard_ring, u"C&ycle Clipboard Ring\tCtrl+Shift+Ins"),
                    item(command::delete_forward, u"&Delete\tDel"),
                    item(command::delete_line, u"&Delete Line\tCtrl+Y"),
                    separator(),
                    item(command::select_all, u"Select &All\tCtrl+A"),
                    separator(),
                    item(command::find, u"&Find\tCtrl+F"),
                    item(command::find_next, u"Find &Next\tF3"),
                    item(command::replace, u"&Replace\tCtrl+H"),
                    item(command::go_to_line, u"&Goto\tCtrl+G"),
                    separator(),
                    advanced};
        }
        case 2:
            // Play needs recorded steps and is also disabled while a recording runs. The record
            // entry keeps one id under both labels, so the handler has to tell start from stop by
            // the state.
            return {
                item(command::play_macro, u"Play Macro\tCtrl+Shift+P", state.macro_recorded && !state.macro_recording),
                item(command::record_macro,
                     state.macro_recording ? u"&Stop Recording Macro\tCtrl+Shift+R" : u"&Record Macro\tCtrl+Shift+R"),
                separator(), item(command::options, u"&Options...")};
        case 3: return {item(command::about, u"&About\tCtrl+F1")};
        // An unknown index gives an empty menu, in line with the empty title from menu_title.
        default: return {};
    }
}

std::vector<MenuEntry> menu_entries(const Editor& editor, int index, bool clipboard_offers_text) {
    // The values are matched to the fields by position and all are truth values, so swapping two
    // of them would still compile and enable the wrong entries.
    const MenuState state{!editor.document.history().undo_list.empty(),
                          !editor.document.history().redo_list.empty(),
                          clipboard_offers_text,
                          editor.settings.view_white_space != 0,
                          !editor.macro.steps.empty(),
                          editor.flags.macro_recording};
    return menu_entries(state, index);
}

}  // namespace lumaret
