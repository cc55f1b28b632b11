/*
 * Checks how a key press becomes a command number, how that number becomes an editor action, and
 * how the menus reflect an editor's state. The shortcut and mapping tests need no editor: they
 * compare lookups with small tables of expected results, where an empty optional means that
 * nothing should be found. The menu test builds entries from a fixture's Editor, changes a setting
 * or flag and builds them again, because the entries already returned do not follow later changes.
 * Items are looked up by command number, through submenus too.
 */
#include "app/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app/shortcuts.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using namespace modifier;

TEST(Shortcuts, KeysFindTheirCommandsInTheirScope) {
    struct Case {
        std::uint8_t key;
        std::uint8_t modifiers;
        bool edit_focus;
        std::optional<std::uint16_t> command;
    };
    const Case cases[] = {
        {0x25, ctrl | shift, true, 1055},        // Ctrl+Shift+Left: extend by a word
        {0x25, ctrl | alt, true, std::nullopt},  // no row has Ctrl+Alt
        {0x0D, shift, true, 1084},               // Shift+Enter is Enter
        {0x08, alt, true, 1006},                 // Alt+Backspace is Undo
        {'A', ctrl, false, std::nullopt},        // Select All only in the edit window
        {0x72, 0, false, 1018},                  // F3 anywhere
        {0x72, shift, false, 1017},
        {'F', ctrl, false, 1015},
        {'R', ctrl | shift, true, 1030},
        {'Q', alt, true, std::nullopt},  // Alt+letter goes on to the menus
    };
    for (const Case& c : cases) {
        // A std::uint8_t streams as a character, so the casts make a failure print the key and
        // modifiers as numbers.
        EXPECT_EQ(find_shortcut(c.key, c.modifiers, c.edit_focus), c.command)
            << "key " << int(c.key) << " modifiers " << int(c.modifiers);
    }
}

TEST(Shortcuts, NoTwoRowsShareKeyModifiersAndScope) {
    std::set<std::tuple<int, int, int>> seen;
    for (const ShortcutEntry& row : shortcut_table()) {
        // insert reports false in `second` for a tuple already present. The scope is part of the
        // tuple, so one key may have both an edit-only row and a general one.
        EXPECT_TRUE(seen.insert({row.key, row.modifiers, row.edit_only}).second) << "command " << row.command;
    }
    EXPECT_EQ(shortcut_table().size(), 83u);
}

// The rows without an action include 1015 and 1030, which Ctrl+F and Ctrl+Shift+R do find: a valid
// command need not have an action.
TEST(Commands, KeysAndMenuItemsMapOntoTheirActions) {
    const std::pair<std::uint16_t, std::optional<ActionCode>> cases[] = {
        {1000, ActionCode::new_document},
        {1025, ActionCode::increase_indent},
        {1052, ActionCode::left},
        {1073, ActionCode::shift_view_bottom},
        {1074, ActionCode::line_end},
        {1076, ActionCode::document_end},
        {1080, ActionCode::document_start},
        {1083, ActionCode::delete_word_left},
        {1088, ActionCode::insert_time_and_date},
        {1001, std::nullopt},
        {1002, std::nullopt},
        {1015, std::nullopt},
        {1030, std::nullopt},
    };
    for (const auto& [command, action] : cases) EXPECT_EQ(action_of_command(command), action) << command;
}

// Searches depth first and returns a pointer into `entries`, so the vector must outlive the
// result.
const MenuEntry* find_item(const std::vector<MenuEntry>& entries, std::uint16_t command) {
    for (const MenuEntry& entry : entries) {
        if (entry.command == command && entry.kind == MenuEntry::Kind::item) return &entry;
        if (const MenuEntry* inner = find_item(entry.children, command)) return inner;
    }
    return nullptr;
}

// A missing item fails the test alone, not the whole run.
const MenuEntry* find_entry(const std::vector<MenuEntry>& entries, std::uint16_t command) {
    // Static, so the pointer handed out stays valid after the return.
    static const MenuEntry missing{};
    if (const MenuEntry* found = find_item(entries, command)) return found;
    ADD_FAILURE() << "no menu item " << command;
    return &missing;
}

TEST(Commands, MenusShowTheStateOfTheEditor) {
    testing::EditorFixture fixture;
    Editor& editor = fixture.editor;
    auto edit = menu_entries(editor, 1, false);
    EXPECT_FALSE(find_entry(edit, command::undo)->enabled);
    EXPECT_FALSE(find_entry(edit, command::paste)->enabled);
    EXPECT_FALSE(find_entry(edit, command::view_white_space)->checked);
    EXPECT_EQ(edit.back().text, u"&Advanced");
    EXPECT_EQ(edit.back().children.size(), 10u);

    editor.settings.view_white_space = 1;
    edit = menu_entries(editor, 1, true);
    EXPECT_TRUE(find_entry(edit, command::paste)->enabled);
    EXPECT_TRUE(find_entry(edit, command::view_white_space)->checked);

    editor.flags.macro_recording = true;
    const auto tools = menu_entries(editor, 2, true);
    EXPECT_EQ(find_entry(tools, command::record_macro)->text, u"&Stop Recording Macro\tCtrl+Shift+R");
    EXPECT_FALSE(find_entry(tools, command::play_macro)->enabled);
    EXPECT_EQ(menu_entries(editor, 0, true).back().text, u"E&xit");
}

}  // namespace
}  // namespace lumaret
