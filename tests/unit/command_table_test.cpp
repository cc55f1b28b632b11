// The command table against the program's commands as they are fixed: their
// ids, actions, keys, menu texts and orders, written out here so that a slip
// in a row shows up as a changed command rather than passing unseen.
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/shortcuts.h"
#include "support/fake_platform.h"
#include "view/context_menu.h"

namespace lumaret {
namespace {

using namespace modifier;

// Argument-dependent lookup does not reach into this unnamed namespace, so the templates behind
// EXPECT_EQ would not find this operator. The shortcut test therefore applies == in its own scope
// and hands the result to EXPECT_TRUE.
bool operator==(const ShortcutEntry& a, const ShortcutEntry& b) {
    return a.command == b.command && a.key == b.key && a.edit_only == b.edit_only && a.modifiers == b.modifiers;
}

// Every shortcut row, in the order the table has always had; rows added
// since follow the first version's.
const ShortcutEntry fixed_shortcuts[] = {
    {1050, 0x09, 1, 0},           {1051, 0x09, 1, shift},
    {1052, 0x25, 1, 0},           {1053, 0x25, 1, shift},
    {1054, 0x25, 1, ctrl},        {1055, 0x25, 1, ctrl | shift},
    {1056, 0x27, 1, 0},           {1057, 0x27, 1, shift},
    {1058, 0x27, 1, ctrl},        {1059, 0x27, 1, ctrl | shift},
    {1060, 0x26, 1, 0},           {1061, 0x26, 1, shift},
    {1062, 0x26, 1, ctrl},        {1063, 0x28, 1, 0},
    {1064, 0x28, 1, shift},       {1065, 0x28, 1, ctrl},
    {1066, 0x21, 1, 0},           {1067, 0x21, 1, shift},
    {1068, 0x21, 1, ctrl},        {1069, 0x21, 1, ctrl | shift},
    {1070, 0x22, 1, 0},           {1071, 0x22, 1, shift},
    {1072, 0x22, 1, ctrl},        {1073, 0x22, 1, ctrl | shift},
    {1074, 0x23, 1, 0},           {1075, 0x23, 1, shift},
    {1076, 0x23, 1, ctrl},        {1077, 0x23, 1, ctrl | shift},
    {1078, 0x24, 1, 0},           {1079, 0x24, 1, shift},
    {1080, 0x24, 1, ctrl},        {1081, 0x24, 1, ctrl | shift},
    {1014, 'A', 1, ctrl},         {1009, 'C', 1, ctrl},
    {1019, 'G', 1, ctrl},         {1022, 'I', 1, ctrl},
    {1023, 'I', 1, ctrl | shift}, {1021, 'U', 1, ctrl},
    {1020, 'U', 1, ctrl | shift}, {1010, 'V', 1, ctrl},
    {1008, 'X', 1, ctrl},         {1013, 'Y', 1, ctrl},
    {1006, 'Z', 1, ctrl},         {1007, 'Z', 1, ctrl | shift},
    {1082, 0x08, 1, 0},           {1082, 0x08, 1, shift},
    {1006, 0x08, 1, alt},         {1083, 0x08, 1, ctrl},
    {1084, 0x0D, 1, 0},           {1084, 0x0D, 1, shift},
    {1085, 0x0D, 1, ctrl},        {1086, 0x0D, 1, ctrl | shift},
    {1012, 0x2E, 1, 0},           {1008, 0x2E, 1, shift},
    {1087, 0x2D, 1, 0},           {1010, 0x2D, 1, shift},
    {1009, 0x2D, 1, ctrl},        {1011, 0x2D, 1, ctrl | shift},
    {1088, 0x74, 1, 0},           {1015, 'F', 0, ctrl},
    {1016, 'H', 0, ctrl},         {1000, 'N', 0, ctrl},
    {1001, 'O', 0, ctrl},         {1030, 'R', 0, ctrl | shift},
    {1031, 'P', 0, ctrl | shift}, {1033, 0x70, 0, ctrl},
    {1002, 'S', 0, ctrl},         {1018, 0x72, 0, 0},
    {1017, 0x72, 0, shift},       {1100, 0xBB, 0, ctrl},
    {1100, 0x6B, 0, ctrl},        {1101, 0xBD, 0, ctrl},
    {1101, 0x6D, 0, ctrl},        {1102, '0', 0, ctrl},
    {1102, 0x60, 0, ctrl},        {1104, 0x25, 1, alt | shift},
    {1105, 0x27, 1, alt | shift}, {1106, 0x26, 1, alt | shift},
    {1107, 0x28, 1, alt | shift}, {1108, 0x24, 1, alt | shift},
    {1109, 0x23, 1, alt | shift}, {1110, 0x21, 1, alt | shift},
    {1111, 0x22, 1, alt | shift},
};

TEST(CommandTable, ShortcutsAreTheFixedRowsInTheirFixedOrder) {
    const std::span<const ShortcutEntry> table = shortcut_table();
    // A fatal check, because the loop indexes fixed_shortcuts by the table's size and would read
    // past its end if the table were longer.
    ASSERT_EQ(table.size(), std::size(fixed_shortcuts));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Rows are matched by position, not by command, since one command can have several keys:
        // 1082 stands twice, with and without shift. A row inserted in the middle therefore makes
        // the rows after it fail as well. If the two printed commands are equal, the difference
        // lies in the key, the modifiers or edit_only.
        EXPECT_TRUE(table[i] == fixed_shortcuts[i])
            << "row " << i << ": command " << table[i].command << ", expected " << fixed_shortcuts[i].command;
    }
}

// The action each command performs by itself; -1 for none.
const std::pair<std::uint16_t, int> fixed_actions[] = {
    {1000, 0},  {1001, -1}, {1002, -1}, {1003, -1}, {1004, -1}, {1005, -1}, {1006, 6},  {1007, 7},  {1008, 8},
    {1009, 9},  {1010, 10}, {1011, 11}, {1012, 12}, {1013, 13}, {1014, 14}, {1015, -1}, {1016, -1}, {1017, 17},
    {1018, 18}, {1019, -1}, {1020, 20}, {1021, 21}, {1022, 22}, {1023, 23}, {1024, 24}, {1025, 27}, {1026, 28},
    {1027, -1}, {1028, -1}, {1029, -1}, {1030, -1}, {1031, -1}, {1032, -1}, {1033, -1}, {1050, 25}, {1051, 26},
    {1052, 30}, {1053, 31}, {1054, 32}, {1055, 33}, {1056, 34}, {1057, 35}, {1058, 36}, {1059, 37}, {1060, 38},
    {1061, 39}, {1062, 40}, {1063, 41}, {1064, 42}, {1065, 43}, {1066, 44}, {1067, 45}, {1068, 46}, {1069, 47},
    {1070, 48}, {1071, 49}, {1072, 50}, {1073, 51}, {1074, 54}, {1075, 55}, {1076, 52}, {1077, 53}, {1078, 58},
    {1079, 59}, {1080, 56}, {1081, 57}, {1082, 61}, {1083, 60}, {1084, 62}, {1085, 63}, {1086, 64}, {1087, 65},
    {1088, 73}, {1100, 74}, {1101, 75}, {1102, 76}, {1103, -1}, {1120, 78}, {1104, 81}, {1105, 82}, {1106, 83},
    {1107, 84}, {1108, 85}, {1109, 86}, {1110, 87}, {1111, 88},
};

TEST(CommandTable, EveryCommandHasOneRowAndItsFixedAction) {
    std::set<std::uint16_t> commands;
    for (const CommandRow& row : command_rows()) {
        // Rows with command 0 carry no id and may repeat, so they stay out of the set. For the
        // others insert reports false in second when the id was already there.
        if (row.command != 0) EXPECT_TRUE(commands.insert(row.command).second) << "two rows of " << row.command;
    }
    // The ids in fixed_actions are all different, so equal sizes here, together with each fixed id
    // being found below, mean that both hold exactly the same commands. A new command in the table
    // fails here until it is added to the list.
    EXPECT_EQ(commands.size(), std::size(fixed_actions));
    for (const auto& [command, code] : fixed_actions) {
        EXPECT_TRUE(commands.count(command)) << "no row of " << command;
        // The code has to be written out because it does not follow from the id: 1024 runs 24, but
        // 1025 runs 27. A -1, as for 1001, becomes nullopt, so the command must exist and yet have
        // no action.
        const std::optional<ActionCode> expected =
            code < 0 ? std::nullopt : std::optional<ActionCode>(static_cast<ActionCode>(code));
        EXPECT_EQ(action_of_command(command), expected) << command;
    }
    // 0 marks rows without an id, so looking it up must not return the action of such a row. 1099
    // lies in a gap between the listed ids.
    EXPECT_EQ(action_of_command(0), std::nullopt);
    EXPECT_EQ(action_of_command(1099), std::nullopt);
}

// A macro replays codes, so every code keeps exactly one row that runs it.
TEST(CommandTable, EveryActionCodeHasOneRowWithAHandler) {
    // One counter for each code, indexed by the code itself, which relies on the codes running
    // from 0 to action_code_count - 1 without leaving that range.
    std::vector<int> rows_of(action_code_count, 0);
    for (const CommandRow& row : command_rows()) {
        // Rows are counted by action whether or not they have a command id, so codes that no entry
        // of fixed_actions names, such as 29, are covered too.
        if (!row.action) continue;
        ++rows_of[static_cast<std::size_t>(*row.action)];
        EXPECT_NE(row.handler, nullptr) << "action " << int(*row.action);
    }
    for (int code = 0; code < action_code_count; ++code) {
        // Exactly 1 catches both a code with no row and a code claimed by two, where a lookup
        // could return either.
        EXPECT_EQ(rows_of[static_cast<std::size_t>(code)], 1) << "action " << code;
        const CommandRow* row = find_action_row(static_cast<ActionCode>(code));
        // Fatal, as the next line reads through the pointer. Comparing the action there shows that
        // the lookup finds the row of this very code, not just some row.
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->action, static_cast<ActionCode>(code));
    }
}

// A menu as lines: "id text", "-" for a separator, a submenu's items indented
// under its title, and "(greyed)" or "(checked)" after an item.
void render(const std::vector<MenuEntry>& entries, const std::string& indent, std::vector<std::string>& lines) {
    for (const MenuEntry& entry : entries) {
        // A separator becomes a bare dash; its other fields are not looked at.
        if (entry.kind == MenuEntry::Kind::separator) {
            lines.push_back(indent + "-");
            continue;
        }
        // An id of 0 is left out, which is how the submenu title "&Advanced" comes to stand
        // without a number.
        std::string line =
            indent + (entry.command ? std::to_string(entry.command) + " " : "") + testing::narrow(entry.text.c_str());
        if (!entry.enabled) line += " (greyed)";
        if (entry.checked) line += " (checked)";
        lines.push_back(line);
        // Items without children end the recursion, as the loop then has nothing to visit. Each
        // level adds two spaces, so an item of "&Advanced" starts with four.
        render(entry.children, indent + "  ", lines);
    }
}

std::vector<std::string> menus(const MenuState& state) {
    std::vector<std::string> lines;
    for (int index = 0; index < menu_count; ++index) {
        // Titles get no indent and their items two spaces, so an item that moves to another menu
        // changes the list even if its text stays the same.
        lines.push_back(testing::narrow(menu_title(index)));
        render(menu_entries(state, index), "  ", lines);
    }
    return lines;
}

TEST(CommandTable, MenusHaveTheirFixedItemsTextsAndOrder) {
    const std::vector<std::string> expected = {
        "&File",
        "  1000 &New\tCtrl+N",
        "  1001 &Open...\tCtrl+O",
        "  1002 &Save\tCtrl+S",
        "  1003 Save Direct",
        "  1004 Save &As...",
        "  1103 &Export as PNG...",
        "  -",
        "  1005 E&xit",
        "&Edit",
        "  1006 &Undo\tCtrl+Z (greyed)",
        "  1007 &Redo\tCtrl+Shift+Z (greyed)",
        "  -",
        "  1008 Cu&t\tCtrl+X",
        "  1009 &Copy\tCtrl+C",
        "  1010 &Paste\tCtrl+V (greyed)",
        "  1011 C&ycle Clipboard Ring\tCtrl+Shift+Ins",
        "  1012 &Delete\tDel",
        "  1013 &Delete Line\tCtrl+Y",
        "  -",
        "  1014 Select &All\tCtrl+A",
        "  -",
        "  1015 &Find\tCtrl+F",
        "  1018 Find &Next\tF3",
        "  1016 &Replace\tCtrl+H",
        "  1019 &Goto\tCtrl+G",
        "  -",
        "  &Advanced",
        "    1021 Make Lowercase\tCtrl+U",
        "    1020 Make Uppercase\tCtrl+Shift+U",
        "    1022 Increment Integer\tCtrl+I",
        "    1023 Decrement Integer\tCtrl+Shift+I",
        "    1024 View White Space",
        "    1025 Increase Line Indent",
        "    1026 Decrease Line Indent",
        "    1027 Edit &Hex...",
        "    1028 Edit &UTF-8...",
        "    1029 &Edit UTF-16...",
        "&Tools",
        "  1031 Play Macro\tCtrl+Shift+P (greyed)",
        "  1030 &Record Macro\tCtrl+Shift+R",
        "  -",
        "  1120 &Follow End of File",
        "  -",
        "  1032 &Options...",
        "&Help",
        "  1033 &About\tCtrl+F1",
    };
    EXPECT_EQ(menus(MenuState{}), expected);

    // Everything that can be enabled or checked is, with only those items changed.
    std::vector<std::string> all_on = expected;
    // Erasing from the mark to the end of the line is enough because no line here has anything
    // after "(greyed)". This turns on Undo, Redo, Paste and Play Macro. The checked items are
    // matched by their whole line, indent included.
    for (std::string& line : all_on) {
        if (const std::size_t greyed = line.find(" (greyed)"); greyed != std::string::npos) line.erase(greyed);
        if (line == "    1024 View White Space" || line == "  1120 &Follow End of File") line += " (checked)";
    }
    // The flags are positional. The sixth is the only one that differs from the call below, so it
    // is the one that stands for a recording in progress.
    EXPECT_EQ(menus({true, true, true, true, true, false, true}), all_on);

    // Starts from all_on, so the comparison also shows that recording leaves the other items as
    // they were. Play Macro goes grey again although its own condition is still met, and 1030
    // keeps its id and shortcut while its text changes to Stop.
    std::vector<std::string> recording = all_on;
    for (std::string& line : recording) {
        if (line == "  1031 Play Macro\tCtrl+Shift+P") line += " (greyed)";
        if (line == "  1030 &Record Macro\tCtrl+Shift+R") line = "  1030 &Stop Recording Macro\tCtrl+Shift+R";
    }
    EXPECT_EQ(menus({true, true, true, true, true, true, true}), recording);
}

// The view's context menu cannot read the table, a layer above it: its items
// must still be the menu bar's commands under the same texts.
TEST(CommandTable, ContextMenuItemsAreTheTablesCommandsAndTexts) {
    testing::EditorFixture fixture;
    int items = 0;
    for (const ContextMenuItem& item : context_menu_items(fixture.editor)) {
        // Entries without a command have no row to compare with and are not counted.
        if (item.command == 0) continue;
        ++items;
        const CommandRow* row = find_command_row(static_cast<std::uint16_t>(item.command));
        ASSERT_NE(row, nullptr) << item.command;
        // A row may lack a menu text, and building a string from a null pointer is undefined, so
        // the test has to stop here.
        ASSERT_NE(row->menu_text, nullptr) << item.command;
        const std::u16string menu_text = row->menu_text;
        // The table keeps the shortcut after a TAB, which the context menu does not show:
        // "Cu&t\tCtrl+X" is compared as "Cu&t". Without a TAB, find returns npos and substr keeps
        // the whole text.
        EXPECT_EQ(menu_text.substr(0, menu_text.find(u'\t')), item.text) << item.command;
    }
    // Without this count an empty context menu would pass, since the loop would check nothing.
    EXPECT_EQ(items, 6);
}

}  // namespace
}  // namespace lumaret
