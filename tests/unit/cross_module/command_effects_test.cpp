// Every command of the menus and of the shortcut table, reached by its menu
// item or its key as the main window reaches it (item or key, command,
// action), on a small document: what each does to the document, the caret
// and selection, the clipboard, the view's first line and the settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/executor.h"
#include "app/shortcuts.h"
#include "support/picture.h"
#include "view/scroll.h"

namespace lumaret {
namespace {

using namespace modifier;

// Builds the names by which the tables below refer to keys. Modifiers come out in the fixed order
// Ctrl, Shift, Alt, whatever their bit order, so a row must spell them that way: 0x25 with ctrl
// and shift is "Ctrl+Shift+Left", and "Shift+Ctrl+Left" would match nothing.
std::string key_name(std::uint8_t key, std::uint8_t modifiers) {
    std::string name;
    if (modifiers & ctrl) name += "Ctrl+";
    if (modifiers & shift) name += "Shift+";
    if (modifiers & alt) name += "Alt+";
    switch (key) {
        case 0x08: return name + "Backspace";
        case 0x09: return name + "Tab";
        case 0x0D: return name + "Enter";
        case 0x21: return name + "PgUp";
        case 0x22: return name + "PgDn";
        case 0x23: return name + "End";
        case 0x24: return name + "Home";
        case 0x25: return name + "Left";
        case 0x26: return name + "Up";
        case 0x27: return name + "Right";
        case 0x28: return name + "Down";
        case 0x2D: return name + "Ins";
        case 0x2E: return name + "Del";
        // The number pad keys get names of their own, so that "Ctrl+Num 0" and "Ctrl+0" stay
        // separate rows although both reset the zoom.
        case 0x60: return name + "Num 0";
        case 0x6B: return name + "Num +";
        case 0x6D: return name + "Num -";
        case 0xBB: return name + "Plus";
        case 0xBD: return name + "Minus";
        default: break;
    }
    // F1 is 0x70, so subtracting 0x6F gives the number: 0x72 becomes "F3".
    if (key >= 0x70 && key <= 0x7B) return name + "F" + std::to_string(key - 0x6F);
    // Letters and digits have key codes equal to their ASCII characters. A shortcut on another
    // kind of key needs a case above, or its name ends in an unrelated character.
    return name + static_cast<char>(key);
}

// A menu item as "Edit > Advanced > Make Lowercase": its text without the
// mnemonic and the shortcut shown after it.
std::string item_name(const std::string& path, const WideString& text) {
    std::string name;
    for (char16_t c : text) {
        // Everything from the tab on is the shortcut text, so "&Stop Recording
        // Macro\tCtrl+Shift+R" gives "Stop Recording Macro".
        if (c == u'\t') break;
        // The narrowing cast keeps ASCII text intact; other characters would be cut to one byte.
        if (c != u'&') name += static_cast<char>(c);
    }
    return path + " > " + name;
}

// Appends to `items` in menu order. A submenu adds no item itself but lengthens the path for its
// children; entries of other kinds are passed over.
void collect_items(const std::vector<MenuEntry>& entries, const std::string& path,
                   std::vector<std::pair<std::string, std::uint16_t>>& items) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item) items.push_back({item_name(path, entry.text), entry.command});
        if (entry.kind == MenuEntry::Kind::submenu) collect_items(entry.children, item_name(path, entry.text), items);
    }
}

// Every item of the four menus, with everything enabled.
std::vector<std::pair<std::string, std::uint16_t>> menu_items() {
    // The item names depend on this state. While a macro is recorded the item reads "Stop
    // Recording Macro", whereas the table of shell commands lists it as "Record Macro".
    const MenuState state{true, true, true, false, true, false};
    std::vector<std::pair<std::string, std::uint16_t>> items;
    for (int index = 0; index < menu_count; ++index) {
        // With an empty path item_name returns " > Edit"; dropping the first three characters
        // leaves "Edit" as the start of the path.
        collect_items(menu_entries(state, index), item_name("", menu_title(index)).substr(3), items);
    }
    return items;
}

// The command a key or a menu item sends.
std::optional<std::uint16_t> command_of(const std::string& how) {
    // Menu names contain " > " and key names do not, so the order of the two searches does not
    // matter.
    for (const auto& [name, command] : menu_items()) {
        if (name == how) return command;
    }
    for (const ShortcutEntry& row : shortcut_table()) {
        // The row only supplies the key. The command comes from find_shortcut with the edit window
        // focused, so the lookup itself is tested too, and a row hidden by another one would show
        // up as a wrong effect.
        if (key_name(row.key, row.modifiers) == how) return find_shortcut(row.key, row.modifiers, true);
    }
    return std::nullopt;
}

// "l0" to "l<count - 1>", one a line, with the caret at the start of line
// `caret` and the selection's anchor at the start of line `anchor`.
std::string numbered_lines(int count, int caret, int anchor = -1) {
    // Each line ends in a line break, so 60 numbered lines are followed by an empty last one. The
    // default anchor of -1 matches no line and leaves out the selection. An anchor below the
    // caret, as in (60, 10, 20), makes a selection that extends upwards.
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i == anchor) text += "[";
        if (i == caret) text += "|";
        text += "l" + std::to_string(i) + "\n";
    }
    return text;
}

// One row of the table: a command and what should be seen after it. The defaults describe a
// command that leaves the clipboard, the scroll position and the settings alone, so a row spells
// out only what differs, up to the last field it needs.
struct Effect {
    const char* how;  // a key, or a menu item
    std::string before;
    std::string after;
    // What the clipboard holds afterwards; it holds "clip" before.
    std::string clipboard = "clip";
    int top_before = 0;  // the first line the view shows
    int top_after = 0;
    // Settings the command turned on: "white space", "overwrite", "recording", "zoom 2",
    // "follow".
    std::string turned_on = "";
    // Commands given first, to make something to undo, redo or find.
    std::vector<const char*> first = {};
};

// Must stand before the table that copies it: globals in one source file are initialized in the
// order of their definitions.
const std::string many = numbered_lines(60, 20);

const Effect effects[] = {
    // Editing
    {"Ctrl+X", "a[bc|d", "a|d", "bc"},
    {"Shift+Del", "a[bc|d", "a|d", "bc"},
    {"Edit > Cut", "a|bc[d", "a|d", "bc"},
    {"Ctrl+C", "a[bc|d", "a[bc|d", "bc"},
    {"Ctrl+Ins", "a[bc|d", "a[bc|d", "bc"},
    {"Edit > Copy", "a[bc|d", "a[bc|d", "bc"},
    {"Ctrl+V", "a[bc|d", "aclip|d"},
    {"Shift+Ins", "a|d", "aclip|d"},
    {"Edit > Paste", "a|d", "aclip|d"},
    {"Ctrl+Shift+Ins", "a|d", "a[clip|d"},
    {"Edit > Cycle Clipboard Ring", "a|d", "a[clip|d"},
    {"Ctrl+Z", "a[b|", "a[b|", "clip", 0, 0, "", {"Ctrl+X"}},
    {"Alt+Backspace", "a[b|", "a[b|", "clip", 0, 0, "", {"Del"}},
    {"Edit > Undo", "a[b|", "a[b|", "clip", 0, 0, "", {"Del"}},
    {"Ctrl+Shift+Z", "a[b|", "a|", "clip", 0, 0, "", {"Del", "Ctrl+Z"}},
    {"Edit > Redo", "a[b|", "a|", "clip", 0, 0, "", {"Del", "Ctrl+Z"}},
    {"Del", "a|bc", "a|c"},
    {"Edit > Delete", "a[b|c", "a|c"},
    {"Ctrl+Y", "a\nb|b\nc", "a\n|c"},
    {"Edit > Delete Line", "a\nb|b\nc", "a\n|c"},
    {"Ctrl+A", "a\nb|", "[a\nb|"},
    {"Edit > Select All", "a|\nb", "[a\nb|"},
    {"Backspace", "ab|c", "a|c"},
    {"Shift+Backspace", "ab|c", "a|c"},
    {"Ctrl+Backspace", "foo bar|", "foo |"},
    {"Enter", "\tab|c", "\tab\r\n\t|c"},
    {"Shift+Enter", "\tab|c", "\tab\r\n\t|c"},
    {"Ctrl+Enter", "one\n\tt|wo", "one\r\n|\n\ttwo"},
    {"Ctrl+Shift+Enter", "\tab|c\nnext", "\tabc\r\n\t|\nnext"},
    {"Tab", "a|b", "a\t|b"},
    {"Shift+Tab", "[\ta\n\tb|\n\tc", "[a\nb|\n\tc"},
    {"Edit > Advanced > Increase Line Indent", "[a\nb|\nc", "[\ta\n\tb|\nc"},
    {"Edit > Advanced > Decrease Line Indent", "[\ta\n\tb|\n\tc", "[a\nb|\n\tc"},
    {"Ctrl+U", "x[AbC|", "x[abc|"},
    {"Edit > Advanced > Make Lowercase", "x[AbC|", "x[abc|"},
    {"Ctrl+Shift+U", "x[AbC|", "x[ABC|"},
    {"Edit > Advanced > Make Uppercase", "x[AbC|", "x[ABC|"},
    {"Ctrl+I", "[9|", "[10|"},
    {"Edit > Advanced > Increment Integer", "[9|", "[10|"},
    {"Ctrl+Shift+I", "[0|", "[-1|"},
    {"Edit > Advanced > Decrement Integer", "[0|", "[-1|"},
    {"F5", "|x", "14:05:09 15/12/2026|x"},
    {"Ins", "a|b", "a|b", "clip", 0, 0, "overwrite"},
    {"Edit > Advanced > View White Space", "a|b", "a|b", "clip", 0, 0, "white space"},
    {"Ctrl+Plus", "a|b", "a|b", "clip", 0, 0, "zoom 2"},
    {"Ctrl+Num +", "a|b", "a|b", "clip", 0, 0, "zoom 3", {"Ctrl+Plus"}},
    {"Ctrl+Minus", "a|b", "a|b", "clip", 0, 0, "zoom 2", {"Ctrl+Plus", "Ctrl+Plus"}},
    {"Ctrl+Num -", "a|b", "a|b", "clip", 0, 0, "", {"Ctrl+Plus"}},
    {"Ctrl+0", "a|b", "a|b", "clip", 0, 0, "", {"Ctrl+Plus", "Ctrl+Plus"}},
    {"Ctrl+Num 0", "a|b", "a|b", "clip", 0, 0, "", {"Ctrl+Plus"}},
    {"Tools > Follow End of File", "a|b", "a|b", "clip", 0, 0, "follow"},
    {"Ctrl+N", "a|b", "|"},
    {"File > New", "a|b", "|"},
    // Search, for "ab"
    {"F3", "ab |x ab", "ab x [ab|"},
    {"Edit > Find Next", "ab |x ab", "ab x [ab|"},
    {"Shift+F3", "ab x |ab", "[ab| x ab"},
    // Caret moves
    {"Left", "ab|c", "a|bc"},
    {"Shift+Left", "ab|c", "a|b[c"},
    {"Shift+Alt+Left", "ab|c", "a|bc"},
    {"Shift+Alt+Right", "a|bc", "ab|c"},
    {"Shift+Alt+Up", "ab\na|b", "a|b\nab"},
    {"Shift+Alt+Down", "a|b\nab", "ab\na|b"},
    {"Shift+Alt+Home", "ab|c", "|abc"},
    {"Shift+Alt+End", "a|bc", "abc|"},
    {"Shift+Alt+PgUp", "ab\na|b", "a|b\nab"},
    {"Shift+Alt+PgDn", "a|b\nab", "ab\na|b"},
    {"Ctrl+Left", "foo b|ar", "foo |bar"},
    {"Ctrl+Shift+Left", "foo b|ar", "foo |b[ar"},
    {"Right", "a|bc", "ab|c"},
    {"Shift+Right", "a|bc", "a[b|c"},
    {"Ctrl+Right", "f|oo bar", "foo |bar"},
    {"Ctrl+Shift+Right", "f|oo bar", "f[oo |bar"},
    {"Up", "ab\nc|d", "a|b\ncd"},
    {"Shift+Up", "ab\nc|d", "a|b\nc[d"},
    {"Down", "a|b\ncd", "ab\nc|d"},
    {"Shift+Down", "a|b\ncd", "a[b\nc|d"},
    {"Home", "ab\ncd|", "ab\n|cd"},
    {"Shift+Home", "ab\ncd|", "ab\n|cd["},
    {"Ctrl+Home", "ab\ncd|", "|ab\ncd"},
    {"Ctrl+Shift+Home", "ab\ncd|", "|ab\ncd["},
    {"End", "|ab\ncd", "ab|\ncd"},
    {"Shift+End", "|ab\ncd", "[ab|\ncd"},
    {"Ctrl+End", "|ab\ncd", "ab\ncd|"},
    {"Ctrl+Shift+End", "|ab\ncd", "[ab\ncd|"},
    // The view over 60 lines, 25 of them shown, the caret on line 20
    {"Ctrl+Up", many, many, "clip", 10, 9},
    {"Ctrl+Down", many, many, "clip", 10, 11},
    {"Ctrl+Down", numbered_lines(60, 10), numbered_lines(60, 11), "clip", 10, 11},  // the caret stays in view
    {"Ctrl+Up", numbered_lines(60, 34), numbered_lines(60, 33), "clip", 10, 9},
    {"PgDn", many, numbered_lines(60, 45), "clip", 10, 35},
    {"PgUp", many, numbered_lines(60, 0), "clip", 10, 0},
    {"Shift+PgDn", numbered_lines(60, 20, 0), numbered_lines(60, 45, 0), "clip", 10, 35},
    {"Shift+PgUp", numbered_lines(60, 20, 40), numbered_lines(60, 0, 40), "clip", 10, 0},
    {"Ctrl+PgUp", many, numbered_lines(60, 10), "clip", 10, 10},
    {"Ctrl+Shift+PgUp", many, numbered_lines(60, 10, 20), "clip", 10, 10},
    {"Ctrl+PgDn", many, numbered_lines(60, 34), "clip", 10, 10},
    {"Ctrl+Shift+PgDn", numbered_lines(60, 20, 0), numbered_lines(60, 34, 0), "clip", 10, 10},
};

// Sent to the main window, which opens a dialog, a window or a file for them
// or asks first; the Win32 tests run them.
const char* const shell_commands[] = {
    "Ctrl+G",
    "Ctrl+F",
    "Ctrl+H",
    "Ctrl+O",
    "Ctrl+S",
    "Ctrl+Shift+R",
    "Ctrl+Shift+P",
    "Ctrl+F1",
    "File > Open...",
    "File > Save",
    "File > Save Direct",
    "File > Save As...",
    "File > Export as PNG...",
    "File > Exit",
    "Edit > Find",
    "Edit > Replace",
    "Edit > Goto",
    "Edit > Advanced > Edit Hex...",
    "Edit > Advanced > Edit UTF-8...",
    "Edit > Advanced > Edit UTF-16...",
    "Tools > Play Macro",
    "Tools > Record Macro",
    "Tools > Options...",
    "Help > About",
};

// Names the settings that differ from those of a new editor, which has insert mode on and a zoom
// of 1. The names are joined without a separator, so a command that changes a second setting by
// mistake yields a text that no row expects.
std::string turned_on(const Editor& editor) {
    std::string on;
    if (editor.settings.view_white_space) on += "white space";
    if (!editor.settings.insert_mode) on += "overwrite";
    if (editor.flags.macro_recording) on += "recording";
    if (editor.settings.zoom != 1) on += "zoom " + std::to_string(editor.settings.zoom);
    if (editor.settings.follow) on += "follow";
    return on;
}

// An ASSERT here returns from this function alone. The failure is recorded, but the calling test
// goes on with its remaining checks.
void run_command(Editor& editor, const std::string& how) {
    const std::optional<std::uint16_t> command = command_of(how);
    ASSERT_TRUE(command.has_value()) << "no key or menu item " << how;
    const std::optional<ActionCode> action = action_of_command(*command);
    ASSERT_TRUE(action.has_value()) << how << " runs in the shell";
    execute_action(editor, *action);
}

// Each row gets a new fixture, so settings, undo history and clipboard cannot carry over from one
// row to the next.
TEST(CommandEffects, EveryKeyAndMenuItemDoesWhatItSays) {
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.how);
        testing::EditorFixture fixture;
        Editor& editor = fixture.editor;
        const std::string find = "ab";
        // The length 2 is that of "ab" and must change with it. The text is set for every row,
        // though only the Find Next and Find Previous rows use it.
        execute_action(editor, ActionCode::set_find_text, reinterpret_cast<const std::uint8_t*>(find.data()), 2);
        testing::make_picture(fixture, effect.before);
        set_vscroll_pos(editor, effect.top_before);
        // Stops the whole test if the view did not take the position, for instance because the
        // document is too short to scroll that far; the check of the final position would then
        // mean nothing.
        ASSERT_EQ(get_vscroll_pos(editor), effect.top_before);
        for (const char* how : effect.first) run_command(editor, how);
        // Filled only after the preparing commands, since one of them may be Ctrl+X, which would
        // leave "b" here in place of "clip". The private data is cleared for the same reason: it
        // could still describe that earlier cut.
        fixture.fake.clipboard.unicode = u"clip";
        fixture.fake.clipboard.private_data.reset();

        run_command(editor, effect.how);
        EXPECT_EQ(testing::picture_of(editor), effect.after);
        // A clipboard without text compares as an empty string instead of throwing.
        EXPECT_EQ(fixture.fake.clipboard.unicode.value_or(u""), testing::wide(effect.clipboard));
        EXPECT_EQ(get_vscroll_pos(editor), effect.top_after);
        EXPECT_EQ(turned_on(editor), effect.turned_on);
        // Covers the preparing commands as well, so a box shown by one of them also fails the row.
        EXPECT_TRUE(fixture.fake.messages.shown.empty());
    }
}

// `how` is a std::string, so both comparisons are of the characters, not of the pointers in the
// tables.
bool listed(const std::string& how) {
    for (const Effect& effect : effects) {
        if (effect.how == how) return true;
    }
    for (const char* name : shell_commands) {
        if (name == how) return true;
    }
    return false;
}

// A new key or menu item needs a row of its own above, or in the Win32 tests.
TEST(CommandEffects, EveryKeyAndMenuItemHasARow) {
    for (const ShortcutEntry& row : shortcut_table()) {
        EXPECT_TRUE(listed(key_name(row.key, row.modifiers))) << key_name(row.key, row.modifiers);
    }
    for (const auto& [name, command] : menu_items()) EXPECT_TRUE(listed(name)) << name;
    // The reverse check: a name left here after its key or item is gone finds no command, and one
    // that has gained an action belongs in the effects table. The ASSERT must come first because
    // the next line dereferences the command.
    for (const char* name : shell_commands) {
        const std::optional<std::uint16_t> command = command_of(name);
        ASSERT_TRUE(command.has_value()) << name;
        EXPECT_FALSE(action_of_command(*command).has_value()) << name << " has an action: give it a row above";
    }
}

}  // namespace
}  // namespace lumaret
