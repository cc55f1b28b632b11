/*
 * Holds one constant table that ties each command and action to its keys, its menu or help text
 * and the function that carries it out, and the menus' layouts, which refer to commands by number.
 * A key or menu choice leads to a row through its command number, and an action through an index
 * built at compile time from the same table. A row's handler gets an ActionCall, reads the editor
 * and any payload bytes from it and may leave a result there. Rows without an action have no
 * handler either, so whoever looks one up must test for that before calling.
 */
#include "app/command_table.h"

#include <array>

#include "app/action_helpers.h"
#include "app/document_session.h"
#include "app/editor.h"
#include "app/file_follow.h"
#include "app/file_saving.h"
#include "editing/block_edits.h"
#include "editing/clipboard.h"
#include "editing/editing_actions.h"
#include "editing/mutation.h"
#include "editing/transforms.h"
#include "editing/undo.h"
#include "editing/word_actions.h"
#include "find/search.h"
#include "view/block_selection.h"
#include "view/selection.h"
#include "view/zoom.h"

namespace lumaret {
namespace {

using A = ActionCode;
using Call = ActionCall;
using namespace modifier;
using enum Runs;
// The scope says which window's keys a row belongs to. Rows with no key at all, the plain menu
// items and the actions sent by dialogs, carry global as well, so the scope alone does not show
// that a row has a shortcut.
constexpr KeyScope edit = KeyScope::edit;
constexpr KeyScope global = KeyScope::global;

// Windows virtual-key codes. Letters and digits need no constant, because their code is the
// character itself: 'A' is 0x41. The numeric pad has codes of its own, which is why each zoom
// command lists two keys. The row numbers given to key() below run from 0 to 82 with no gap or
// repeat, though not in the order of the rows: the column block keys stand among the edit keys but
// hold 75 to 82. A key added later must take a number not yet used.
constexpr std::uint8_t vk_back = 0x08, vk_tab = 0x09, vk_return = 0x0D, vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23,
                       vk_home = 0x24, vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28, vk_insert = 0x2D,
                       vk_delete = 0x2E, vk_numpad0 = 0x60, vk_add = 0x6B, vk_subtract = 0x6D, vk_f1 = 0x70,
                       vk_f3 = 0x72, vk_f5 = 0x74, vk_oem_plus = 0xBB, vk_oem_minus = 0xBD;

// `row` is the key's place in the shortcut table, whose order never changes.
constexpr Key key(std::uint8_t row, std::uint8_t code, std::uint8_t modifiers = 0) { return {code, modifiers, row}; }

// Passes the action code on, so one function serves all the plain caret rows, and a new row of
// this kind needs only its own code. The word moves do not come through here: their rows call
// move_by_word with a direction and a flag that is true when the selection is to be extended.
void move_key(Call& c) { move_caret_key(c.editor, c.action); }
// Serves the eight Alt+Shift rows in the same way: the code in the call, not the handler, tells
// left from right or a line from a page.
void block_key(Call& c) { move_block_key(c.editor, c.action); }
// Gathers the search state that the editor owns, so that the rows need to give only a direction: 1
// for the next match, -1 for the previous one. The call inside has the same name but takes an
// Editor first, so it reaches the search function and not this one again.
void find_command(Call& c, std::int32_t direction) {
    find_command(c.editor, c.editor.search_texts, c.editor.histories, c.editor.find_lists, direction);
}
// The two replace actions differ only in this flag: false for one replacement, true for all of
// them. Both are sent as actions without a command number; the Replace command in the menu is a
// separate row that has no handler.
void replace_command(Call& c, bool all) {
    replace_command(c.editor, c.editor.search_texts, c.editor.histories, c.editor.find_lists, all);
}
// Turns success into the number a caller reads from the call's result, 1 for written and 0 for
// not. The two save rows test the document's path first, and && stops there, so a document without
// a path gives 0 and no save is tried. The actions that bring a path in their payload skip that
// test.
std::int32_t saved(bool wrote) { return wrote ? 1 : 0; }

// clang-format off
constexpr CommandRow rows[] = {
    // The edit window's keys
    {command::tab, A::tab, action, edit, {key(0, vk_tab)}, nullptr, "Insert a TAB; over several lines, indent them",
     [](Call& c) { tab_key(c.editor, false); }},
    {command::shift_tab, A::shift_tab, action, edit, {key(1, vk_tab, shift)}, nullptr,
     "Insert a TAB; over several lines, outdent them", [](Call& c) { tab_key(c.editor, true); }},
    {command::left, A::left, action, edit, {key(2, vk_left)}, nullptr, "Move left", move_key},
    {command::shift_left, A::shift_left, action, edit, {key(3, vk_left, shift)}, nullptr, "Select to the left", move_key},
    {command::word_left, A::word_left, action, edit, {key(4, vk_left, ctrl)}, nullptr, "Move one word left",
     [](Call& c) { move_by_word(c.editor, WordDirection::left, false); }},
    {command::shift_word_left, A::shift_word_left, action, edit, {key(5, vk_left, ctrl | shift)}, nullptr,
     "Select one word left", [](Call& c) { move_by_word(c.editor, WordDirection::left, true); }},
    {command::right, A::right, action, edit, {key(6, vk_right)}, nullptr, "Move right", move_key},
    {command::shift_right, A::shift_right, action, edit, {key(7, vk_right, shift)}, nullptr, "Select to the right", move_key},
    {command::word_right, A::word_right, action, edit, {key(8, vk_right, ctrl)}, nullptr, "Move one word right",
     [](Call& c) { move_by_word(c.editor, WordDirection::right, false); }},
    {command::shift_word_right, A::shift_word_right, action, edit, {key(9, vk_right, ctrl | shift)}, nullptr,
     "Select one word right", [](Call& c) { move_by_word(c.editor, WordDirection::right, true); }},
    {command::up, A::up, action, edit, {key(10, vk_up)}, nullptr, "Move up", move_key},
    {command::shift_up, A::shift_up, action, edit, {key(11, vk_up, shift)}, nullptr, "Select up", move_key},
    {command::scroll_up, A::scroll_up, action, edit, {key(12, vk_up, ctrl)}, nullptr, "Scroll up one line", move_key},
    {command::down, A::down, action, edit, {key(13, vk_down)}, nullptr, "Move down", move_key},
    {command::shift_down, A::shift_down, action, edit, {key(14, vk_down, shift)}, nullptr, "Select down", move_key},
    {command::scroll_down, A::scroll_down, action, edit, {key(15, vk_down, ctrl)}, nullptr, "Scroll down one line", move_key},
    {command::page_up, A::page_up, action, edit, {key(16, vk_prior)}, nullptr, "Move one page up", move_key},
    {command::shift_page_up, A::shift_page_up, action, edit, {key(17, vk_prior, shift)}, nullptr, "Select one page up", move_key},
    {command::view_top, A::view_top, action, edit, {key(18, vk_prior, ctrl)}, nullptr, "Move to the top of the view", move_key},
    {command::shift_view_top, A::shift_view_top, action, edit, {key(19, vk_prior, ctrl | shift)}, nullptr,
     "Select to the top of the view", move_key},
    {command::page_down, A::page_down, action, edit, {key(20, vk_next)}, nullptr, "Move one page down", move_key},
    {command::shift_page_down, A::shift_page_down, action, edit, {key(21, vk_next, shift)}, nullptr, "Select one page down",
     move_key},
    {command::view_bottom, A::view_bottom, action, edit, {key(22, vk_next, ctrl)}, nullptr, "Move to the bottom of the view",
     move_key},
    {command::shift_view_bottom, A::shift_view_bottom, action, edit, {key(23, vk_next, ctrl | shift)}, nullptr,
     "Select to the bottom of the view", move_key},
    {command::line_end, A::line_end, action, edit, {key(24, vk_end)}, nullptr, "Move to the end of the line", move_key},
    {command::shift_line_end, A::shift_line_end, action, edit, {key(25, vk_end, shift)}, nullptr,
     "Select to the end of the line", move_key},
    {command::document_end, A::document_end, action, edit, {key(26, vk_end, ctrl)}, nullptr,
     "Move to the end of the document", move_key},
    {command::shift_document_end, A::shift_document_end, action, edit, {key(27, vk_end, ctrl | shift)}, nullptr,
     "Select to the end of the document", move_key},
    {command::line_start, A::line_start, action, edit, {key(28, vk_home)}, nullptr, "Move to the start of the line", move_key},
    {command::shift_line_start, A::shift_line_start, action, edit, {key(29, vk_home, shift)}, nullptr,
     "Select to the start of the line", move_key},
    {command::document_start, A::document_start, action, edit, {key(30, vk_home, ctrl)}, nullptr,
     "Move to the start of the document", move_key},
    {command::shift_document_start, A::shift_document_start, action, edit, {key(31, vk_home, ctrl | shift)}, nullptr,
     "Select to the start of the document", move_key},
    {command::select_all, A::select_all, action, edit, {key(32, 'A', ctrl)}, u"Select &All\tCtrl+A", nullptr,
     [](Call& c) { select_all(c.editor); }},
    {command::copy, A::copy, action, edit, {key(33, 'C', ctrl), key(56, vk_insert, ctrl)}, u"&Copy\tCtrl+C", nullptr,
     [](Call& c) { copy_to_clipboard(c.editor, c.editor.clip_ring); }},
    {command::go_to_line, A::go_to_line, shell, edit, {key(34, 'G', ctrl)}, u"&Goto\tCtrl+G", nullptr,
     [](Call& c) { go_to_payload_line(c.editor, c.data, c.length); }},
    {command::increment_integer, A::increment_integer, action, edit, {key(35, 'I', ctrl)}, u"Increment Integer\tCtrl+I",
     nullptr, [](Call& c) { step_selected_integer(c.editor, IntegerStep::increment); }},
    {command::decrement_integer, A::decrement_integer, action, edit, {key(36, 'I', ctrl | shift)},
     u"Decrement Integer\tCtrl+Shift+I", nullptr,
     [](Call& c) { step_selected_integer(c.editor, IntegerStep::decrement); }},
    {command::make_lowercase, A::make_lowercase, action, edit, {key(37, 'U', ctrl)}, u"Make Lowercase\tCtrl+U", nullptr,
     [](Call& c) { make_case(c.editor, CaseChange::lower); }},
    {command::make_uppercase, A::make_uppercase, action, edit, {key(38, 'U', ctrl | shift)}, u"Make Uppercase\tCtrl+Shift+U",
     nullptr, [](Call& c) { make_case(c.editor, CaseChange::upper); }},
    {command::paste, A::paste, action, edit, {key(39, 'V', ctrl), key(55, vk_insert, shift)}, u"&Paste\tCtrl+V", nullptr,
     [](Call& c) { paste_from_clipboard(c.editor, false); }},
    {command::cut, A::cut, action, edit, {key(40, 'X', ctrl), key(53, vk_delete, shift)}, u"Cu&t\tCtrl+X", nullptr,
     [](Call& c) { cut(c.editor, c.editor.clip_ring); }},
    {command::delete_line, A::delete_line, action, edit, {key(41, 'Y', ctrl)}, u"&Delete Line\tCtrl+Y", nullptr,
     [](Call& c) { delete_line(c.editor); }},
    {command::undo, A::undo, action, edit, {key(42, 'Z', ctrl), key(46, vk_back, alt)}, u"&Undo\tCtrl+Z", nullptr,
     [](Call& c) {
         // The column block ends before the text changes, so undo runs with no block selected. The
         // call is made without asking has_block first, so it also runs in the common case where
         // there is no block.
         end_block(c.editor);
         undo(c.editor);
     }},
    {command::redo, A::redo, action, edit, {key(43, 'Z', ctrl | shift)}, u"&Redo\tCtrl+Shift+Z", nullptr,
     [](Call& c) {
         // Redo changes the text just as undo does and keeps the same order: first the block ends,
         // then the step is applied.
         end_block(c.editor);
         redo(c.editor);
     }},
    {command::backspace, A::backspace, action, edit, {key(44, vk_back), key(45, vk_back, shift)}, nullptr,
     "Delete left of the caret, or the selection", [](Call& c) { has_block(c.editor) ? delete_in_block(c.editor, true) : backspace(c.editor); }},
    {command::delete_word_left, A::delete_word_left, action, edit, {key(47, vk_back, ctrl)}, nullptr,
     "Delete the word left of the caret", [](Call& c) { delete_word_left(c.editor); }},
    {command::new_line, A::new_line, action, edit, {key(48, vk_return), key(49, vk_return, shift)}, nullptr,
     "Start a new line (CR LF)", [](Call& c) {
         // Enter does not act on every line of a column block, unlike Backspace, Delete and
         // typing, which have block versions of their own. The block is ended first, and the new
         // line then goes in at the caret. The rows that open a line above or below call
         // insert_new_line directly, without this step.
         end_block(c.editor);
         insert_new_line(c.editor, NewLine::at_caret);
     }},
    {command::open_line_above, A::open_line_above, action, edit, {key(50, vk_return, ctrl)}, nullptr, "Open a new line above",
     [](Call& c) { insert_new_line(c.editor, NewLine::above); }},
    {command::open_line_below, A::open_line_below, action, edit, {key(51, vk_return, ctrl | shift)}, nullptr,
     "Open a new line below", [](Call& c) { insert_new_line(c.editor, NewLine::below); }},
    {command::delete_forward, A::delete_forward, action, edit, {key(52, vk_delete)}, u"&Delete\tDel", nullptr,
     [](Call& c) { has_block(c.editor) ? delete_in_block(c.editor, false) : delete_forward(c.editor); }},
    {command::toggle_insert_mode, A::toggle_insert_mode, action, edit, {key(54, vk_insert)}, nullptr,
     "Switch between insert and overwrite",
     [](Call& c) { set_insert_mode(c.editor, c.editor.settings.insert_mode ? 0 : 1); }},
    {command::cycle_clipboard_ring, A::cycle_clipboard_ring, action, edit, {key(57, vk_insert, ctrl | shift)},
     u"C&ycle Clipboard Ring\tCtrl+Shift+Ins", nullptr, [](Call& c) { cycle_clipboard_ring(c.editor, c.editor.clip_ring); }},
    {command::insert_time_and_date, A::insert_time_and_date, action, edit, {key(58, vk_f5)}, nullptr,
     "Insert the time and date", [](Call& c) { insert_time_and_date(c.editor); }},
    {command::block_left, A::block_left, action, edit, {key(75, vk_left, alt | shift)}, nullptr,
     "Select a column block to the left", block_key},
    {command::block_right, A::block_right, action, edit, {key(76, vk_right, alt | shift)}, nullptr,
     "Select a column block to the right", block_key},
    {command::block_up, A::block_up, action, edit, {key(77, vk_up, alt | shift)}, nullptr,
     "Select a column block one line up", block_key},
    {command::block_down, A::block_down, action, edit, {key(78, vk_down, alt | shift)}, nullptr,
     "Select a column block one line down", block_key},
    {command::block_line_start, A::block_line_start, action, edit, {key(79, vk_home, alt | shift)}, nullptr,
     "Select a column block to the start of the line", block_key},
    {command::block_line_end, A::block_line_end, action, edit, {key(80, vk_end, alt | shift)}, nullptr,
     "Select a column block to the end of the line", block_key},
    {command::block_page_up, A::block_page_up, action, edit, {key(81, vk_prior, alt | shift)}, nullptr,
     "Select a column block one page up", block_key},
    {command::block_page_down, A::block_page_down, action, edit, {key(82, vk_next, alt | shift)}, nullptr,
     "Select a column block one page down", block_key},

    // The main window's keys
    {command::find, std::nullopt, shell, global, {key(59, 'F', ctrl)}, u"&Find\tCtrl+F", nullptr, nullptr},
    {command::replace, std::nullopt, shell, global, {key(60, 'H', ctrl)}, u"&Replace\tCtrl+H", nullptr, nullptr},
    {command::new_file, A::new_document, action, global, {key(61, 'N', ctrl)}, u"&New\tCtrl+N", nullptr,
     [](Call& c) { new_document(c.editor, true); }},
    {command::open, std::nullopt, shell, global, {key(62, 'O', ctrl)}, u"&Open...\tCtrl+O", nullptr, nullptr},
    {command::record_macro, std::nullopt, shell, global, {key(63, 'R', ctrl | shift)}, u"&Record Macro\tCtrl+Shift+R", nullptr,
     nullptr},
    {command::play_macro, std::nullopt, shell, global, {key(64, 'P', ctrl | shift)}, u"Play Macro\tCtrl+Shift+P", nullptr,
     nullptr},
    {command::about, std::nullopt, shell, global, {key(65, vk_f1, ctrl)}, u"&About\tCtrl+F1", nullptr, nullptr},
    {command::save, A::save, shell, global, {key(66, 'S', ctrl)}, u"&Save\tCtrl+S", nullptr,
     [](Call& c) { c.result = saved(c.editor.document.file_path() && save_file(c.editor)); }},
    {command::find_next, A::find_next, action, global, {key(67, vk_f3)}, u"Find &Next\tF3", nullptr,
     [](Call& c) { find_command(c, 1); }},
    {command::find_previous, A::find_previous, action, global, {key(68, vk_f3, shift)}, nullptr, "Find the previous match",
     [](Call& c) { find_command(c, -1); }},
    {command::zoom_in, A::zoom_in, action, global, {key(69, vk_oem_plus, ctrl), key(70, vk_add, ctrl)}, nullptr,
     "Zoom in", [](Call& c) { zoom_in(c.editor); }},
    {command::zoom_out, A::zoom_out, action, global, {key(71, vk_oem_minus, ctrl), key(72, vk_subtract, ctrl)}, nullptr,
     "Zoom out", [](Call& c) { zoom_out(c.editor); }},
    {command::reset_zoom, A::reset_zoom, action, global, {key(73, '0', ctrl), key(74, vk_numpad0, ctrl)}, nullptr,
     "Reset the zoom to 100 %", [](Call& c) { reset_zoom(c.editor); }},

    // Menu items with no key
    {command::save_direct, A::save_direct, shell, global, {}, u"Save Direct", nullptr,
     [](Call& c) { c.result = saved(c.editor.document.file_path() && save_file_direct(c.editor)); }},
    {command::save_as, std::nullopt, shell, global, {}, u"Save &As...", nullptr, nullptr},
    {command::export_png, std::nullopt, shell, global, {}, u"&Export as PNG...", nullptr, nullptr},
    {command::exit, std::nullopt, shell, global, {}, u"E&xit", nullptr, nullptr},
    {command::view_white_space, A::toggle_white_space, action, global, {}, u"View White Space", nullptr,
     [](Call& c) { toggle_white_space(c.editor); }},
    {command::increase_indent, A::increase_indent, action, global, {}, u"Increase Line Indent", nullptr,
     [](Call& c) { change_line_indent(c.editor, false); }},
    {command::decrease_indent, A::decrease_indent, action, global, {}, u"Decrease Line Indent", nullptr,
     [](Call& c) { change_line_indent(c.editor, true); }},
    {command::edit_hex, std::nullopt, shell, global, {}, u"Edit &Hex...", nullptr, nullptr},
    {command::edit_utf8, std::nullopt, shell, global, {}, u"Edit &UTF-8...", nullptr, nullptr},
    {command::edit_utf16, std::nullopt, shell, global, {}, u"&Edit UTF-16...", nullptr, nullptr},
    {command::options, std::nullopt, shell, global, {}, u"&Options...", nullptr, nullptr},
    {command::follow_end_of_file, A::toggle_follow, action, global, {}, u"&Follow End of File", nullptr,
     [](Call& c) { toggle_follow(c.editor); }},

    // Actions that the dialogs, the find window, typing and dropped files send
    {0, A::open_path, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { open_payload_path(c.editor, c.data, c.length); }},
    {0, A::save_as_path, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { c.result = saved(save_as_payload_path(c.editor, c.data, c.length, false)); }},
    {0, A::save_direct_as_path, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { c.result = saved(save_as_payload_path(c.editor, c.data, c.length, true)); }},
    {0, A::export_png_path, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { c.result = saved(export_png_payload_path(c.editor, c.data, c.length)); }},
    {0, A::replace, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { replace_command(c, false); }},
    {0, A::replace_all, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { replace_command(c, true); }},
    {0, A::type_text, not_a_command, global, {}, nullptr, nullptr, [](Call& c) {
         // Typed text goes to the column block when there is one and to the caret otherwise, with
         // the same payload bytes either way. Backspace and Delete choose in the same manner, and
         // there the flag of delete_in_block tells the two keys apart: true for Backspace, false
         // for Delete. An action that inserts a payload without typing, insert_bytes, makes no
         // such choice here.
         has_block(c.editor) ? type_into_block(c.editor, c.data, c.length) : type_text(c.editor, c.data, c.length);
     }},
    {0, A::set_find_text, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_find_text(c.editor, c.editor.search_texts, c.data, c.length); }},
    {0, A::set_replace_text, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_replace_text(c.editor, c.editor.search_texts, c.data, c.length); }},
    {0, A::match_case_on, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_match_case(c.editor, c.editor.search_texts, true); }},
    {0, A::match_case_off, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_match_case(c.editor, c.editor.search_texts, false); }},
    {0, A::whole_word_on, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_match_whole_word(c.editor, c.editor.search_texts, true); }},
    {0, A::whole_word_off, not_a_command, global, {}, nullptr, nullptr,
     [](Call& c) { set_match_whole_word(c.editor, c.editor.search_texts, false); }},
    {0, A::insert_bytes, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { insert_payload(c.editor, c.data, c.length); }},
    {0, A::regex_on, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { set_find_regex(c.editor, true); }},
    {0, A::regex_off, not_a_command, global, {}, nullptr, nullptr, [](Call& c) { set_find_regex(c.editor, false); }},
};

using enum MenuShows;
using Slot = MenuSlot;
// The three slots below set only a kind and name no command, so code that walks a menu must look
// at the kind before it looks up a row.
constexpr Slot separator{Slot::Kind::separator};
// Marks where the submenu hangs, but holds no link to its contents: those come from
// menu_slots(advanced_menu) and its title from advanced_menu_title().
constexpr Slot advanced{Slot::Kind::submenu};
// A single slot stands for the whole list of recent files. The table is constant and holds no file
// names, so whoever builds the menu has to supply the entries at this place.
constexpr Slot recent_files{Slot::Kind::recent_files};

// Slots carry no text of their own; it is found in the command's row. A command listed in a menu
// therefore needs a row with a menu text, and all those listed here have one. Rows such as zoom or
// the previous match have only a help text and appear in no menu. The shortcut after the TAB in a
// menu text is plain text, so changing a key means changing that text by hand too.
constexpr Slot file_menu[] = {
    {.command = command::new_file}, {.command = command::open}, {.command = command::save},
    {.command = command::save_direct}, {.command = command::save_as}, {.command = command::export_png},
    recent_files, separator, {.command = command::exit},
};
// Only undo, redo and paste name a state for the menu to show, whether there is something to undo,
// to redo or to paste. The other commands leave that field at its default. The submenu marker
// stands last, after its own separator.
constexpr Slot edit_menu[] = {
    {.command = command::undo, .shows = can_undo}, {.command = command::redo, .shows = can_redo}, separator,
    {.command = command::cut}, {.command = command::copy}, {.command = command::paste, .shows = clipboard_text},
    {.command = command::cycle_clipboard_ring}, {.command = command::delete_forward}, {.command = command::delete_line},
    separator,
    {.command = command::select_all},
    separator,
    {.command = command::find}, {.command = command::find_next}, {.command = command::replace},
    {.command = command::go_to_line},
    separator,
    advanced,
};
// These entries are reached through the number advanced_menu, not through a place in the menu bar.
// Only the white space entry has a state to show; the three Edit commands for hex, UTF-8 and
// UTF-16 have rows without a handler.
constexpr Slot advanced_submenu[] = {
    {.command = command::make_lowercase}, {.command = command::make_uppercase},
    {.command = command::increment_integer}, {.command = command::decrement_integer},
    {.command = command::view_white_space, .shows = white_space},
    {.command = command::increase_indent}, {.command = command::decrease_indent},
    {.command = command::edit_hex}, {.command = command::edit_utf8}, {.command = command::edit_utf16},
};
// Three of the four commands here depend on a state: whether a macro can be played, whether one is
// being recorded and whether the file's end is followed. The recording entry also has a second
// text, from stop_recording_text(), while its command number stays the same.
constexpr Slot tools_menu[] = {
    {.command = command::play_macro, .shows = macro_playable},
    {.command = command::record_macro, .shows = macro_recording},
    separator,
    {.command = command::follow_end_of_file, .shows = following},
    separator,
    {.command = command::options},
};
// A menu of one entry is still an array, so that menu_slots can return it as a span like the
// others.
constexpr Slot help_menu[] = {{.command = command::about}};
// clang-format on

// The row of every action, by its code.
constexpr std::array<const CommandRow*, action_code_count> rows_by_action = [] {
    // The braces set each entry to null, so an action code without a row stays null, and
    // find_action_row passes that on.
    std::array<const CommandRow*, action_code_count> by_action{};
    for (const CommandRow& row : rows) {
        // Rows without an action, such as Find or Open, are left out. Each action stands in one
        // row only; if a second row named it, the later one would silently win. As the index is
        // built at compile time, a code outside the array stops the build instead of writing past
        // its end.
        if (row.action) by_action[static_cast<std::size_t>(*row.action)] = &row;
    }
    return by_action;
}();

}  // namespace

// The table lasts as long as the program, so the span and pointers to its rows may be kept. It
// also contains the rows that are no commands, with number 0 and no texts, which a list of
// shortcuts or menu items has to pass over.
std::span<const CommandRow> command_rows() { return rows; }

const CommandRow* find_command_row(std::uint16_t command) {
    // Number 0 is shared by all the rows that only dialogs, typing and the like send. Without this
    // test, asking for 0 would give the first of them, open_path.
    if (command == 0) return nullptr;
    // A plain scan in table order, which returns the first row with that number; command numbers
    // must therefore differ from row to row.
    for (const CommandRow& row : rows) {
        if (row.command == command) return &row;
    }
    // An unknown number is an ordinary outcome, so callers must test for null.
    return nullptr;
}

const CommandRow* find_action_row(ActionCode action) {
    // The code is compared as a signed number before it is used as an index, so a negative value
    // or one equal to action_code_count gives null instead of a read outside the array. Null thus
    // has two meanings: a code out of range, or one that no row carries.
    const auto index = static_cast<std::int32_t>(action);
    return index >= 0 && index < action_code_count ? rows_by_action[static_cast<std::size_t>(index)] : nullptr;
}

const char16_t* menu_title(int index) {
    // The order must match the cases of menu_slots: index 2 is Tools in both. The array is static,
    // so the pointer returned stays valid, and an index out of range gives an empty string, never
    // null.
    static constexpr const char16_t* titles[menu_count] = {u"&File", u"&Edit", u"&Tools", u"&Help"};
    return index >= 0 && index < menu_count ? titles[index] : u"";
}

std::span<const MenuSlot> menu_slots(int index) {
    switch (index) {
        case 0: return file_menu;
        case 1: return edit_menu;
        case 2: return tools_menu;
        case 3: return help_menu;
        // The submenu has a number apart from the four menus of the bar, so the same function
        // serves both.
        case advanced_menu: return advanced_submenu;
        // An unknown index gives an empty span, over which a loop simply does nothing.
        default: return {};
    }
}

// The ampersand marks the letter that Windows underlines as the access key.
const char16_t* advanced_menu_title() { return u"&Advanced"; }

// Takes the place of the text in the record_macro row, so its shortcut must match the key given
// there, Ctrl+Shift+R. Neither is derived from the other: a new key needs a change in the row's
// key, in the row's text and here.
const char16_t* stop_recording_text() { return u"&Stop Recording Macro\tCtrl+Shift+R"; }

}  // namespace lumaret
