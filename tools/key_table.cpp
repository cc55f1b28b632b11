// Prints the key table of the user's README from the program's command table,
// its shortcuts and menus, so the two cannot drift apart. Exits 1, saying why, when a
// menu item shows a shortcut the table does not have, or a key of the table
// has nothing to describe it.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/commands.h"
#include "app/shortcuts.h"

namespace lumaret {
namespace {

// Each UTF-16 unit at or above 0x80 turns into one '?', so the output is pure ASCII and a
// surrogate pair gives two marks. The text must be non-null and end in a zero unit.
std::string narrow(const char16_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// A menu text without its "&" mnemonic marks and shortcut label.
std::string plain(const std::string& text) {
    // The tab ends the copy, so "&Undo\tCtrl+Z" gives "Undo"; shortcut_label takes the other half.
    // Every '&' is dropped, a doubled one included.
    std::string out;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&') out += text[i];
    }
    return out;
}

// Gives what follows the first tab, "Ctrl+Z" for "&Undo\tCtrl+Z", or an empty string when the text
// has no tab.
std::string shortcut_label(const std::string& text) {
    const std::size_t tab = text.find('\t');
    return tab == std::string::npos ? "" : text.substr(tab + 1);
}

// Key names as the menus write them.
std::string key_name(const ShortcutEntry& row) {
    static const std::map<std::uint8_t, std::string> names = {
        {0x08, "Backspace"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"},
        {0x24, "Home"},      {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},   {0x28, "Down"},      {0x2D, "Ins"},
        {0x2E, "Del"},       {0x60, "Num 0"}, {0x6B, "Num +"}, {0x6D, "Num -"},   {0xBB, "Plus"},      {0xBD, "Minus"},
    };
    std::string name;
    if (row.modifiers & modifier::ctrl) name += "Ctrl+";
    if (row.modifiers & modifier::alt) name += "Alt+";
    if (row.modifiers & modifier::shift) name += "Shift+";
    if (const auto found = names.find(row.key); found != names.end()) {
        name += found->second;
    } else if (row.key >= 0x70 && row.key <= 0x87) {
        name += "F" + std::to_string(row.key - 0x70 + 1);
    } else if ((row.key >= '0' && row.key <= '9') || (row.key >= 'A' && row.key <= 'Z')) {
        name += static_cast<char>(row.key);
    } else {
        name += "?";  // a key this list does not name yet
    }
    return name;
}

// One row of a menu, flattened out of the tree. collect fills it by position, so the order of the
// fields must stay in step with its push_back.
struct MenuItem {
    std::uint16_t command = 0;  // 0 for a submenu
    std::string path;           // "Edit > Advanced > Make Lowercase"
    std::string text;           // "Make Lowercase"
    std::string label;          // the shortcut it shows, or empty
    int depth = 0;              // 1 inside a submenu
};

// Walks the tree depth first and adds a submenu before its children, so printing the items in
// order, indented by depth, shows the menu as it is nested. Items are appended; what the vector
// already holds stays.
void collect(const std::vector<MenuEntry>& entries, const std::string& parent, int depth,
             std::vector<MenuItem>& items) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::separator) continue;
        const std::string text = narrow(entry.text.c_str());
        const std::string path = parent + " > " + plain(text);
        // The label has to come from the raw text, as plain cuts off the tab and all after it.
        items.push_back({entry.command, path, plain(text), shortcut_label(text), depth});
        if (entry.kind == MenuEntry::Kind::submenu) collect(entry.children, path, depth + 1, items);
    }
}

// Flattens one top-level menu. Its title starts each path but gets no item of its own, so the
// entries directly below it have depth 0.
std::vector<MenuItem> menu_items(int index, const MenuState& state) {
    std::vector<MenuItem> items;
    collect(menu_entries(state, index), plain(narrow(menu_title(index))), 0, items);
    return items;
}

// Every menu item that sends a command, in both macro states, as the record
// item changes its text while recording.
std::multimap<std::uint16_t, MenuItem> items_by_command() {
    std::multimap<std::uint16_t, MenuItem> found;
    for (const bool recording : {false, true}) {
        MenuState state;
        state.macro_recording = recording;
        for (int index = 0; index < menu_count; ++index) {
            for (const MenuItem& item : menu_items(index, state)) {
                // Entries with command 0, such as submenus, count as known from the start and so
                // never enter the map.
                bool known = item.command == 0;
                const auto [first, last] = found.equal_range(item.command);
                // The path tells items apart: one that reads the same in both states is stored
                // once, while one whose text changes is stored twice. Equal keys keep their order
                // of insertion, so the text from the pass without recording comes first in
                // describe.
                for (auto other = first; other != last; ++other) known = known || other->second.path == item.path;
                if (!known) found.emplace(item.command, item);
            }
        }
    }
    return found;
}

// The menu items whose shortcut label no row of the table has.
int count_wrong_labels(const std::multimap<std::uint16_t, MenuItem>& by_command) {
    int faults = 0;
    for (const auto& [command, item] : by_command) {
        if (item.label.empty()) continue;
        bool found = false;
        for (const ShortcutEntry& row : shortcut_table()) {
            // Both must agree: a label that belongs to another command's row still counts as
            // wrong.
            found = found || (row.command == command && key_name(row) == item.label);
        }
        if (!found) {
            std::fprintf(stderr, "key_table: the menu item \"%s\" shows %s, which the shortcut table does not have\n",
                         item.path.c_str(), item.label.c_str());
            ++faults;
        }
    }
    return faults;
}

std::string describe(std::uint16_t command, const std::multimap<std::uint16_t, MenuItem>& by_command) {
    std::string description;
    const auto [first, last] = by_command.equal_range(command);
    for (auto item = first; item != last; ++item) {
        // A second text of the same item, as "Record Macro / Stop Recording Macro".
        description += description.empty() ? item->second.path : " / " + item->second.text;
    }
    if (description.empty()) {
        const CommandRow* row = find_command_row(command);
        if (row != nullptr && row->key_description != nullptr) description = row->key_description;
    }
    return description;
}

void print_row(int indent, const std::string& left, const std::string& right) {
    std::string row = std::string(static_cast<std::size_t>(indent), ' ') + left;
    // The right column starts at offset 32: indent 2 and "Ctrl+Z" make 8 characters, so 24 spaces
    // follow. A longer left part still gets one space. Without a right part nothing is padded,
    // which avoids trailing spaces.
    if (!right.empty()) row += std::string(row.size() < 32 ? 32 - row.size() : 1, ' ') + right;
    std::printf("%s\n", row.c_str());
}

void print_heading(const std::string& text) {
    std::printf("%s\n%s\n\n", text.c_str(), std::string(text.size(), '-').c_str());
}

struct KeyLine {
    std::string keys;  // "Ctrl+Z or Alt+Backspace"
    std::string description;
};

// Checks first and prints second: faults go to stderr, and stdout stays empty unless there are
// none. The result is the exit status of the program.
int print_key_table() {
    const std::multimap<std::uint16_t, MenuItem> by_command = items_by_command();
    int faults = count_wrong_labels(by_command);

    // One line per command and scope, its keys in the table's order.
    std::vector<KeyLine> lines[2];
    // Maps scope and command to an index into lines[scope]. An index stays valid when push_back
    // moves the vector's elements, which a pointer would not.
    std::map<std::pair<int, std::uint16_t>, std::size_t> line_of;
    for (const ShortcutEntry& row : shortcut_table()) {
        // Scope 0 is the text, 1 the whole window. A command with rows in both gets a line in each
        // section.
        const int scope = row.edit_only ? 0 : 1;
        const auto key = std::make_pair(scope, row.command);
        if (const auto known = line_of.find(key); known != line_of.end()) {
            lines[scope][known->second].keys += " or " + key_name(row);
            continue;
        }
        // No proper key name contains '?', so finding one means key_name fell through to its last
        // branch.
        if (key_name(row).find('?') != std::string::npos) {
            std::fprintf(stderr, "key_table: no name for the key 0x%02X of command %u\n", row.key, row.command);
            ++faults;
        }
        const std::string description = describe(row.command, by_command);
        if (description.empty()) {
            std::fprintf(stderr, "key_table: nothing describes command %u of the key %s\n", row.command,
                         key_name(row).c_str());
            ++faults;
        }
        // The size before the push is the index the new line will have, so this must come first.
        line_of[key] = lines[scope].size();
        lines[scope].push_back({key_name(row), description});
    }
    // Returning only here lets one run report all the faults it counted.
    if (faults > 0) return 1;

    print_heading("Keys in the text");
    for (const KeyLine& line : lines[0]) print_row(2, line.keys, line.description);
    std::printf("\n");
    print_heading("Keys anywhere in the window");
    for (const KeyLine& line : lines[1]) print_row(2, line.keys, line.description);
    std::printf("\n");
    print_heading("Menus");
    for (int index = 0; index < menu_count; ++index) {
        const std::string title = narrow(menu_title(index));
        const std::size_t mark = title.find('&');
        // The letter after '&' is the Alt key: "&File" gives "File (Alt+F)". Without a mark, npos
        // + 1 wraps to 0 and the first letter is used.
        std::printf("%s (Alt+%c)\n", plain(title).c_str(), mark + 1 < title.size() ? title[mark + 1] : '?');
        // The menus are listed in the default state only, unlike in items_by_command, which goes
        // through both.
        for (const MenuItem& item : menu_items(index, MenuState{}))
            print_row(2 + 2 * item.depth, item.text, item.label);
        std::printf("\n");
    }
    return 0;
}

}  // namespace
}  // namespace lumaret

int main() { return lumaret::print_key_table(); }
